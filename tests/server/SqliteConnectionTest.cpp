#include <gtest/gtest.h>

#include <string>

#include "server/Database.h"

// A connection keeps its prepared statements only up to a bound; statements made from requests
// (one form per set of columns a push changes) go past it, and every one must still run right.
TEST(SqliteConnection, StatementsBeyondTheKeptOnesStillRunRight) {
    std::string error;
    const auto db = server::openDatabase("sqlite::memory:", error);
    ASSERT_TRUE(db) << error;
    ASSERT_TRUE(db->transact(server::TxMode::READ, [](server::DbTx& tx) {
        for (int round = 0; round < 2; ++round)
            for (int64_t n = 0; n < 1200; ++n) {
                const server::DbResult r = tx.exec("SELECT ? + " + std::to_string(n), {int64_t(1)});
                ASSERT_EQ(r.rows.at(0).getInt(0), n + 1) << "round " << round;
            }
    }, error)) << error;
}
