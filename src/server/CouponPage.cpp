#include "server/CouponPage.h"

#include <algorithm>
#include <cctype>

#include "server/Account.h"
#include "server/JsonField.h"
#include "server/RateLimit.h"
#include "server/RequestIds.h"
#include "server/ResultCode.h"
#include "server/Settings.h"

namespace server {
namespace {

// The coupon service's own codes, told apart by the message each carries.
constexpr int kUnknown = 1, kExpired = 2, kUsed = 3, kExhausted = 4, kTooMany = 5;

}  // namespace

bool isCouponCode(const std::string& code) {
    return !code.empty() && code.size() <= 16 &&
           std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

Answer pageCoupon(PageContext& ctx) {
    const auto seq = JsonField::getInt(ctx.request, "USERSEQ", 1, INT64_MAX);
    const auto game = JsonField::getString(ctx.request, "GAMENAME", 64);
    const auto user = JsonField::getString(ctx.request, "USERNAME", 64);
    const auto code = JsonField::getString(ctx.request, "CODE", 64);
    if (!seq || !game || !user || !code) return makeAnswer(ResultCode::ERROR, "잘못된 요청입니다.");

    // The account number and base name are public in the rankings: only the session's login key
    // shows the request is the player's own. Attempts are counted per account and per address.
    const auto key = JsonField::getInt(ctx.request, "LOGINKEY", 1, INT64_MAX);
    const auto account = Account::bySeq(ctx.tx, *seq);
    if (!account || !account->name || *account->name != *user) return makeAnswer(ResultCode::NOT_LOGGED_IN, "계정 정보가 올바르지 않습니다.");
    if (account->barred) return makeAnswer(ResultCode::BARRED, "접속이 제한 된 유저입니다.");
    if (!key || *key != account->login_key) return makeAnswer(ResultCode::NOT_LOGGED_IN, "계정 정보가 올바르지 않습니다.");
    if (auto kept = RequestIds::seen(ctx, account->seq)) return *kept;
    const int64_t now = ctx.clock.now();
    if (!rateLimitHit(ctx.tx, "coupon:seq:" + std::to_string(*seq), now, Settings::getInt(ctx.tx, Settings::COUPON_RATE)) ||
        !rateLimitHit(ctx.tx, "coupon:addr:" + ctx.client, now, Settings::getInt(ctx.tx, Settings::COUPON_ADDRESS_RATE)))
        return makeAnswer(kTooMany, "잠시 후 다시 시도해 주세요.");

    if (*game != Settings::get(ctx.tx, Settings::COUPON_GAME) || !isCouponCode(*code))
        return makeAnswer(kUnknown, "존재하지 않는 쿠폰입니다.");
    std::string upper = *code;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const DbResult found = ctx.tx.exec("SELECT reward, expires_at, max_uses, uses FROM coupons WHERE code = ?", {upper});
    if (found.empty()) return makeAnswer(kUnknown, "존재하지 않는 쿠폰입니다.");
    const DbRow& c = found.rows[0];
    if (c.getInt(1) != 0 && now >= c.getInt(1)) return makeAnswer(kExpired, "사용 기간이 지난 쿠폰입니다.");
    if (!ctx.tx.exec("SELECT 1 FROM coupon_uses WHERE code = ? AND seq = ?", {upper, *seq}).empty())
        return makeAnswer(kUsed, "이미 사용한 쿠폰입니다.");
    // The cap is checked by the statement that counts the use, so concurrent redeemers never pass it.
    if (ctx.tx.exec("UPDATE coupons SET uses = uses + 1 WHERE code = ? AND (max_uses = 0 OR uses < max_uses)", {upper}).changes != 1)
        return makeAnswer(kExhausted, "모두 소진된 쿠폰입니다.");
    ctx.tx.exec("INSERT INTO coupon_uses (code, seq, at) VALUES (?, ?, ?)", {upper, *seq, now});
    Answer a = makeAnswer(ResultCode::OK);
    a["REWARD"] = c.getText(0);
    return a;
}

}  // namespace server
