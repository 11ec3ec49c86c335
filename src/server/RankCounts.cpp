/*
 * Maintains bucketed player counts as signed changes and answers ranks from them. Value changes
 * pass through move, which moveAccount also uses to take a player out or put one back, while
 * rebuild recounts everything from the source tables. A rank adds the buckets above the asker's to
 * an exact count inside that bucket, so bucketOf and bucketEnd must agree on every boundary.
 * Stored rows hold bucket numbers, so a change to the bucket formula needs a rebuild.
 */
#include "server/RankCounts.h"

#include <array>
#include <bit>
#include <map>

namespace server {
namespace {

// Must stay 2 to the power 10, and the buckets per octave 2 to the power 6: the 10 and 6 in the
// formulas below are these exponents.
constexpr int64_t kExact = 1024;
constexpr int kBucketsPerOctave = 64;

constexpr std::array<std::pair<const char*, const char*>, 4> kMeasures = {{
    {"ARTEFACT", "user_artefact"}, {"COMPOSE", "user_compose"}, {"KILL", "user_kill"}, {"LEVEL", "user_level"},
}};

// Bucket numbers rise with the value and have no gap between octaves: 2047 falls in 1087 and 2048
// in 1088. For 3000 the octave is 11 and the step 32, so 3000 / 32 = 93 gives 1024 + 64 + 29 =
// 1117, shared by 2976 to 3007.
int64_t bucketOf(int64_t v) {
    if (v < kExact) return v;
    const int octave = 63 - std::countl_zero(static_cast<uint64_t>(v));  // at least 10
    const int64_t step = int64_t(1) << (octave - 6);
    return kExact + (octave - 10) * kBucketsPerOctave + (v / step - kBucketsPerOctave);
}

// The first value of the bucket after v's.
int64_t bucketEnd(int64_t v) {
    if (v < kExact) return v + 1;
    const int octave = 63 - std::countl_zero(static_cast<uint64_t>(v));
    const int64_t step = int64_t(1) << (octave - 6);
    return (v / step + 1) * step;
}

int64_t shardOf(int64_t seq) { return seq % RankCounts::kShards; }

// The change is inserted as it is when the row does not exist, so a single shard may go negative,
// for instance when a player counted in shard 0 by a rebuild leaves through shard 3. Only the sum
// over the shards is a number of players.
void add(DbTx& tx, int64_t seq, const std::string& measure, int64_t value, int64_t delta) {
    tx.send("INSERT INTO rank_counts (measure, bucket, shard, players) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (measure, bucket, shard) DO UPDATE SET players = rank_counts.players + excluded.players",
            {measure, bucketOf(value), shardOf(seq), delta});
}

}  // namespace

// Null for any other name, battle measures included. Callers splice the result into SQL, so it
// must come from this fixed table and not from a request.
const char* RankCounts::columnOf(const std::string& measure) {
    for (const auto& [name, column] : kMeasures)
        if (measure == name) return column;
    return nullptr;
}

void RankCounts::move(DbTx& tx, int64_t seq, const std::string& measure, std::optional<int64_t> from, std::optional<int64_t> to) {
    if (!from || !to) {
        if (from) add(tx, seq, measure, *from, -1);
        if (to) add(tx, seq, measure, *to, 1);
        return;
    }
    // Nothing to count when the bucket stays the same, as from 3000 to 3005. The return is also
    // needed by the statement below: PostgreSQL refuses an upsert that touches one row twice.
    if (bucketOf(*from) == bucketOf(*to)) return;
    // One statement for both buckets, the lower first: every transaction locks the count rows in
    // one order, so none wait on each other in a ring.
    const bool down = bucketOf(*to) < bucketOf(*from);
    // Going from 3000 down to 1000, bucket 1000 comes first with +1 and bucket 1117 second with
    // -1.
    const int64_t first = down ? *to : *from, second = down ? *from : *to, shard = shardOf(seq);
    tx.send("INSERT INTO rank_counts (measure, bucket, shard, players) VALUES (?, ?, ?, ?), (?, ?, ?, ?) "
            "ON CONFLICT (measure, bucket, shard) DO UPDATE SET players = rank_counts.players + excluded.players",
            {measure, bucketOf(first), shard, int64_t(down ? 1 : -1), measure, bucketOf(second), shard, int64_t(down ? -1 : 1)});
}

// Call once per change of the barred state: each call shifts the counts again without checking
// that state. An account that does not exist makes at(0) throw.
void RankCounts::moveAccount(DbTx& tx, int64_t seq, bool joins) {
    const DbRow row = tx.exec("SELECT user_artefact, user_compose, user_kill, user_level FROM accounts WHERE seq = ?", {seq}).rows.at(0);
    // Column i of the SELECT above belongs to measure i, so both lists must keep the same order.
    for (size_t i = 0; i < kMeasures.size(); ++i) {
        const int64_t v = row.getInt(i);
        move(tx, seq, kMeasures[i].first, joins ? std::nullopt : std::optional(v), joins ? std::optional(v) : std::nullopt);
    }
    // Its battle scores too: a barred player is out of each day's count as it is out of the day's list.
    for (const DbRow& s : tx.exec("SELECT day, score FROM pvp_scores WHERE seq = ?", {seq}).rows) {
        const int64_t v = s.getInt(1);
        move(tx, seq, battleMeasure(s.getInt(0)), joins ? std::nullopt : std::optional(v), joins ? std::optional(v) : std::nullopt);
    }
}

int64_t RankCounts::total(DbTx& tx, const std::string& measure) {
    return tx.exec("SELECT COALESCE(SUM(players), 0) FROM rank_counts WHERE measure = ?", {measure}).rows[0].getInt(0);
}

void RankCounts::rebuild(DbTx& tx) {
    tx.exec("DELETE FROM rank_counts");
    // A fresh count lies whole in the first shard; the moves that follow spread over the others.
    auto fill = [&](const std::string& measure, const DbResult& groups) {
        // Different values can share a bucket and are summed before inserting: two players at 3000
        // and one at 3005 make a single row of 3 for bucket 1117.
        std::map<int64_t, int64_t> buckets;
        for (const DbRow& g : groups.rows) buckets[bucketOf(g.getInt(0))] += g.getInt(1);
        for (const auto& [bucket, players] : buckets)
            tx.exec("INSERT INTO rank_counts (measure, bucket, shard, players) VALUES (?, ?, 0, ?)", {measure, bucket, players});
    };
    for (const auto& [measure, column] : kMeasures)
        fill(measure, tx.exec(std::string("SELECT ") + column + ", COUNT(*) FROM accounts WHERE barred = 0 GROUP BY " + column));
    for (const DbRow& day : tx.exec("SELECT DISTINCT day FROM pvp_scores").rows)
        fill(battleMeasure(day.getInt(0)), tx.exec("SELECT p.score, COUNT(*) FROM pvp_scores p JOIN accounts a ON a.seq = p.seq "
                                                   "WHERE p.day = ? AND a.barred = 0 GROUP BY p.score", {day.getInt(0)}));
}

// For 3000 this sums the buckets past 1117, then counts the players holding 3001 to 3007 in the
// source table.
int64_t RankCounts::above(DbTx& tx, const std::string& measure, int64_t value) {
    int64_t n = tx.exec("SELECT COALESCE(SUM(players), 0) FROM rank_counts WHERE measure = ? AND bucket > ?", {measure, bucketOf(value)})
                    .rows[0].getInt(0);
    // Below 1024 a bucket holds a single value, so nobody in it can be greater.
    if (value < kExact) return n;
    // Within the asker's own bucket, count the greater values one by one.
    const int64_t end = bucketEnd(value);
    if (const char* column = columnOf(measure)) {
        const std::string c(column);
        return n + tx.exec("SELECT COUNT(*) FROM accounts WHERE barred = 0 AND " + c + " > ? AND " + c + " < ?", {value, end})
                       .rows[0].getInt(0);
    }
    // Any measure without a column is taken as one built by battleMeasure, with the day after the
    // slash.
    const int64_t day = std::stoll(measure.substr(measure.find('/') + 1));
    return n + tx.exec("SELECT COUNT(*) FROM pvp_scores p WHERE p.day = ? AND p.score > ? AND p.score < ? "
                       "AND (SELECT a.barred FROM accounts a WHERE a.seq = p.seq) = 0", {day, value, end}).rows[0].getInt(0);
}

}  // namespace server
