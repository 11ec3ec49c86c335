/*
 * Rebuilds an account's save as it stood after a chosen history row by replaying the stored JSON
 * rows in id order, then replaces the live values with the result. The account's mirror columns
 * and the rank counts are brought into line with it. The rollback is itself recorded as a full
 * snapshot, so a later replay can start there.
 */
#include "server/SaveHistory.h"

#include <map>

#include <nlohmann/json.hpp>

#include "server/RankCounts.h"

namespace server {
namespace {

// Lays one history row over the values gathered so far, so a later row wins for each key it holds.
// Data that does not parse to an object changes nothing.
void applyRow(std::map<std::string, std::string>& values, const std::string& data) {
    const nlohmann::json row = nlohmann::json::parse(data, nullptr, false);
    if (!row.is_object()) return;
    for (const auto& [key, value] : row.items())
        if (value.is_string()) values[key] = value.get<std::string>();
}

int64_t numberOr0(const std::map<std::string, std::string>& values, const char* key) {
    const auto it = values.find(key);
    return it == values.end() ? 0 : std::stoll(it->second);
}

}  // namespace

bool rollbackSave(DbTx& tx, int64_t seq, int64_t historyId, int64_t now, std::string& error) {
    tx.exec(std::string("SELECT seq FROM accounts WHERE seq = ?") + tx.lockRows(), {seq});
    const DbResult target = tx.exec("SELECT save_cnt FROM save_history WHERE id = ? AND seq = ?", {historyId, seq});
    if (target.empty()) {
        error = "history row " + std::to_string(historyId) + " is not one of account " + std::to_string(seq);
        return false;
    }
    // The save after a row = the last snapshot up to it, then every push after that snapshot up to it.
    std::map<std::string, std::string> values;
    // Without a snapshot, 0 makes the replay start at the account's first push. With a snapshot at
    // 40 and pushes at 38, 41, 45 and 50, a rollback to 45 applies 40, 41 and 45.
    int64_t from = 0;
    const DbResult snapshot = tx.exec("SELECT id, data FROM save_history WHERE seq = ? AND kind = 'snapshot' AND id <= ? "
                                      "ORDER BY id DESC LIMIT 1", {seq, historyId});
    if (!snapshot.empty()) {
        from = snapshot.rows[0].getInt(0);
        applyRow(values, snapshot.rows[0].getText(1));
    }
    for (const DbRow& row : tx.exec("SELECT data FROM save_history WHERE seq = ? AND kind = 'push' AND id > ? AND id <= ? ORDER BY id",
                                    {seq, from, historyId}).rows)
        applyRow(values, row.getText(0));

    // Everything is deleted first, so keys first pushed after the chosen row do not survive.
    tx.exec("DELETE FROM save_values WHERE seq = ?", {seq});
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        tx.exec("INSERT INTO save_values (seq, key, value) VALUES (?, ?, ?)", {seq, key, value});
        data[key] = value;
    }
    const int64_t saveCnt = target.rows[0].getInt(0);
    const bool ranked = tx.exec("SELECT barred FROM accounts WHERE seq = ?", {seq}).rows.at(0).getInt(0) == 0;
    // Brackets the UPDATE: false goes before it, while the row holds the old measures, and true
    // after it, once it holds the new ones. Barred accounts skip both calls.
    if (ranked) RankCounts::moveAccount(tx, seq, false);
    tx.exec("UPDATE accounts SET save_cnt = ?, take_server_copy = 1, user_level = ?, user_compose = ?, user_artefact = ?, "
            "user_kill = ?, set_level = ?, has_layout = ? WHERE seq = ?",
            {saveCnt, numberOr0(values, "USER_LEVEL"), numberOr0(values, "USER_COMPOSE"), numberOr0(values, "USER_ARTEFACT"),
             numberOr0(values, "USER_KILL"), numberOr0(values, "SETLEVEL"), int64_t(values.count("SETINFO") ? 1 : 0), seq});
    if (ranked) RankCounts::moveAccount(tx, seq, true);
    tx.exec("INSERT INTO save_history (seq, at, kind, save_cnt, log, data) VALUES (?, ?, 'snapshot', ?, ?, ?)",
            {seq, now, saveCnt, "rollback to " + std::to_string(historyId), data.dump()});
    return true;
}

}  // namespace server
