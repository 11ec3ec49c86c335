/*
 * Checks incrementally kept rank counts against plain COUNT queries over the same tables. One
 * write transaction creates the players, then runs two batches of 200 random changes with a
 * rebuild between them, comparing after each stage. The counts and the tables are separate state,
 * so every change reports the old and new figure to RankCounts beside the statement that stores
 * it. The second batch shows that rebuilt counts can still be moved on from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "PgCluster.h"
#include "server/Database.h"
#include "server/RankCounts.h"
#include "server/Schema.h"

namespace {

class RankCountsExact : public testing::TestWithParam<std::string> {};

}  // namespace

// Players spread over every shard move their figures up and down, leave and rejoin, and the counts
// are rebuilt midway: every rank and total stays the one a count over the accounts gives.
TEST_P(RankCountsExact, RanksMatchACountOverThePlayersAfterAnyMoves) {
    std::string url = "sqlite::memory:";
    if (GetParam() == "postgresql") {
        REQUIRE_PG_CLUSTER();
        url = PgCluster::shared().createDatabase();
    }
    std::string error;
    const std::unique_ptr<server::Database> db = server::openDatabase(url, error);
    ASSERT_TRUE(db) << error;
    ASSERT_TRUE(server::migrateSchema(*db, error)) << error;
    constexpr int64_t kPlayers = 3 * server::RankCounts::kShards + 5, kDay = 20000;
    const std::string battle = server::RankCounts::battleMeasure(kDay);
    // The fixed seed repeats the same changes in every run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    // Small values are counted one by one, large ones in buckets: both kinds, near each other.
    auto figure = [&] { return random() % 2 ? int64_t(random() % 12) : int64_t(5000 + random() % 300); };
    auto step = [&](server::DbTx& tx) {
        for (int i = 0; i < 200; ++i) {
            const int64_t seq = 1 + int64_t(random() % kPlayers);
            // move needs the figure being left, so the row is read before anything changes it.
            const server::DbRow was = tx.exec("SELECT user_kill, user_level, barred FROM accounts WHERE seq = ?", {seq}).rows.at(0);
            const bool barred = was.getInt(2) != 0;
            switch (random() % 4) {
            case 0: {
                // The counts leave barred players out, as the queries in check do; moving such a
                // figure would touch a count the player is not in. The break spends the turn
                // without a change.
                if (barred) break;
                const int64_t kill = figure();
                server::RankCounts::move(tx, seq, "KILL", was.getInt(0), kill);
                tx.exec("UPDATE accounts SET user_kill = ? WHERE seq = ?", {kill, seq});
                break;
            }
            case 1: {
                if (barred) break;
                const int64_t level = figure();
                server::RankCounts::move(tx, seq, "LEVEL", was.getInt(1), level);
                tx.exec("UPDATE accounts SET user_level = ? WHERE seq = ?", {level, seq});
                break;
            }
            case 2: {
                if (barred) break;  // a barred player is refused on every page: no fight to score
                const int64_t score = figure();
                const server::DbResult before = tx.exec("SELECT score FROM pvp_scores WHERE day = ? AND seq = ?", {kDay, seq});
                // No row for the day means nothing to take away, which differs from an old score
                // of 0. A first score of 7 moves from nullopt to 7 and adds a player to the total;
                // a later 5100 moves from 7 and leaves the total alone.
                server::RankCounts::move(tx, seq, battle, before.empty() ? std::nullopt : std::optional(before.rows[0].getInt(0)), score);
                tx.exec("INSERT INTO pvp_scores (day, seq, score) VALUES (?, ?, ?) ON CONFLICT (day, seq) DO UPDATE SET score = excluded.score",
                        {kDay, seq, score});
                break;
            }
            default:
                // The flag says whether the player joins the counts: a barred one (true) is about
                // to be let back in, an unbarred one (false) taken out.
                server::RankCounts::moveAccount(tx, seq, barred);
                tx.exec("UPDATE accounts SET barred = ? WHERE seq = ?", {int64_t(!barred), seq});
            }
        }
    };
    auto check = [&](server::DbTx& tx) {
        // The threshold is the one parameter these queries take, so the battle query spells out
        // its day, which must equal kDay.
        const std::pair<std::string, std::string> measures[] = {
            {"KILL", "SELECT COUNT(*) FROM accounts WHERE barred = 0 AND user_kill > ?"},
            {"LEVEL", "SELECT COUNT(*) FROM accounts WHERE barred = 0 AND user_level > ?"},
            {battle, "SELECT COUNT(*) FROM pvp_scores p JOIN accounts a ON a.seq = p.seq "
                     "WHERE a.barred = 0 AND p.day = 20000 AND p.score > ?"}};
        for (const auto& [measure, count] : measures) {
            SCOPED_TRACE(measure);
            // figure yields nothing negative, so "more than -1" matches every counted player.
            EXPECT_EQ(server::RankCounts::total(tx, measure), tx.exec(count, {int64_t(-1)}).rows[0].getInt(0));
            // 11 and 5299 are the largest small and large values figure can give, so they test the
            // edges of both ranges; the others fall at or inside them.
            for (int64_t v : {0, 3, 11, 5000, 5100, 5150, 5299})
                EXPECT_EQ(server::RankCounts::above(tx, measure, v), tx.exec(count, {v}).rows[0].getInt(0)) << "above " << v;
        }
    };
    ASSERT_TRUE(db->transact(server::TxMode::WRITE, [&](server::DbTx& tx) {
        for (int64_t seq = 1; seq <= kPlayers; ++seq) {
            tx.exec("INSERT INTO accounts (seq, platform, user_id, created_at) VALUES (?, 'PC', ?, 0)", {seq, "u" + std::to_string(seq)});
            // The INSERT goes past the counts, so each new account has to be entered into them
            // here, before step moves its figures.
            server::RankCounts::moveAccount(tx, seq, true);
        }
        step(tx);
        check(tx);
        server::RankCounts::rebuild(tx);
        check(tx);
        step(tx);
        check(tx);
    }, error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Backends, RankCountsExact, testing::Values("sqlite", "postgresql"));
