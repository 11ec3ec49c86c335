/*
 * Reads account rows and checks that a request belongs to the account it names. Both lookups build
 * their SELECT from one column list, and fromRow turns the first row found into an Account by
 * position. authenticate sits on top of bySeq and yields either the account or a ready refusal,
 * which a page returns as it is.
 */
#include "server/Account.h"

#include <random>

#include "server/JsonField.h"
#include "server/ResultCode.h"
#include "server/Settings.h"

namespace server {
namespace {

// The order is a contract with fromRow, which reads by position: a column added, dropped or moved
// here needs the same change there.
constexpr const char* kColumns =
    "seq, platform, user_id, login_key, barred, take_server_copy, name, push_id, save_cnt, user_artefact, "
    "user_compose, user_kill, user_level, set_level, "
    "star_time, star_level, attention, attention_last, daily_reward, daily_start, daily_end, daily_paid, "
    "pvp_coupon, pvp_coupon_day, pvp_open_day, pvp_open_score, pvp_open_at, pvp_reward_day, pvp_reward_state";

// Both arguments go into the text as they are, so pass fixed fragments only and bind values
// through the ? marks. The lock fragment brings its own leading space.
std::string accountQuery(const char* where, const char* lock) {
    return std::string("SELECT ") + kColumns + " FROM accounts WHERE " + where + lock;
}

}  // namespace

const char* Account::columns() { return kColumns; }

Account Account::fromRow(const DbRow& row) {
    Account a;
    size_t i = 0;
    a.seq = row.getInt(i++);
    a.platform = row.getText(i++);
    a.user_id = row.getText(i++);
    a.login_key = row.getInt(i++);
    a.barred = row.getInt(i++) != 0;
    a.take_server_copy = row.getInt(i++) != 0;
    // The name may be null and stays unset then; the index moves on either way, or every later
    // field would read its neighbour's column.
    if (!row.isNull(i)) a.name = row.getText(i);
    ++i;
    a.push_id = row.getText(i++);
    a.save_cnt = row.getInt(i++);
    a.user_artefact = row.getInt(i++);
    a.user_compose = row.getInt(i++);
    a.user_kill = row.getInt(i++);
    a.user_level = row.getInt(i++);
    a.set_level = row.getInt(i++);
    a.star_time = row.getInt(i++);
    a.star_level = row.getInt(i++);
    a.attention = row.getInt(i++);
    a.attention_last = row.getInt(i++);
    a.daily_reward = row.getText(i++);
    a.daily_start = row.getInt(i++);
    a.daily_end = row.getInt(i++);
    a.daily_paid = row.getInt(i++);
    a.pvp_coupon = row.getInt(i++);
    a.pvp_coupon_day = row.getInt(i++);
    a.pvp_open_day = row.getInt(i++);
    a.pvp_open_score = row.getInt(i++);
    a.pvp_open_at = row.getInt(i++);
    a.pvp_reward_day = row.getInt(i++);
    a.pvp_reward_state = row.getInt(i++);
    return a;
}

namespace {

// No row becomes nullopt, which callers treat as an unknown account.
std::optional<Account> fromResult(const DbResult& r) {
    if (r.empty()) return std::nullopt;
    return Account::fromRow(r.rows[0]);
}

}  // namespace

Answer makeAnswer(int result, std::string_view message) {
    Answer a;
    a["RESULT"] = result;
    a["MESSAGE"] = std::string(message);
    return a;
}

// Each text is made once: a statement is looked up by its text.
std::optional<Account> Account::bySeq(DbTx& tx, int64_t seq) {
    static const std::string plain = accountQuery("seq = ?", ""), locking = accountQuery("seq = ?", " FOR UPDATE");
    return fromResult(tx.exec(*tx.lockRows() ? locking : plain, {seq}));
}

std::optional<Account> Account::byUser(DbTx& tx, const std::string& platform, const std::string& userId) {
    static const std::string plain = accountQuery("platform = ? AND user_id = ?", ""),
                             locking = accountQuery("platform = ? AND user_id = ?", " FOR UPDATE");
    return fromResult(tx.exec(*tx.lockRows() ? locking : plain, {platform, userId}));
}

// Only computes and stores nothing. With a stored day of 100 and today 101 the full setting
// counts; with both 101 the stored number does, even when it is 0.
int64_t Account::pvpCouponToday(DbTx& tx, int64_t today) const {
    return pvp_coupon_day < today ? Settings::getInt(tx, Settings::PVP_ENTRIES) : pvp_coupon;
}

std::optional<Account> authenticate(PageContext& ctx, Answer& refusal) {
    // The lower bound of 1 keeps a client's 0 from matching an account whose stored key is still
    // 0.
    const auto seq = JsonField::getInt(ctx.request, "SEQ", 1, INT64_MAX);
    const auto key = JsonField::getInt(ctx.request, "LOGINKEY", 1, INT64_MAX);
    std::optional<Account> account;
    if (seq && key) account = Account::bySeq(ctx.tx, *seq);
    // A missing field, an unknown account and a wrong key share one answer, so the reply doesn't
    // tell which account numbers exist.
    if (!account || account->login_key != *key) {
        refusal = makeAnswer(ResultCode::NOT_LOGGED_IN, "접속 정보가 올바르지 않습니다. 다시 접속해 주세요.");
        return std::nullopt;
    }
    // Checked after the key, so only a caller holding the account's key learns that it is barred.
    if (account->barred) {
        refusal = makeAnswer(ResultCode::BARRED, "접속이 제한 된 유저입니다.");
        return std::nullopt;
    }
    return account;
}

int64_t newLoginKey() {
    // One device per thread, since worker threads may not draw from a shared one at the same time
    // without a lock.
    static thread_local std::random_device device;
    std::uniform_int_distribution<int64_t> pick(1, INT32_MAX);
    return pick(device);
}

}  // namespace server
