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
    int64_t seq, setLevel;
};

}  // namespace

Answer pageOtherUser(PageContext& ctx) {
    Answer refusal;
    const auto account = authenticate(ctx, refusal);
    if (!account) return refusal;
    const auto level = JsonField::getInt(ctx.request, "LEVEL", INT32_MIN, INT32_MAX);
    if (!level) return makeAnswer(ResultCode::ERROR, "잘못된 요청입니다.");

    // The nearest bases above and below, each side read in index order; barred players, the asker
    // and accounts without a layout never come up.
    std::vector<Candidate> found;
    const char* sides[] = {
        "SELECT seq, set_level FROM accounts WHERE barred = 0 AND has_layout = 1 AND set_level >= ? AND seq <> ? "
        "ORDER BY set_level, seq LIMIT ?",
        "SELECT seq, set_level FROM accounts WHERE barred = 0 AND has_layout = 1 AND set_level < ? AND seq <> ? "
        "ORDER BY set_level DESC, seq LIMIT ?",
    };
    for (const char* sql : sides)
        for (const DbRow& row : ctx.tx.exec(sql, {*level, account->seq, kBases}).rows) found.push_back({row.getInt(0), row.getInt(1)});
    std::stable_sort(found.begin(), found.end(), [&](const Candidate& x, const Candidate& y) {
        return std::llabs(x.setLevel - *level) < std::llabs(y.setLevel - *level);
    });
    if (found.size() > static_cast<size_t>(kBases)) found.resize(kBases);

    nlohmann::ordered_json bases = nlohmann::ordered_json::array();
    for (const Candidate& c : found) {
        const DbResult r = ctx.tx.exec("SELECT COALESCE(a.name, ''), a.user_level, v.value FROM accounts a "
                                       "JOIN save_values v ON v.seq = a.seq AND v.key = 'SETINFO' WHERE a.seq = ?", {c.seq});
        if (r.empty()) continue;
        nlohmann::ordered_json base;
        base["SEQ"] = c.seq;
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
