/*
 * Runs SQL on one SQLite connection. Parameterised statements are compiled once, cached by their
 * text and reused: each call resets the statement, binds its values, steps to the end and copies
 * the rows out, so the result outlives the statement. Plain commands bypass the cache. SQLite
 * errors leave as DbError, which also tells whether a lock was the cause.
 */
#include "server/SqliteConnection.h"

namespace server {

// Statements go first: sqlite3_close refuses with SQLITE_BUSY while one is left.
SqliteConnection::~SqliteConnection() {
    for (auto& [sql, stmt] : mdic_Statements) sqlite3_finalize(stmt);
    sqlite3_close(mp_Db);
}

DbResult SqliteConnection::exec(std::string_view sql, std::span<const DbValue> params) {
    sqlite3_stmt* stmt = prepare(sql);
    sqlite3_reset(stmt);
    // A reset keeps the old bindings; without this, a parameter not passed now would keep the last
    // call's value instead of NULL.
    sqlite3_clear_bindings(stmt);
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so params[0] binds to ?1.
        const int at = static_cast<int>(i) + 1;
        const DbValue& v = params[i];
        int rc = SQLITE_OK;
        if (const auto* n = std::get_if<int64_t>(&v))
            rc = sqlite3_bind_int64(stmt, at, *n);
        else if (const auto* s = std::get_if<std::string>(&v)) {
            // Refused as the PostgreSQL backend must refuse it, so both store the same.
            if (s->find('\0') != std::string::npos) throw DbError("text parameter holds a NUL byte");
            rc = sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        } else
            rc = sqlite3_bind_null(stmt, at);
        if (rc != SQLITE_OK) fail(rc);
    }
    DbResult result;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            // Ends the failed run so the cached statement holds no lock; the connection's error
            // message survives for fail.
            sqlite3_reset(stmt);
            fail(rc);
        }
        DbRow row;
        const int n = sqlite3_column_count(stmt);
        row.values.reserve(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_NULL: row.values.emplace_back(nullptr); break;
            case SQLITE_INTEGER: row.values.emplace_back(static_cast<int64_t>(sqlite3_column_int64(stmt, c))); break;
            // REAL and BLOB columns arrive here too and are returned as strings.
            default: {
                // Fetched before the byte count, since the conversion to text can change the
                // length.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.values.emplace_back(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
            }
            }
        }
        result.rows.push_back(std::move(row));
    }
    // A SELECT leaves this at the count of the last INSERT, UPDATE or DELETE.
    result.changes = sqlite3_changes64(mp_Db);
    sqlite3_reset(stmt);
    return result;
}

void SqliteConnection::run(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(mp_Db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw DbError(text, isBusy(rc));
    }
}

sqlite3_stmt* SqliteConnection::prepare(std::string_view sql) {
    if (auto it = mdic_Statements.find(sql); it != mdic_Statements.end()) return it->second;
    if (mdic_Statements.size() >= kStatementsMost) {
        // None is in use between two calls of exec, so all may go.
        for (auto& [text, stmt] : mdic_Statements) sqlite3_finalize(stmt);
        mdic_Statements.clear();
    }
    const std::string key(sql);
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(mp_Db, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) fail(rc);
    mdic_Statements.emplace(key, stmt);
    return stmt;
}

}  // namespace server
