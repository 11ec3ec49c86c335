#pragma once
// The database a server-page fuzz program runs its inputs against: SQLite in memory, migrated, with
// one named account (seq 1, "기지", login key 777) and one coupon ("WELCOME"). Every input runs in
// a transaction that is rolled back, so each one meets the same rows and no rate limit fills up.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "server/Database.h"
#include "server/Schema.h"

namespace fuzzdb {

inline server::Database& database() {
    static const std::unique_ptr<server::Database> db = [] {
        std::string error;
        std::unique_ptr<server::Database> made = server::openDatabase("sqlite::memory:", error);
        if (!made || !server::migrateSchema(*made, error)) throw std::runtime_error("fuzz database: " + error);
        made->transact(server::TxMode::WRITE, [](server::DbTx& tx) {
            tx.exec("INSERT INTO accounts (platform, user_id, login_key, name, created_at) VALUES (?, ?, ?, ?, ?)",
                    {std::string("android"), std::string("0123456789abcdef"), int64_t(777), std::string("기지"),
                     int64_t(1767225600)});
            tx.exec("INSERT INTO coupons (code, reward, expires_at, max_uses, created_at) VALUES (?, ?, ?, ?, ?)",
                    {std::string("WELCOME"), std::string("CASH|100"), int64_t(0), int64_t(0), int64_t(1767225600)});
            tx.exec("INSERT INTO promo_games (package, name, icon, featured, position) VALUES (?, ?, ?, ?, ?)",
                    {std::string("com.example.other"), std::string("다른 게임"), std::string("icon.png"), int64_t(1),
                     int64_t(0)});
        }, error);
        return made;
    }();
    return *db;
}

// Runs `body` in a write transaction of the fuzz database and rolls it back.
inline void rolledBack(const std::function<void(server::DbTx&)>& body) {
    struct Rollback : std::exception {};
    std::string error;
    database().transact(server::TxMode::WRITE, [&](server::DbTx& tx) {
        body(tx);
        throw Rollback();
    }, error);
}

}  // namespace fuzzdb
