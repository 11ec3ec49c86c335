#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/Database.h"

namespace server {

// Counts of ranked players by value, so that a player's rank is a short sum rather than a count over
// every account. Values below 1024 (levels, merges, artefacts) are counted one by one; larger ones
// (kills, battle scores) in 64 buckets per power of two, and the asker's own bucket is counted
// exactly from the index. Each count is kept in shards chosen by account, so that writers moving
// different players' values through one bucket do not queue on one row; an answer sums the shards.
class RankCounts {
public:
    // The measures over the accounts table, with their column.
    static const char* columnOf(const std::string& measure);
    // The battle mode's measure for one day.
    static std::string battleMeasure(int64_t day) { return "BATTLE/" + std::to_string(day); }

    // How many shards each count is split into.
    static constexpr int64_t kShards = 16;

    // Player `seq`'s value of `measure` moves from `from` to `to` (null: not ranked there).
    static void move(DbTx& tx, int64_t seq, const std::string& measure, std::optional<int64_t> from, std::optional<int64_t> to);
    // A player leaves (barred) or rejoins every account measure.
    static void moveAccount(DbTx& tx, int64_t seq, bool joins);

    // How many players rank above `value`: those with a greater value.
    static int64_t above(DbTx& tx, const std::string& measure, int64_t value);
    // How many players the measure ranks.
    static int64_t total(DbTx& tx, const std::string& measure);

    // Counts every measure afresh from the accounts and the battle scores.
    static void rebuild(DbTx& tx);
};

}  // namespace server
