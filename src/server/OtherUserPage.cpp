/*
 * Gathers opponents' bases around an asked level. Four queries each bring up to eight candidates
 * from one source and one side of the level; these are merged, sorted by distance and cut to
 * eight, and only then is the layout text of each survivor fetched. Account numbers and generated
 * ids are told apart by a flag here and by the sign in the answer.
 */
#include "server/OtherUserPage.h"

#include <algorithm>
#include <cstdlib>

#include "server/Account.h"
#include "server/JsonField.h"
#include "server/ResultCode.h"

namespace server {
namespace {

constexpr int64_t kBases = 8;

struct Candidate {
    // An account number or a generated_bases id, as the flag below tells; the same number can
    // occur in both.
    int64_t seq, setLevel;
    bool generated;
};

// The nearest layouts at or above the level and below it, each side read in index order.
constexpr const char* kPlayerSides[] = {
    "SELECT seq, set_level FROM accounts WHERE barred = 0 AND has_layout = 1 AND set_level >= ? AND seq <> ? "
    "ORDER BY set_level, seq LIMIT ?",
    "SELECT seq, set_level FROM accounts WHERE barred = 0 AND has_layout = 1 AND set_level < ? AND seq <> ? "
    "ORDER BY set_level DESC, seq LIMIT ?",
};
constexpr const char* kGeneratedSides[] = {
    "SELECT id, set_level FROM generated_bases WHERE set_level >= ? ORDER BY set_level, id LIMIT ?",
    "SELECT id, set_level FROM generated_bases WHERE set_level < ? ORDER BY set_level DESC, id LIMIT ?",
};

}  // namespace

Answer pageOtherUser(PageContext& ctx) {
    Answer refusal;
    const auto account = authenticate(ctx, refusal);
    if (!account) return refusal;
    const auto level = JsonField::getInt(ctx.request, "LEVEL", INT32_MIN, INT32_MAX);
    if (!level) return makeAnswer(ResultCode::ERROR, "잘못된 요청입니다.");

    // Players' bases and the server's own, nearest level first, a player's before a generated one at the
    // same distance. Barred players, the asker and accounts without a layout never come up.
    std::vector<Candidate> found;
    // Eight from each query suffice: a row among the nearest eight overall is also among the
    // nearest eight of its own query.
    for (const char* sql : kPlayerSides)
        for (const DbRow& row : ctx.tx.exec(sql, {*level, account->seq, kBases}).rows)
            found.push_back({row.getInt(0), row.getInt(1), false});
    for (const char* sql : kGeneratedSides)
        for (const DbRow& row : ctx.tx.exec(sql, {*level, kBases}).rows) found.push_back({row.getInt(0), row.getInt(1), true});
    // For level 10, a player at 12 and a generated base at 8 are both 2 away, and the player comes
    // first. Between two players at 12 and 8 the stable sort keeps query order, so the one at 12
    // leads.
    std::stable_sort(found.begin(), found.end(), [&](const Candidate& x, const Candidate& y) {
        const int64_t dx = std::llabs(x.setLevel - *level), dy = std::llabs(y.setLevel - *level);
        return dx != dy ? dx < dy : x.generated < y.generated;
    });
    if (found.size() > static_cast<size_t>(kBases)) found.resize(kBases);

    nlohmann::ordered_json bases = nlohmann::ordered_json::array();
    for (const Candidate& c : found) {
        const DbResult r = c.generated
                               ? ctx.tx.exec("SELECT name, user_level, setinfo FROM generated_bases WHERE id = ?", {c.seq})
                               : ctx.tx.exec("SELECT COALESCE(a.name, ''), a.user_level, v.value FROM accounts a "
                                             "JOIN save_values v ON v.seq = a.seq AND v.key = 'SETINFO' WHERE a.seq = ?",
                                             {c.seq});
        // A candidate whose second read finds no row, such as an account without a SETINFO value,
        // is left out, so the answer can hold fewer than eight.
        if (r.empty()) continue;
        nlohmann::ordered_json base;
        base["SEQ"] = c.generated ? -c.seq : c.seq;  // no account has a negative number
        base["NAME"] = r.rows[0].getText(0);
        base["USER_LEVEL"] = r.rows[0].getInt(1);
        base["SETINFO"] = r.rows[0].getText(2);
        bases.push_back(std::move(base));
    }
    Answer a = makeAnswer(ResultCode::OK);
    a["USERINFO"] = bases;
    return a;
}

}  // namespace server
