#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "PgCluster.h"
#include "server/Database.h"

namespace {

class PgPipeline : public testing::Test {
protected:
    void SetUp() override {
        if (!PgCluster::shared().available()) {
            if (std::getenv("CI")) FAIL() << "PostgreSQL: " << PgCluster::shared().whyNot();
            GTEST_SKIP() << "PostgreSQL: " << PgCluster::shared().whyNot();
        }
        std::string error;
        mp_Db = server::openDatabase(PgCluster::shared().createDatabase(), error);
        ASSERT_TRUE(mp_Db) << error;
        run([](server::DbTx& tx) { tx.exec("CREATE TABLE t (id BIGINT PRIMARY KEY, n BIGINT NOT NULL CHECK (n >= 0))"); });
    }

    void run(const std::function<void(server::DbTx&)>& body) {
        std::string error;
        ASSERT_TRUE(mp_Db->transact(server::TxMode::WRITE, body, error)) << error;
    }
    int64_t rows() {
        int64_t n = -1;
        run([&](server::DbTx& tx) { n = tx.exec("SELECT COUNT(*) FROM t").rows[0].getInt(0); });
        return n;
    }

    std::unique_ptr<server::Database> mp_Db;
};

}  // namespace

// A write sent ahead without its result read still decides its transaction: when it fails, neither
// it nor the writes around it are stored and the failure is reported, however it comes to light; a
// statement whose first preparing the failure skipped runs in the next transaction.
TEST_F(PgPipeline, AFailedWriteFailsItsTransactionAndLeavesTheConnectionSound) {
    enum class Found { BY_COMMIT, BY_LATER_READ, CAUGHT_BY_BODY };
    for (Found found : {Found::BY_COMMIT, Found::BY_LATER_READ, Found::CAUGHT_BY_BODY}) {
        SCOPED_TRACE(static_cast<int>(found));
        std::string error;
        bool readFailed = false;
        const bool committed = mp_Db->transact(server::TxMode::WRITE, [&](server::DbTx& tx) {
            tx.send("INSERT INTO t (id, n) VALUES (?, ?)", {int64_t(1), int64_t(1)});
            tx.send("INSERT INTO t (id, n) VALUES (?, ?)", {int64_t(2), int64_t(-1)});
            tx.send("INSERT INTO t (id, n) VALUES (?, ?)", {int64_t(3), int64_t(3)});
            if (found == Found::BY_COMMIT) return;
            try {
                tx.exec("SELECT MAX(id) FROM t WHERE n < 100");
            } catch (const server::DbError&) {
                readFailed = true;
                if (found == Found::BY_LATER_READ) throw;
            }
        }, error);
        EXPECT_FALSE(committed);
        if (found != Found::CAUGHT_BY_BODY) {
            EXPECT_NE(error.find("t_n_check"), std::string::npos) << error;
        }
        EXPECT_EQ(readFailed, found != Found::BY_COMMIT);
        EXPECT_EQ(rows(), 0);
    }
    int64_t top = 0;
    run([&](server::DbTx& tx) {
        tx.send("INSERT INTO t (id, n) VALUES (?, ?)", {int64_t(4), int64_t(4)});
        top = tx.exec("SELECT MAX(id) FROM t WHERE n < 100").rows[0].getInt(0);
    });
    EXPECT_EQ(top, 4);
}

// A statement kept prepared across a change of its table's columns is prepared afresh.
TEST_F(PgPipeline, AKeptStatementFollowsAChangedTable) {
    run([](server::DbTx& tx) { tx.send("INSERT INTO t (id, n) VALUES (1, 1)"); });
    size_t columns = 0;
    auto read = [&](server::DbTx& tx) { columns = tx.exec("SELECT * FROM t").rows.at(0).values.size(); };
    run(read);
    EXPECT_EQ(columns, 2u);
    run([](server::DbTx& tx) { tx.exec("ALTER TABLE t ADD COLUMN z BIGINT"); });
    run(read);
    EXPECT_EQ(columns, 3u);
}

// The processes that share a database split the requests it serves best at once (32 within three
// quarters of its connections: the test cluster's 100 less 3 reserved leave 72), never below a few each.
TEST_F(PgPipeline, EachProcessTakesItsShareOfTheDatabase) {
    const std::string url = PgCluster::shared().createDatabase();
    for (const auto& [processes, workers] : {std::pair<size_t, size_t>{1, 32}, {3, 10}, {8, 4}, {64, 4}}) {
        SCOPED_TRACE(processes);
        server::DbOptions options;
        options.mn_Processes = processes;
        std::string error;
        const auto db = server::openDatabase(url, error, options);
        ASSERT_TRUE(db) << error;
        EXPECT_EQ(db->concurrency(), workers);
    }
}
