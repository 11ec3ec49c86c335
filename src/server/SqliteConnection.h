#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/Database.h"

namespace server {

// One open SQLite connection with its prepared statements, kept for the life of the connection.
class SqliteConnection final : public DbTx {
public:
    explicit SqliteConnection(sqlite3* db) : mp_Db(db) {}
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    DbDialect dialect() const override { return DbDialect::SQLITE; }

    using DbTx::exec;
    DbResult exec(std::string_view sql, std::span<const DbValue> params) override;

    void setMode(TxMode mode) { m_Mode = mode; }

    // Runs statements without results (pragmas, BEGIN, COMMIT); throws DbError.
    void run(const char* sql);

    // False once SQLite has rolled the whole transaction back by itself (as it does on some I/O errors).
    bool inTransaction() const { return sqlite3_get_autocommit(mp_Db) == 0; }

    // Leaves the transaction whatever state it is in; errors are moot at that point.
    void rollback() { sqlite3_exec(mp_Db, "ROLLBACK", nullptr, nullptr, nullptr); }

    sqlite3* handle() const { return mp_Db; }

private:
    static bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

    [[noreturn]] void fail(int rc) { throw DbError(sqlite3_errmsg(mp_Db), isBusy(rc)); }

    sqlite3_stmt* prepare(std::string_view sql);

    // Looked up by the statement's text as the caller has it, without a copy.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    // Statements built from a request (the columns a push changes, the rows it writes) take many
    // forms between them: past this many kept, the cache starts over rather than grow without end.
    static constexpr size_t kStatementsMost = 512;

    sqlite3* mp_Db;
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> mdic_Statements;
};

}  // namespace server
