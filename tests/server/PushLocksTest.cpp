/*
 * Checks that two players' writes do not block each other in PostgreSQL. A background thread runs
 * a page for player 1 and pauses with its transaction open, while the main thread runs the same
 * page for player 2 and commits. Two promises fix that order, and the test repeats for each page
 * in the list at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string>

#include "PgCluster.h"
#include "server/BattlePages.h"
#include "server/Database.h"
#include "server/RankCounts.h"
#include "server/SavePage.h"
#include "server/Schema.h"

namespace {

struct PageCase {
    const char* name;
    std::function<server::PageBody(const nlohmann::json& request)> page;
};

// GoogleTest finds this function by its name and prints the case's name instead of its raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class PushLocks : public testing::TestWithParam<PageCase> {};

}  // namespace

// Writers of different players share no row: while one player's push is held open inside its
// transaction, another player's same push commits without waiting on any lock of the first. Both
// players start alike, so they move the same rank counts.
TEST_P(PushLocks, AnotherPlayersPushCommitsWhileOneIsHeldOpen) {
    REQUIRE_PG_CLUSTER();
    std::string error;
    const std::unique_ptr<server::Database> db = server::openDatabase(PgCluster::shared().createDatabase(), error);
    ASSERT_TRUE(db) << error;
    ASSERT_TRUE(server::migrateSchema(*db, error)) << error;
    const server::ServerClock clock;
    const server::GameTables tables;
    ASSERT_TRUE(db->transact(server::TxMode::WRITE, [&](server::DbTx& tx) {
        // Both accounts get a battle opened today, matching the PVPTODAY sent below, so the finish
        // page has one to close for either player.
        for (int64_t seq : {1, 2})
            tx.exec("INSERT INTO accounts (seq, platform, user_id, name, login_key, created_at, pvp_open_day, pvp_open_at) "
                    "VALUES (?, 'PC', ?, ?, 1, 0, ?, ?)",
                    {seq, "u" + std::to_string(seq), "n" + std::to_string(seq), clock.today(), clock.now()});
        // Runs after the inserts in the same transaction, so the counts include both new accounts.
        server::RankCounts::rebuild(tx);
    }, error)) << error;

    auto run = [&](int64_t seq, server::DbTx& tx) {
        const nlohmann::json request = {{"SEQ", seq}, {"LOGINKEY", 1}, {"PVPTODAY", clock.today()}, {"PVPSCORE", 1},
                                        {"PUSHDATA", {{"USER_LEVEL", 1}, {"USER_KILL", 5000}, {"SAVECNT", 1}}}};
        server::PageContext ctx{request, tx, clock, "127.0.0.1", tables};
        return GetParam().page(request)(ctx).value("RESULT", -1);
    };
    // held reports that the first page has done its writes, and release lets that transaction end.
    std::promise<void> held, release;
    std::shared_future<void> released = release.get_future().share();
    auto first = std::async(std::launch::async, [&] {
        std::string why;
        int result = -1;
        const bool ok = db->transact(server::TxMode::WRITE, [&](server::DbTx& tx) {
            result = run(1, tx);
            held.set_value();
            released.wait();
        }, why);
        return ok && result == 0;
    });
    // Without this wait the second push could run before the first holds any locks, and the test
    // would prove nothing.
    held.get_future().wait();
    std::string why;
    int result = -1;
    const bool committed = db->transact(server::TxMode::WRITE, [&](server::DbTx& tx) {
        // A wait on the held transaction ends in an error here rather than in a hung test.
        tx.exec("SET LOCAL lock_timeout = '5s'");
        result = run(2, tx);
    }, why);
    // Comes after the second transaction has ended, so its commit cannot have depended on the
    // first one finishing. It also precedes the checks, since first.get() would otherwise wait
    // forever.
    release.set_value();
    EXPECT_TRUE(committed) << why;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(first.get());
}

// The save push builds its body from the request, while the battle finish uses one fixed function,
// so its lambda ignores the request.
INSTANTIATE_TEST_SUITE_P(
    Pages, PushLocks,
    testing::Values(PageCase{"SavePush", [](const nlohmann::json& request) { return server::prepareExecuteData(request); }},
                    PageCase{"BattleFinish", [](const nlohmann::json&) -> server::PageBody { return server::pagePvpFinish; }}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });
