#include "server/RankingPage.h"

#include "server/Account.h"
#include "server/JsonField.h"
#include "server/RankCounts.h"
#include "server/ResultCode.h"

namespace server {
namespace {

constexpr int kTop = 50;

// The accounts column of each stored measure; the battle mode ranks the day's scores instead.
const char* measureColumn(const std::string& type) { return RankCounts::columnOf(type); }

// Rows arrive best first; equal scores share the rank of the first of them.
nlohmann::ordered_json rankRows(const DbResult& r) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    int64_t rank = 0, previous = 0;
    for (size_t i = 0; i < r.rows.size(); ++i) {
        const int64_t score = r.rows[i].getInt(2);
        if (i == 0 || score != previous) rank = static_cast<int64_t>(i);
        previous = score;
        rows.push_back(nlohmann::ordered_json::array({rank, r.rows[i].getInt(0), r.rows[i].getText(1), score}));
    }
    return rows;
}

}  // namespace

nlohmann::ordered_json battleTop(DbTx& tx, int64_t day, int limit) {
    // The day's scores are read in index order and each row's account looked up by its key, however
    // stale the planner's statistics: from before the day began they call the day nearly empty, and
    // the planner would rather join or sort every score of the day (a hundred times slower when it is
    // full). Scalar lookups cannot become a join, and with sorting off it walks the index.
    const bool pg = tx.dialect() == DbDialect::POSTGRESQL;
    if (pg) tx.exec("SET LOCAL enable_sort = off");
    nlohmann::ordered_json rows = rankRows(tx.exec("SELECT p.seq, COALESCE((SELECT a.name FROM accounts a WHERE a.seq = p.seq), ''), p.score "
                            "FROM pvp_scores p WHERE p.day = ? AND (SELECT a.barred FROM accounts a WHERE a.seq = p.seq) = 0 "
                            "ORDER BY p.score DESC, p.seq LIMIT ?",
                            {day, static_cast<int64_t>(limit)}));
    if (pg) tx.exec("SET LOCAL enable_sort = on");
    return rows;
}

Answer pageRanking(PageContext& ctx) {
    const auto type = JsonField::getString(ctx.request, "RANKTYPE", 16);
    const auto seq = JsonField::getInt(ctx.request, "SEQ", 0, INT64_MAX);
    if (!type || !seq || (!measureColumn(*type) && *type != "BATTLE")) return makeAnswer(ResultCode::BARRED, "잘못된 요청입니다.");
    const auto account = Account::bySeq(ctx.tx, *seq);
    if (!account) return makeAnswer(ResultCode::BARRED, "계정을 찾을 수 없습니다.");
    if (account->barred) return makeAnswer(ResultCode::BARRED, "접속이 제한 된 유저입니다.");

    // The player's own figure is the stored one: a figure the request carries changes nothing.
    nlohmann::ordered_json rows;
    int64_t mine = 0, above = 0;
    if (const char* column = measureColumn(*type)) {
        const std::string c(column);
        rows = rankRows(ctx.tx.exec("SELECT seq, COALESCE(name, ''), " + c + " FROM accounts WHERE barred = 0 ORDER BY " + c +
                                    " DESC, seq LIMIT ?", {static_cast<int64_t>(kTop)}));
        mine = ctx.tx.exec("SELECT " + c + " FROM accounts WHERE seq = ?", {*seq}).rows[0].getInt(0);
        above = RankCounts::above(ctx.tx, *type, mine);
    } else {
        const int64_t today = ctx.clock.today();
        rows = battleTop(ctx.tx, today, kTop);
        const DbResult own = ctx.tx.exec("SELECT score FROM pvp_scores WHERE day = ? AND seq = ?", {today, *seq});
        if (!own.empty()) mine = own.rows[0].getInt(0);
        above = RankCounts::above(ctx.tx, RankCounts::battleMeasure(today), mine);
    }
    Answer a = makeAnswer(ResultCode::OK);
    a["RANKTYPE"] = *type;
    a["RANKDATA"] = rows;
    a["MYRANK"] = above;
    a["MYVALUE"] = mine;
    return a;
}

}  // namespace server
