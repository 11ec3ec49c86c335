#include "server/BattlePages.h"

#include <algorithm>

#include "server/Account.h"
#include "server/JsonField.h"
#include "server/RankCounts.h"
#include "server/RankingPage.h"
#include "server/RequestIds.h"
#include "server/ResultCode.h"
#include "server/Settings.h"

namespace server {
namespace {

// What a fight can change: a destroyed intruder gives 50 points, the player's own base costs 20.
constexpr int64_t kPointsPerIntruder = 50;
constexpr int64_t kPointsPerDefeat = 20;

// One player's place in one day's battle. The zeros matter: a player without a row for the day
// keeps score 0, which start then uses as the fight's base score.
struct DayStanding {
    int64_t score = 0, rank = 0, players = 0;
};

DayStanding standing(DbTx& tx, int64_t seq, int64_t day) {
    DayStanding s;
    const DbResult own = tx.exec("SELECT score FROM pvp_scores WHERE day = ? AND seq = ?", {day, seq});
    s.players = RankCounts::total(tx, RankCounts::battleMeasure(day));
    if (own.empty()) {
        s.rank = s.players;  // not ranked yet: behind everyone who is
        return s;
    }
    s.score = own.rows[0].getInt(0);
    s.rank = RankCounts::above(tx, RankCounts::battleMeasure(day), s.score);
    return s;
}

// A new day refills the entries; the refill is stored so the day's count then only goes down.
int64_t refillEntries(PageContext& ctx, const Account& a) {
    const int64_t today = ctx.clock.today();
    // The test is >= so that a clock stepping back a day does not hand out a second refill. The
    // Account passed in is not updated, so callers must use the returned count and not
    // a.pvp_coupon.
    if (a.pvp_coupon_day >= today) return a.pvp_coupon;
    const int64_t entries = Settings::getInt(ctx.tx, Settings::PVP_ENTRIES);
    ctx.tx.exec("UPDATE accounts SET pvp_coupon = ?, pvp_coupon_day = ? WHERE seq = ?", {entries, today, a.seq});
    return entries;
}

// Fixes the ranks of a finished day once; later calls find it frozen and change nothing. Players
// barred by then are out of it, as they are out of the day's list.
void freezeSeason(DbTx& tx, int64_t day) {
    const DbResult made = tx.exec("INSERT INTO pvp_seasons (day, user_count) SELECT ?, COUNT(*) FROM pvp_scores p WHERE p.day = ? "
                                  "AND (SELECT a.barred FROM accounts a WHERE a.seq = p.seq) = 0 "
                                  "ON CONFLICT (day) DO NOTHING", {day, day});
    if (made.changes == 0) return;
    tx.exec("INSERT INTO pvp_results (day, seq, score, rank) "
            "SELECT day, seq, score, RANK() OVER (ORDER BY score DESC) - 1 FROM pvp_scores p WHERE p.day = ? "
            "AND (SELECT a.barred FROM accounts a WHERE a.seq = p.seq) = 0", {day});
}

}  // namespace

Answer pagePvpReady(PageContext& ctx) {
    Answer refusal;
    const auto account = authenticate(ctx, refusal);
    if (!account) return refusal;
    const int64_t entries = refillEntries(ctx, *account);
    const DayStanding s = standing(ctx.tx, account->seq, ctx.clock.today());
    Answer a = makeAnswer(ResultCode::OK);
    a["PVPCOUPON"] = entries;
    a["PVPSCORE"] = s.score;
    a["PVPMYRANK"] = s.rank;
    a["PVPUSERCOUNT"] = s.players;
    return a;
}

Answer pagePvpStart(PageContext& ctx) {
    Answer refusal;
    const auto account = authenticate(ctx, refusal);
    if (!account) return refusal;
    if (auto kept = RequestIds::seen(ctx, account->seq)) return *kept;
    const int64_t today = ctx.clock.today();
    const int64_t entries = refillEntries(ctx, *account);
    if (entries <= 0) return makeAnswer(ResultCode::REFUSED_SHOWN, "오늘의 대결 모드 입장 횟수를 모두 사용했습니다.");
    const int64_t score = standing(ctx.tx, account->seq, today).score;
    // A fight left open by a lost connection is simply replaced: its entry is spent.
    ctx.tx.exec("UPDATE accounts SET pvp_coupon = ?, pvp_open_day = ?, pvp_open_score = ?, pvp_open_at = ? WHERE seq = ?",
                {entries - 1, today, score, ctx.clock.now(), account->seq});
    Answer a = makeAnswer(ResultCode::OK);
    a["PVPTODAY"] = today;
    a["PVPCOUPON"] = entries - 1;
    a["PVPSCORE"] = score;
    return a;
}

Answer pagePvpFinish(PageContext& ctx) {
    Answer refusal;
    const auto account = authenticate(ctx, refusal);
    if (!account) return refusal;
    if (auto kept = RequestIds::seen(ctx, account->seq)) return *kept;
    const auto day = JsonField::getInt(ctx.request, "PVPTODAY", 0, INT32_MAX);
    const auto score = JsonField::getInt(ctx.request, "PVPSCORE", 0, INT32_MAX);
    if (!day || !score) return makeAnswer(ResultCode::ERROR, "잘못된 요청입니다.");
    const int64_t today = ctx.clock.today();
    if (account->pvp_open_day == 0 || account->pvp_open_day != *day)
        return makeAnswer(ResultCode::REFUSED_SHOWN, "시작하지 않은 대결입니다.");
    // Whatever follows, this start has had its one finish.
    ctx.tx.exec("UPDATE accounts SET pvp_open_day = 0 WHERE seq = ?", {account->seq});
    if (*day != today) return makeAnswer(ResultCode::REFUSED_SHOWN, "대결 모드의 하루가 끝나 점수를 기록하지 못했습니다.");

    // The score can fall by one defeat and rise by what the fight's length and the cap allow.
    const int64_t start = account->pvp_open_score;
    const int64_t seconds = std::max<int64_t>(0, ctx.clock.now() - account->pvp_open_at);
    const int64_t maxGain = std::min(Settings::getInt(ctx.tx, Settings::PVP_MAX_GAIN), kPointsPerIntruder * (seconds + 1));
    if (*score < std::max<int64_t>(0, start - kPointsPerDefeat) || *score > start + maxGain)
        return makeAnswer(ResultCode::REFUSED_SHOWN, "대결 점수를 확인할 수 없습니다.");

    const DbResult before = ctx.tx.exec("SELECT score FROM pvp_scores WHERE day = ? AND seq = ?", {today, account->seq});
    RankCounts::move(ctx.tx, account->seq, RankCounts::battleMeasure(today), before.empty() ? std::nullopt : std::optional(before.rows[0].getInt(0)), *score);
    ctx.tx.exec("INSERT INTO pvp_scores (day, seq, score) VALUES (?, ?, ?) "
                "ON CONFLICT (day, seq) DO UPDATE SET score = excluded.score",
                {today, account->seq, *score});
    Answer a = makeAnswer(ResultCode::OK);
    a["RANKDATA"] = battleTop(ctx.tx, today, 50);
    return a;
}

Answer pagePvpReward(PageContext& ctx) {
    Answer refusal;
    const auto account = authenticate(ctx, refusal);
    if (!account) return refusal;
    if (auto kept = RequestIds::seen(ctx, account->seq)) return *kept;
    const int64_t today = ctx.clock.today();
    Answer a = makeAnswer(ResultCode::OK);
    const DbResult last = ctx.tx.exec("SELECT day FROM pvp_scores WHERE seq = ? AND day < ? ORDER BY day DESC LIMIT 1",
                                      {account->seq, today});
    const int64_t season = last.empty() ? 0 : last.rows[0].getInt(0);
    if (!last.empty()) freezeSeason(ctx.tx, season);
    // No ranked day: none fought, or the player was barred when the day was frozen.
    const DbResult ranked = last.empty() ? DbResult{} : ctx.tx.exec("SELECT score, rank FROM pvp_results WHERE day = ? AND seq = ?", {season, account->seq});
    if (ranked.empty()) {
        a["PVPSCOREOLD"] = 0;
        a["PVPUSERCOUNTOLD"] = 0;
        a["PVPRANKOLD"] = 0;
        a["PVPREWARD"] = 0;
        return a;
    }
    int64_t state = account->pvp_reward_state;
    if (account->pvp_reward_day != season) {
        state = 1;
        ctx.tx.exec("UPDATE accounts SET pvp_reward_day = ?, pvp_reward_state = 1 WHERE seq = ?", {season, account->seq});
    }
    const DbRow& result = ranked.rows[0];
    a["PVPSCOREOLD"] = result.getInt(0);
    a["PVPUSERCOUNTOLD"] = ctx.tx.exec("SELECT user_count FROM pvp_seasons WHERE day = ?", {season}).rows.at(0).getInt(0);
    a["PVPRANKOLD"] = result.getInt(1);
    a["PVPREWARD"] = state;
    return a;
}

}  // namespace server
