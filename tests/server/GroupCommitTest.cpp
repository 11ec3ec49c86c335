#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <memory>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <thread>

#include "server/Database.h"
#include "server/SqliteDatabase.h"

namespace {

// A SQLite file of its own in a fresh folder, removed afterwards.
struct TempDatabase {
    std::string dir;
    std::unique_ptr<server::Database> db;

    explicit TempDatabase(server::DbOptions options = {}) {
        char pattern[] = "/tmp/karbel-group-XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir = pattern;
        std::string error;
        db = server::openDatabase("sqlite:" + dir + "/db", error, options);
        if (!db) ADD_FAILURE() << error;
    }
    ~TempDatabase() {
        db.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

}  // namespace

// SQLite commits the writes of many requests together: each must still stand or fall alone.
TEST(GroupCommit, AFailedWriteIsRolledBackAloneAndEveryAnsweredWriteIsStored) {
    TempDatabase temp;
    ASSERT_TRUE(temp.db);
    server::Database* db = temp.db.get();
    std::string error;
    ASSERT_TRUE(db->transact(server::TxMode::WRITE, [](server::DbTx& tx) {
        tx.exec("CREATE TABLE t (id BIGINT PRIMARY KEY, n BIGINT NOT NULL)");
        tx.exec("INSERT INTO t (id, n) VALUES (0, 0)");
    }, error)) << error;

    // Every writer adds one to a shared counter and writes a row of its own; every third one then
    // fails, after its writes. The counter must equal the number of writes reported committed.
    constexpr int kThreads = 16, kEach = 60;
    std::atomic<int> committed{0}, refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const int64_t id = 1 + t * kEach + i;
                std::string e;
                const bool ok = db->transact(server::TxMode::WRITE, [&](server::DbTx& tx) {
                    tx.exec("UPDATE t SET n = n + 1 WHERE id = 0");
                    tx.exec("INSERT INTO t (id, n) VALUES (?, ?)", {id, int64_t(1)});
                    if (id % 3 == 0) throw std::runtime_error("refused");
                }, e);
                ++(ok ? committed : refused);
            }
        });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(committed + refused, kThreads * kEach);
    EXPECT_EQ(refused, kThreads * kEach / 3);

    int64_t counter = -1, rows = -1, failedRows = -1;
    ASSERT_TRUE(db->transact(server::TxMode::READ, [&](server::DbTx& tx) {
        counter = tx.exec("SELECT n FROM t WHERE id = 0").rows[0].getInt(0);
        rows = tx.exec("SELECT COUNT(*) FROM t WHERE id > 0").rows[0].getInt(0);
        failedRows = tx.exec("SELECT COUNT(*) FROM t WHERE id > 0 AND id % 3 = 0").rows[0].getInt(0);
    }, error)) << error;
    EXPECT_EQ(counter, committed);
    EXPECT_EQ(rows, committed);
    EXPECT_EQ(failedRows, 0);
}

// A write handed over to be answered later is told its outcome exactly once, also when the
// database closes right after, and only those told they committed are stored.
TEST(GroupCommit, AWriteAnsweredLaterIsToldItsOutcomeOnceEvenWhenTheDatabaseCloses) {
    TempDatabase temp;
    ASSERT_TRUE(temp.db);
    std::string error;
    ASSERT_TRUE(temp.db->transact(server::TxMode::WRITE, [](server::DbTx& tx) { tx.exec("CREATE TABLE t (id BIGINT PRIMARY KEY)"); }, error))
        << error;

    constexpr int kThreads = 8, kEach = 40;
    std::vector<std::atomic<int>> told(kThreads * kEach);
    std::vector<std::atomic<bool>> stored(kThreads * kEach);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const int64_t id = t * kEach + i;
                temp.db->transactThen(server::TxMode::WRITE, [id](server::DbTx& tx) {
                    tx.exec("INSERT INTO t (id) VALUES (?)", {id});
                    if (id % 3 == 0) throw std::runtime_error("refused");
                }, [&, id](bool ok, const std::string&) {
                    ++told[id];
                    stored[id] = ok;
                });
            }
        });
    for (std::thread& th : threads) th.join();
    temp.db.reset();  // closing commits and answers every write still queued

    for (size_t id = 0; id < told.size(); ++id) {
        EXPECT_EQ(told[id], 1) << id;
        EXPECT_EQ(stored[id], id % 3 != 0) << id;
    }
    temp.db = server::openDatabase("sqlite:" + temp.dir + "/db", error);
    ASSERT_TRUE(temp.db) << error;
    int64_t rows = -1, refusedRows = -1;
    ASSERT_TRUE(temp.db->transact(server::TxMode::READ, [&](server::DbTx& tx) {
        rows = tx.exec("SELECT COUNT(*) FROM t").rows[0].getInt(0);
        refusedRows = tx.exec("SELECT COUNT(*) FROM t WHERE id % 3 = 0").rows[0].getInt(0);
    }, error)) << error;
    EXPECT_EQ(rows, kThreads * kEach - (kThreads * kEach + 2) / 3);
    EXPECT_EQ(refusedRows, 0);
}

