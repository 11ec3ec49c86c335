#include "server/SqliteDatabase.h"

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/ConnectionPool.h"
#include "server/WalFile.h"

namespace server {
namespace {

// One open connection with its prepared statements, kept for the life of the connection.
class SqliteConnection final : public DbTx {
public:
    explicit SqliteConnection(sqlite3* db) : mp_Db(db) {}
    ~SqliteConnection() override {
        for (auto& [sql, stmt] : mdic_Statements) sqlite3_finalize(stmt);
        sqlite3_close(mp_Db);
    }

    DbDialect dialect() const override { return DbDialect::SQLITE; }

    using DbTx::exec;
    DbResult exec(std::string_view sql, const std::vector<DbValue>& params) override {
        sqlite3_stmt* stmt = prepare(sql);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (size_t i = 0; i < params.size(); ++i) {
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
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.values.emplace_back(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
                }
                }
            }
            result.rows.push_back(std::move(row));
        }
        result.changes = sqlite3_changes64(mp_Db);
        sqlite3_reset(stmt);
        return result;
    }

    void setMode(TxMode mode) { m_Mode = mode; }

    void run(const char* sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(mp_Db, sql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            const std::string text = message ? message : sqlite3_errstr(rc);
            sqlite3_free(message);
            throw DbError(text, isBusy(rc));
        }
    }

    // False once SQLite has rolled the whole transaction back by itself (as it does on some I/O errors).
    bool inTransaction() const { return sqlite3_get_autocommit(mp_Db) == 0; }

