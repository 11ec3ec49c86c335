/*
 * Fills a balance run's server database with rival accounts and gives them daily battle scores.
 * seed writes the accounts, their base layouts and rank counts; playDay finds them again by
 * platform and adds a score row for each. Both take strength from tierOf, one by loop index and
 * the other by row position, and work inside the caller's transaction.
 */
#include "app/BotRivals.h"

#include <random>
#include <string>

#include "server/Database.h"
#include "server/GeneratedBases.h"
#include "server/RankCounts.h"

namespace {

constexpr int64_t kPointsPerIntruder = 50;
constexpr int64_t kIntrudersAtTheTop = 40;  // the strongest rival's fights of a day

// Strengths from the weakest to the strongest, denser at the weak end where most players are.
double tierOf(int i) {
    // With 12 rivals, index 5 gives about 0.21 and index 11 gives 1. A kCount of 1 would make this
    // 0/0.
    const double share = double(i) / double(BotRivals::kCount - 1);
    return share * share;
}

}  // namespace

namespace BotRivals {

int seed(server::DbTx& tx, uint32_t nSeed) {
    // One rival found counts as all made, so raising kCount adds none to an existing database.
    if (tx.exec("SELECT seq FROM accounts WHERE platform = ? LIMIT 1", {kPlatform}).rows.size() > 0) return 0;
    std::mt19937 random(nSeed);
    int made = 0;
    for (int i = 0; i < kCount; ++i) {
        const server::GeneratedBase base = server::GeneratedBases::make(tierOf(i), random);
        const std::string id = "rival-" + std::to_string(i + 1);
        tx.exec(
            "INSERT INTO accounts (platform, user_id, name, created_at, user_level, set_level, has_layout) "
            "VALUES (?, ?, ?, 0, ?, ?, 1)",
            {kPlatform, id, base.mstr_Name + std::to_string(i + 1), base.mn_UserLevel, base.mn_SetLevel});
        const int64_t seq =
            tx.exec("SELECT seq FROM accounts WHERE platform = ? AND user_id = ?", {kPlatform, id})
                .rows.at(0)
                .getInt(0);
        tx.exec("INSERT INTO save_values (seq, key, value) VALUES (?, 'SETINFO', ?)",
                {seq, base.mstr_SetInfo});
        server::RankCounts::moveAccount(tx, seq, true);
        ++made;
    }
    return made;
}

void playDay(server::DbTx& tx, int64_t day) {
    // Row position stands for the strength index, so seq order must match the order seed made them
    // in.
    const server::DbResult rivals =
        tx.exec("SELECT seq FROM accounts WHERE platform = ? ORDER BY seq", {kPlatform});
    for (size_t i = 0; i < rivals.rows.size(); ++i) {
        const int64_t seq = rivals.rows[i].getInt(0);
        if (!tx.exec("SELECT score FROM pvp_scores WHERE day = ? AND seq = ?", {day, seq}).empty()) continue;
        // The day's form: three to five quarters of what its strength brings, fixed by the day and the rival.
        std::mt19937 random(static_cast<uint32_t>(day * 131 + seq));
        const double form = 0.75 + 0.5 * double(random() % 1001) / 1000.0;
        // The weakest, at tier 0, gets 1 intruder and 50 points; the strongest 31 to 51, so 1550
        // to 2550 points.
        const int64_t intruders =
            1 + static_cast<int64_t>(tierOf(static_cast<int>(i)) * kIntrudersAtTheTop * form);
        const int64_t score = intruders * kPointsPerIntruder;
        tx.exec("INSERT INTO pvp_scores (day, seq, score) VALUES (?, ?, ?)", {day, seq, score});
        // No old score to pass: the check above skipped rivals with a row for this day.
        server::RankCounts::move(tx, seq, server::RankCounts::battleMeasure(day), std::nullopt, score);
    }
}

}  // namespace BotRivals