// A write is answered only once its commit is on the disk: when the log cannot be synced, no
// write is answered at all, as stored or as failed; the process ends (the server is started again
// and recovers), here in a child process of the test.
TEST(GroupCommit, AWriteWhoseLogCannotBeSyncedIsNeverAnsweredAndTheProcessEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto writeAfterTheLogIsGone = [](bool later) {
        TempDatabase temp;
        std::string error;
        auto write = [&](std::string& e) {
            return temp.db->transact(server::TxMode::WRITE, [](server::DbTx& tx) {
                tx.exec("CREATE TABLE IF NOT EXISTS t (n BIGINT)");
                tx.exec("INSERT INTO t (n) VALUES (1)");
            }, e);
        };
        if (!write(error) || unlink((temp.dir + "/db-wal").c_str()) != 0) std::_Exit(1);
        if (!later) {
            write(error);
        } else {
            std::promise<void> answered;
            temp.db->transactThen(server::TxMode::WRITE, [](server::DbTx& tx) { tx.exec("INSERT INTO t (n) VALUES (2)"); },
                                  [&](bool, const std::string&) { answered.set_value(); });
            answered.get_future().wait();
        }
        std::_Exit(0);  // answered: the test fails
    };
    EXPECT_EXIT(writeAfterTheLogIsGone(false), ::testing::ExitedWithCode(server::kExitLogSyncFailed), "cannot find the log .*db-wal");
    EXPECT_EXIT(writeAfterTheLogIsGone(true), ::testing::ExitedWithCode(server::kExitLogSyncFailed), "cannot find the log .*db-wal");
}

// Under writes that never pause, the log is still copied into the database and started over from
// its beginning, rather than growing with every write: here 320 MB are written as fast as the
// committer takes them (no syncs to wait for), and the log stays within its bound of 160 MB and a
// little more.
TEST(GroupCommit, TheLogStartsOverUnderWritesThatNeverPause) {
    server::DbOptions options;
    options.mbln_SqliteFullSync = false;
    TempDatabase temp(options);
    ASSERT_TRUE(temp.db);
    server::Database* db = temp.db.get();
    std::string error;
    ASSERT_TRUE(db->transact(server::TxMode::WRITE, [](server::DbTx& tx) { tx.exec("CREATE TABLE t (v TEXT NOT NULL)"); }, error))
        << error;

    constexpr int kThreads = 8, kEach = 1250;
    const std::string value(32 * 1024, 'v');
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                std::string e;
                if (!db->transact(server::TxMode::WRITE, [&](server::DbTx& tx) { tx.exec("INSERT INTO t (v) VALUES (?)", {value}); }, e))
                    ++failed;
            }
        });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(failed, 0);
    const auto written = static_cast<std::uintmax_t>(kThreads) * kEach * value.size();
    const std::uintmax_t log = std::filesystem::file_size(temp.dir + "/db-wal");
    EXPECT_LT(log, std::uintmax_t(200) << 20) << "the log holds " << log << " bytes of " << written << " written";
}