    // Leaves the transaction whatever state it is in; errors are moot at that point.
    void rollback() { sqlite3_exec(mp_Db, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    static bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

    [[noreturn]] void fail(int rc) { throw DbError(sqlite3_errmsg(mp_Db), isBusy(rc)); }

    sqlite3_stmt* prepare(std::string_view sql) {
        const std::string key(sql);
        if (auto it = mdic_Statements.find(key); it != mdic_Statements.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v3(mp_Db, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) fail(rc);
        mdic_Statements.emplace(key, stmt);
        return stmt;
    }

    sqlite3* mp_Db;
    std::unordered_map<std::string, sqlite3_stmt*> mdic_Statements;
};

class SqliteDatabase final : public Database {
public:
    SqliteDatabase(std::string path, bool fullSync)
        : mstr_Path(std::move(path)), mbln_Memory(mstr_Path == ":memory:"), mbln_FullSync(fullSync), m_Log(mstr_Path + "-wal") {
        if (mbln_Memory) return;
        m_Committer = std::thread([this] { commitLoop(); });
        m_Syncer = std::thread([this] { syncLoop(); });
    }

    // Every caller of transact has returned by now, so no write is left waiting.
    ~SqliteDatabase() override {
        if (mbln_Memory) return;
        stopThread(mx_Writes, m_WriteQueued, mbln_Closing, m_Committer);
        stopThread(mx_Sync, m_SyncQueued, mbln_SyncClosing, m_Syncer);
    }

    DbDialect dialect() const override { return DbDialect::SQLITE; }

    std::unique_ptr<SqliteConnection> connect(std::string& error, bool ownSync = false) {
        sqlite3* db = nullptr;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(mstr_Path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            error = "cannot open " + mstr_Path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
            sqlite3_close(db);
            return nullptr;
        }
        auto conn = std::make_unique<SqliteConnection>(db);
        sqlite3_busy_timeout(db, 10000);
        try {
            // WAL lets readers run beside the writer. FULL syncs the log at every commit; NORMAL
            // leaves a commit in the operating system, safe from a crash of this process only.
            // The committer's connection runs NORMAL when the server syncs the log itself.
            if (!mbln_Memory) conn->run("PRAGMA journal_mode=WAL");
            conn->run(mbln_FullSync && !ownSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
            conn->run("PRAGMA foreign_keys=ON");
        } catch (const DbError& e) {
            error = e.what();
            return nullptr;
        }
        return conn;
    }

    bool transact(TxMode mode, const std::function<void(DbTx&)>& body, std::string& error) override {
        if (mbln_Memory) {
            // A private in-memory database lives in one connection, so its transactions take turns.
            std::lock_guard memoryTurn(mx_Memory);
            return runAlone(mode, body, error);
        }
        if (mode == TxMode::WRITE) return groupCommit(body, error);
        if (!runAlone(mode, body, error)) return false;
        // What it read may be a group commit whose sync is still under way: it is answered only
        // once that is on the disk too, so no reader is told of a write that could still be lost.
        awaitSynced(mn_Committed.load());
        return true;
    }

private:
    // One request's write waiting for a group commit. Each writer is woken on its own, so the end
    // of a commit does not send every waiting thread after one lock.
    struct Write {
        const std::function<void(DbTx&)>* body;
        std::string error{};
        bool ok = false;
        std::mutex mx_Done{};
        std::condition_variable m_Done{};
        bool done = false;
    };

    static void stopThread(std::mutex& mx, std::condition_variable& wake, bool& closing, std::thread& thread) {
        {
            std::lock_guard lock(mx);
            closing = true;
        }
        wake.notify_one();
        thread.join();
    }

    // Runs `body` in a transaction of its own on a pooled connection.
    bool runAlone(TxMode mode, const std::function<void(DbTx&)>& body, std::string& error) {
        std::unique_ptr<SqliteConnection> conn = acquire(error);
        if (!conn) return false;
        bool committed = false;
        for (int attempt = 0; attempt < 5 && !committed; ++attempt) {
            try {
                conn->setMode(mode);
                conn->run(mode == TxMode::WRITE ? "BEGIN IMMEDIATE" : "BEGIN");
                try {
                    body(*conn);
                    conn->run("COMMIT");
                    committed = true;
                } catch (...) {
                    conn->rollback();
                    throw;
                }
            } catch (const DbError& e) {
                error = e.what();
                if (!e.retryable) break;
            } catch (const std::exception& e) {
                error = e.what();
                break;
            }
        }
        release(std::move(conn));
        return committed;
    }

    // SQLite takes one writer at a time, and a durable commit costs a sync of the log. Writers of
    // this process therefore queue for one committer thread, which takes every write queued so far
    // and runs them one after another in one transaction, each inside a savepoint of its own: a
    // write that fails is rolled back alone, the others commit together. Each write still sees
    // every earlier one whole, as if each ran in a transaction of its own. The committed group
    // then goes to the syncer, which syncs the log and only then answers its writers, while the
    // committer already writes the next group: the disk's time and the writing overlap. SQLite's
    // busy handler still arbitrates with other processes on the same file.
    bool groupCommit(const std::function<void(DbTx&)>& body, std::string& error) {
        Write mine{&body};
        {
            std::lock_guard lock(mx_Writes);
            mlst_Writes.push_back(&mine);
        }
        m_WriteQueued.notify_one();
        {
            std::unique_lock lock(mine.mx_Done);
            mine.m_Done.wait(lock, [&] { return mine.done; });
        }
        if (!mine.ok) error = mine.error;
        return mine.ok;
    }

    static void answer(const std::vector<Write*>& writes) {
        for (Write* w : writes) {
            // Notified under its lock: once it sees `done` the writer may return and free it.
            std::lock_guard lock(w->mx_Done);
            w->done = true;
            w->m_Done.notify_one();
        }
    }

    void commitLoop() {
        std::vector<Write*> batch;
        for (;;) {
            {
                std::unique_lock lock(mx_Writes);
                m_WriteQueued.wait(lock, [this] { return mbln_Closing || !mlst_Writes.empty(); });
                if (mlst_Writes.empty()) return;
                batch.swap(mlst_Writes);
            }
            commitBatch(batch);
            {
                std::lock_guard lock(mx_Sync);
                mlst_Unsynced.insert(mlst_Unsynced.end(), batch.begin(), batch.end());
                mn_Handed = mn_Committed.load();
            }
            m_SyncQueued.notify_one();
            batch.clear();
        }
    }

    // One sync of the log makes every group committed before it durable; the groups committed
    // while it runs share the next one.
    void syncLoop() {
        std::vector<Write*> writes;
        for (;;) {
            uint64_t upTo = 0;
            {
                std::unique_lock lock(mx_Sync);
                m_SyncQueued.wait(lock, [this] { return mbln_SyncClosing || !mlst_Unsynced.empty(); });
                if (mlst_Unsynced.empty()) return;
                writes.swap(mlst_Unsynced);
                upTo = mn_Handed;
            }
            std::string error;
            if (mbln_FullSync && !m_Log.sync(error)) {
                // Committed, but not known to be on the disk: reported as failed, never as stored.
                for (Write* w : writes)
                    if (w->ok) {
                        w->ok = false;
                        w->error = error;
                    }
            }
            {
                std::lock_guard lock(mx_Sync);
                mn_Synced = upTo;
            }
            m_Synced.notify_all();
            answer(writes);
            writes.clear();
        }
    }

    void awaitSynced(uint64_t committed) {
        std::unique_lock lock(mx_Sync);
        m_Synced.wait(lock, [&] { return mn_Synced >= committed; });
    }

    void commitBatch(const std::vector<Write*>& batch) {
        std::string error;
        if (!mp_Writer) mp_Writer = openWriter(error);
        if (!mp_Writer) {
            for (Write* w : batch) w->error = error;
            return;
        }
        SqliteConnection& conn = *mp_Writer;
        // Another process on the file may hold the write lock past the busy handler's wait.
        for (int attempt = 0;; ++attempt) {
            try {
                conn.exec("BEGIN IMMEDIATE");
                break;
            } catch (const DbError& e) {
                if (e.retryable && attempt < 4) continue;
                for (Write* w : batch) w->error = e.what();
                return;
            }
        }
        for (Write* w : batch) {
            for (int attempt = 0; attempt < 3; ++attempt) {
                bool retry = false;
                try {
                    conn.exec("SAVEPOINT request");
                    try {
                        (*w->body)(conn);
                        conn.exec("RELEASE request");
                        w->ok = true;
                    } catch (...) {
                        conn.exec("ROLLBACK TO request");
                        conn.exec("RELEASE request");
                        throw;
                    }
                } catch (const DbError& e) {
                    w->error = e.what();
                    retry = e.retryable;
                } catch (const std::exception& e) {
                    w->error = e.what();
                }
                if (w->ok || !retry) break;
            }
            if (!conn.inTransaction()) {
                // Everything before this write went with the transaction; nothing after may run outside one.
                for (Write* all : batch) {
                    all->ok = false;
                    if (all->error.empty()) all->error = "the transaction was rolled back: " + w->error;
                }
                return;
            }
        }
        // Counted before COMMIT makes the group visible, so a reader that sees it waits for its sync.
        ++mn_Committed;
        try {
            conn.exec("COMMIT");
        } catch (const DbError& e) {
            conn.rollback();
            for (Write* w : batch) {
                w->ok = false;
                w->error = e.what();
            }
        }
    }

    // The committer's connection leaves the log's sync to the syncer. Its checkpoints, which copy
    // the log into the database, hold up every group behind them for two syncs of the disk; after
    // 10,000 pages (about 40 MB of log) instead of SQLite's 1,000 they come ten times as seldom.
    std::unique_ptr<SqliteConnection> openWriter(std::string& error) {
        std::unique_ptr<SqliteConnection> conn = connect(error, true);
        if (!conn) return nullptr;
        conn->setMode(TxMode::WRITE);
        try {
            conn->run("PRAGMA wal_autocheckpoint=10000");
        } catch (const DbError& e) {
            error = e.what();
            return nullptr;
        }
        return conn;
    }

    std::unique_ptr<SqliteConnection> acquire(std::string& error) {
        if (std::unique_ptr<SqliteConnection> conn = m_Pool.take()) return conn;
        return connect(error);
    }

    void release(std::unique_ptr<SqliteConnection> conn) { m_Pool.give(std::move(conn)); }

    std::string mstr_Path;
    bool mbln_Memory;
    bool mbln_FullSync;
    WalFile m_Log;
    std::mutex mx_Memory;
    ConnectionPool<SqliteConnection> m_Pool;

    std::mutex mx_Writes;  // writes waiting for the committer
    std::condition_variable m_WriteQueued;
    std::vector<Write*> mlst_Writes;
    bool mbln_Closing = false;
    std::unique_ptr<SqliteConnection> mp_Writer;  // used only by the committer
    std::atomic<uint64_t> mn_Committed{0};      // groups the committer has made visible

    std::mutex mx_Sync;  // committed writes waiting for the syncer
    std::condition_variable m_SyncQueued, m_Synced;
    std::vector<Write*> mlst_Unsynced;
    uint64_t mn_Handed = 0;  // groups handed to the syncer
    uint64_t mn_Synced = 0;  // groups known to be on the disk
    bool mbln_SyncClosing = false;

    // Joined in the destructor's body, before any of the above goes.
    std::thread m_Committer, m_Syncer;
};

}  // namespace

std::unique_ptr<Database> openSqliteDatabase(const std::string& path, std::string& error, bool fullSync) {
    auto db = std::make_unique<SqliteDatabase>(path, fullSync);
    // Open one connection now so that a bad path is reported at start, not at the first request.
    std::string probeError;
    if (!db->transact(TxMode::READ, [](DbTx&) {}, probeError)) {
        error = probeError;
        return nullptr;
    }
    return db;
}

}  // namespace server
