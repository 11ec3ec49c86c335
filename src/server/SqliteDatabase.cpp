#include "server/SqliteDatabase.h"

#include <pthread.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "server/ConnectionPool.h"
#include "server/SqliteConnection.h"
#include "server/WalFile.h"

namespace server {
namespace {

// SQLite takes one writer at a time, and a durable commit costs a sync of the log. Writers of
// this process therefore queue for one committer thread, which takes every write queued so far
// and runs them one after another in one transaction. A write that fails is rolled back alone
// (the group runs again, each write inside a savepoint of its own), the others commit together.
// Each write still sees every earlier one whole, as if each ran in a transaction of its own.
//
// The committer never waits for the disk. A committed group goes to the syncers, a few threads
// that each sync the log through a descriptor of their own, so a group committed while a sync is
// under way starts its own at once instead of waiting for that one to end. A write is answered
// by the first sync to end of those begun after its group committed. Copying the log into the
// database (a checkpoint) runs on a thread of its own too. SQLite's busy handler still
// arbitrates with other processes on the same file.
class SqliteDatabase final : public Database {
public:
    // One commit makes many writers' work durable: many may wait for it together.
    size_t concurrency() const override { return 64; }
    SqliteDatabase(std::string path, bool fullSync)
        : mstr_Path(std::move(path)), mbln_Memory(mstr_Path == ":memory:"), mbln_FullSync(fullSync) {
        if (mbln_Memory) return;
        m_Committer = std::thread([this] { commitLoop(); });
        for (size_t i = 0; i < kSyncers; ++i) {
            mlst_Logs.push_back(std::make_unique<WalFile>(mstr_Path + "-wal"));
            mlst_Syncers.emplace_back([this, log = mlst_Logs.back().get()] { syncLoop(*log); });
        }
        m_Checkpointer = std::thread([this] { checkpointLoop(); });
    }

    // Every caller of transact has returned by now; writes to be answered later are committed and
    // answered before the threads end.
    ~SqliteDatabase() override {
        if (mbln_Memory) return;
        stopThreads(mx_Writes, m_WriteQueued, mbln_Closing, {&m_Committer});
        std::vector<std::thread*> syncers;
        for (std::thread& t : mlst_Syncers) syncers.push_back(&t);
        stopThreads(mx_Sync, m_SyncQueued, mbln_SyncClosing, syncers);
        stopThreads(mx_Checkpoint, m_CheckpointWanted, mbln_CheckpointClosing, {&m_Checkpointer});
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

    void transactThen(TxMode mode, std::function<void(DbTx&)> body, TxDone done) override {
        if (mbln_Memory || mode != TxMode::WRITE) return Database::transactThen(mode, std::move(body), std::move(done));
        // Freed by whoever answers it, once its outcome is known.
        auto* later = new Write{nullptr};
        later->ownBody = std::move(body);
        later->body = &later->ownBody;
        later->then = std::move(done);
        queue(later);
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
    // Syncs of the log under way at once: the disk takes several flushes side by side, and a
    // group rarely waits for a free syncer.
    static constexpr size_t kSyncers = 4;
    // Log pages after which the committer starts the log over (120 MB of 4 KB pages). Every write
    // waits while it does (its copy of the last pages costs two syncs), so it comes seldom.
    static constexpr int kCheckpointPages = 30000;
    // Log pages left uncopied after which the checkpointer runs a round: short rounds, whose
    // sync of the database holds up the log's syncs beside it only briefly.
    static constexpr int kRoundPages = 1000;
    // Left in the log by the checkpointer, few enough for the committer to copy them itself: every
    // write waits while it does, so the checkpointer's rounds follow each other closely meanwhile.
    static constexpr int kCatchUpPages = 100;
    // Log pages after which the committer tries again, when a reader kept it from starting over.
    static constexpr int kRetryPages = 2500;
    // The log's bound (160 MB of 4 KB pages), which only writes faster than any checkpoint reach.
    static constexpr int kLogPagesMost = 40000;

    // One request's write waiting for a group commit. Each writer is woken on its own, so the end
    // of a commit does not send every waiting thread after one lock. A write answered later owns
    // its body and is told its outcome instead.
    struct Write {
        const std::function<void(DbTx&)>* body;
        std::string error{};
        bool ok = false;
        std::mutex mx_Done{};
        std::condition_variable m_Done{};
        bool done = false;
        std::function<void(DbTx&)> ownBody{};
        TxDone then{};
    };

    // A committed write and the group it was committed in.
    struct Unsynced {
        uint64_t group;
        Write* write;
    };

    static void stopThreads(std::mutex& mx, std::condition_variable& wake, bool& closing, const std::vector<std::thread*>& threads) {
        {
            std::lock_guard lock(mx);
            closing = true;
        }
        wake.notify_all();
        for (std::thread* t : threads) t->join();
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

    void queue(Write* w) {
        {
            std::lock_guard lock(mx_Writes);
            mlst_Writes.push_back(w);
        }
        m_WriteQueued.notify_one();
    }

    bool groupCommit(const std::function<void(DbTx&)>& body, std::string& error) {
        Write mine{&body};
        queue(&mine);
        {
            std::unique_lock lock(mine.mx_Done);
            mine.m_Done.wait(lock, [&] { return mine.done; });
        }
        if (!mine.ok) error = mine.error;
        return mine.ok;
    }

    static void answer(Write* w) {
        if (w->then) {
            w->then(w->ok, w->error);
            delete w;
            return;
        }
        // Notified under its lock: once it sees `done` the writer may return and free it.
        std::lock_guard lock(w->mx_Done);
        w->done = true;
        w->m_Done.notify_one();
    }

    void commitLoop() {
        pthread_setname_np(pthread_self(), "db-committer");
        std::vector<Write*> batch;
        for (;;) {
            {
                std::unique_lock lock(mx_Writes);
                m_WriteQueued.wait(lock, [this] { return mbln_Closing || !mlst_Writes.empty(); });
                if (mlst_Writes.empty()) return;
                batch.swap(mlst_Writes);
            }
            commitBatch(batch);
            // A failed write is answered at once (and may be gone right after); a committed one
            // once the disk has it. Even a group that failed whole is handed on: a reader may be
            // waiting for its number.
            std::erase_if(batch, [](Write* w) {
                const bool failed = !w->ok;
                if (failed) answer(w);
                return failed;
            });
            {
                std::lock_guard lock(mx_Sync);
                const uint64_t group = mn_Committed.load();
                for (Write* w : batch) mlst_Unsynced.push_back({group, w});
                mn_Handed = group;
            }
            m_SyncQueued.notify_one();
            batch.clear();
            finishCheckpoint();
        }
    }

    void syncLoop(WalFile& log) {
        pthread_setname_np(pthread_self(), "db-syncer");
        std::vector<Write*> synced;
        for (;;) {
            uint64_t upTo = 0;
            {
                std::unique_lock lock(mx_Sync);
                m_SyncQueued.wait(lock, [this] { return mbln_SyncClosing || mn_SyncStarted < mn_Handed; });
                if (mn_SyncStarted == mn_Handed) return;
                upTo = mn_SyncStarted = mn_Handed;
            }
            std::string error;
            if (mbln_FullSync && !log.sync(error)) {
                // The writes it covers are committed (others may already read them) but may not be
                // on the disk, and after a failed sync the system may have dropped the pages it
                // could not write: answering them as stored or as failed could both be false, and
                // so could every answer after. The process ends at once, answering nothing more;
                // started again, SQLite's recovery keeps exactly what the log holds, and clients
                // send what went unanswered again.
                std::fprintf(stderr, "%s; the server stops so that the database is recovered when it starts again\n", error.c_str());
                std::_Exit(kExitLogSyncFailed);
            }
            {
                std::lock_guard lock(mx_Sync);
                // Every group committed before this sync began is on the disk now, also those
                // a slower sync begun earlier still waits for.
                while (!mlst_Unsynced.empty() && mlst_Unsynced.front().group <= upTo) {
                    synced.push_back(mlst_Unsynced.front().write);
                    mlst_Unsynced.pop_front();
                }
                mn_Synced = std::max(mn_Synced, upTo);
            }
            m_Synced.notify_all();
            for (Write* w : synced) answer(w);
            synced.clear();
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
        if (!begin(conn, batch)) return;
        // Writes seldom fail (a page refuses by its answer, not by throwing), so the group first
        // runs without a savepoint per write. Should one fail, the group is undone and run again,
        // each write in a savepoint of its own.
        if (!runTogether(conn, batch)) {
            conn.rollback();
            if (!begin(conn, batch) || !runEachAlone(conn, batch)) return;
        }
        // Counted before COMMIT makes the group visible, so a reader that sees it waits for its sync.
        ++mn_Committed;
        try {
            conn.exec("COMMIT");
            committed(batch.size());
        } catch (const DbError& e) {
            conn.rollback();
            for (Write* w : batch) {
                w->ok = false;
                w->error = e.what();
            }
        }
    }

    static bool begin(SqliteConnection& conn, const std::vector<Write*>& batch) {
        // Another process on the file may hold the write lock past the busy handler's wait.
        for (int attempt = 0;; ++attempt) {
            try {
                conn.exec("BEGIN IMMEDIATE");
                return true;
            } catch (const DbError& e) {
                if (e.retryable && attempt < 4) continue;
                for (Write* w : batch) w->error = e.what();
                return false;
            }
        }
    }

    // False as soon as a write fails, with the transaction left for the caller to undo.
    static bool runTogether(SqliteConnection& conn, const std::vector<Write*>& batch) {
        try {
            for (Write* w : batch) (*w->body)(conn);
        } catch (...) {
            return false;
        }
        for (Write* w : batch) w->ok = true;
        return true;
    }

    // False when SQLite rolled the whole transaction back by itself, with every write failed.
    static bool runEachAlone(SqliteConnection& conn, const std::vector<Write*>& batch) {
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
                return false;
            }
        }
        return true;
    }

    // The committer's connection leaves the log's sync to the syncers and checkpoints to the
    // checkpointer: a checkpoint costs two syncs and a copy of every page it takes, and would hold
    // up every group behind it. Its log hook (which takes the place of SQLite's own automatic
    // checkpoints) counts the log's pages after each commit.
    std::unique_ptr<SqliteConnection> openWriter(std::string& error) {
        std::unique_ptr<SqliteConnection> conn = connect(error, true);
        if (!conn) return nullptr;
        conn->setMode(TxMode::WRITE);
        sqlite3_wal_hook(conn->handle(), [](void* self, sqlite3*, const char*, int pages) {
            static_cast<SqliteDatabase*>(self)->mn_LogPages = pages;
            return SQLITE_OK;
        }, this);
        return conn;
    }

    // Runs on the committer between two groups. SQLite starts the log over from its beginning only
    // when a writer finds every page of it copied, which a checkpoint running beside steady writes
    // never quite reaches. So the checkpointer copies the log round after round while the
    // committer goes on writing, and once a round has left only a few pages the committer copies
    // those itself, and its next group starts the log over. Should a reader still hold the old
    // pages, the log grows on, and the committer tries again only a good way further. Writes that
    // outrun every round are held up once the log reaches its bound, while the committer copies
    // all of it and waits for the readers to leave it.
    void finishCheckpoint() {
        bool finish = false, force = false;
        {
            std::unique_lock lock(mx_Checkpoint);
            if (mn_LogPages < mn_PagesBefore || mn_Copied > mn_LogPages) mn_FinishTriedAt = mn_Copied = 0;  // a new log
            mn_PagesBefore = mn_LogPages;
            const bool retry = mn_LogPages >= kCheckpointPages && mn_LogPages >= mn_FinishTriedAt + kRetryPages;
            force = retry && mn_LogPages >= kLogPagesMost;
            if (force) {
                // The bound holds: a round not yet begun is called off, one under way waited for.
                if (m_Checkpoint == Checkpoint::WANTED) m_Checkpoint = Checkpoint::IDLE;
                m_CheckpointDone.wait(lock, [this] { return m_Checkpoint == Checkpoint::IDLE; });
            }
            if (m_Checkpoint != Checkpoint::IDLE) return;  // a round is wanted or under way
            const int left = mn_LogPages - mn_Copied;
            finish = force || (retry && left <= kCatchUpPages);
            if (!finish && left < (retry ? kCatchUpPages : kRoundPages)) return;
            if (!finish) m_Checkpoint = Checkpoint::WANTED;
        }
        if (!finish) {
            m_CheckpointWanted.notify_one();
            return;
        }
        mn_FinishTriedAt = mn_LogPages;
        sqlite3_wal_checkpoint_v2(mp_Writer->handle(), nullptr, force ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

    // One round at a time, when the committer asks: a passive checkpoint takes no write lock, so
    // the committer goes on writing meanwhile.
    void checkpointLoop() {
        pthread_setname_np(pthread_self(), "db-checkpoint");
        std::unique_ptr<SqliteConnection> conn;
        for (;;) {
            {
                std::unique_lock lock(mx_Checkpoint);
                m_CheckpointWanted.wait(lock, [this] { return mbln_CheckpointClosing || m_Checkpoint == Checkpoint::WANTED; });
                if (mbln_CheckpointClosing) return;
                m_Checkpoint = Checkpoint::RUNNING;
            }
            std::string error;
            if (!conn) conn = connect(error, true);
            int copied = 0;
            if (conn) sqlite3_wal_checkpoint_v2(conn->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, &copied);
            {
                std::lock_guard lock(mx_Checkpoint);
                mn_Copied = std::max(copied, 0);
                m_Checkpoint = Checkpoint::IDLE;
            }
            m_CheckpointDone.notify_one();
        }
    }

    std::unique_ptr<SqliteConnection> acquire(std::string& error) {
        if (std::unique_ptr<SqliteConnection> conn = m_Pool.take()) return conn;
        return connect(error);
    }

    void release(std::unique_ptr<SqliteConnection> conn) { m_Pool.give(std::move(conn)); }

    std::string mstr_Path;
    bool mbln_Memory;
    bool mbln_FullSync;
    std::mutex mx_Memory;
    ConnectionPool<SqliteConnection> m_Pool;

    std::mutex mx_Writes;  // writes waiting for the committer
    std::condition_variable m_WriteQueued;
    std::vector<Write*> mlst_Writes;
    bool mbln_Closing = false;
    std::unique_ptr<SqliteConnection> mp_Writer;  // used only by the committer
    std::atomic<uint64_t> mn_Committed{0};      // groups the committer has made visible
    int mn_LogPages = 0;                          // the log's pages after the last commit; committer only
    int mn_FinishTriedAt = 0;                     // the log's pages when the committer last copied the rest
    int mn_PagesBefore = 0;                       // the log's pages after the commit before; fewer now: a new log

    std::mutex mx_Sync;  // committed writes waiting for a sync
    std::condition_variable m_SyncQueued, m_Synced;
    std::deque<Unsynced> mlst_Unsynced;  // in the order of their groups
    std::vector<std::unique_ptr<WalFile>> mlst_Logs;  // one descriptor of the log per syncer
    uint64_t mn_Handed = 0;      // groups handed to the syncers
    uint64_t mn_SyncStarted = 0;  // groups the latest sync begun covers
    uint64_t mn_Synced = 0;      // groups known to be on the disk
    bool mbln_SyncClosing = false;

    enum class Checkpoint { IDLE, WANTED, RUNNING };
    std::mutex mx_Checkpoint;  // the checkpointer's round and what the last one copied
    std::condition_variable m_CheckpointWanted, m_CheckpointDone;
    Checkpoint m_Checkpoint = Checkpoint::IDLE;
    int mn_Copied = 0;  // the log's pages copied into the database by the last round
    bool mbln_CheckpointClosing = false;

    // Joined in the destructor's body, before any of the above goes.
    std::thread m_Committer, m_Checkpointer;
    std::vector<std::thread> mlst_Syncers;
};

}  // namespace

std::unique_ptr<Database> openSqliteDatabase(const std::string& path, std::string& error, bool fullSync) {
    // SQLite counts every allocation of every connection under one process-wide lock, which the
    // committer and the readers then take turns for; the server never asks for the count. Only
    // possible before SQLite's first use in the process, and harmless when too late.
    static std::once_flag noMemoryCount;
    std::call_once(noMemoryCount, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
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
