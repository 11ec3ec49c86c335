/*
 * Carries out the operator's changes to coupons, accounts, settings, promoted games and generated
 * bases, and reads back the log they leave. A change checks its input, notes the old state as
 * text, writes through op.tx and ends in done(), which adds the audit row and builds the outcome.
 * A refusal goes through refused() instead and leaves no audit row. Nothing here commits: the
 * caller owns the transaction, so a change and its audit row stand or fall together.
 */
#include "server/OperatorActions.h"

#include <algorithm>
#include <cctype>

#include "server/CouponPage.h"
#include "server/GeneratedBases.h"
#include "server/GrantString.h"
#include "server/RankCounts.h"
#include "server/SaveHistory.h"
#include "server/Settings.h"

namespace server::OperatorActions {
namespace {

// The three audit texts stay empty, and the false tells the caller that the message is a reason.
OperatorChange refused(std::string why) { return {false, std::move(why), {}, {}, {}}; }

// Call it after the change's own writes have succeeded. The row is inserted before the strings are
// moved into the result; moved earlier, they would reach the log emptied.
OperatorChange done(OperatorContext& op, std::string message, std::string what, std::string before, std::string after) {
    op.tx.exec("INSERT INTO audit_log (at, who, what, before_value, after_value) VALUES (?, ?, ?, ?, ?)",
               {op.now, op.who, what, before, after});
    return {true, std::move(message), std::move(what), std::move(before), std::move(after)};
}

// Zero picks the unlimited wording: reward "CASH|100" with expiresAt 0 and maxUses 5 gives
// "CASH|100, at most 5 uses, never expires".
std::string couponText(const std::string& reward, int64_t expiresAt, int64_t maxUses) {
    return reward + ", " + (maxUses > 0 ? "at most " + std::to_string(maxUses) + " uses" : "no cap on uses") + ", " +
           (expiresAt > 0 ? "expires at " + std::to_string(expiresAt) : "never expires");
}

// Reads the columns by position, so each SELECT whose rows come here has to list package, name,
// icon, featured, position in that order.
std::string promoText(const DbRow& r) {
    return r.getText(0) + " \"" + r.getText(1) + "\" icon " + r.getText(2) + " featured " + std::to_string(r.getInt(3)) +
           " position " + std::to_string(r.getInt(4));
}

// Empty only when the account does not exist, since a row found always gives some text; rollback()
// relies on that as its existence check.
std::string savedText(DbTx& tx, int64_t seq) {
    const DbResult r = tx.exec("SELECT save_cnt, user_level FROM accounts WHERE seq = ?", {seq});
    return r.empty() ? "" : "SAVECNT " + std::to_string(r.rows[0].getInt(0)) + ", level " + std::to_string(r.rows[0].getInt(1));
}

}  // namespace

OperatorChange addCoupon(OperatorContext& op, const std::string& code, const std::string& reward, int64_t expiresAt, int64_t maxUses) {
    if (!isCouponCode(code)) return refused("bad coupon code \"" + code + "\": it should be 1 to 16 letters, digits or \"-\"");
    if (!isGrantString(reward))
        return refused("bad reward \"" + reward + "\": it should be a grant string of KEY|AMOUNT pairs such as \"CASH|100|GOLD|5000\"");
    if (expiresAt < 0 || maxUses < 0) return refused("the expiry and the cap on uses should be 0 or more");
    // Stored in capitals, so that "ab-1" and "AB-1" are one coupon and meet in the conflict check
    // below.
    std::string upper = code;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const DbResult r = op.tx.exec("INSERT INTO coupons (code, reward, expires_at, max_uses, created_at) VALUES (?, ?, ?, ?, ?) "
                                  "ON CONFLICT (code) DO NOTHING", {upper, reward, expiresAt, maxUses, op.now});
    // A code already taken inserts no row and raises no error, so the count of changed rows is
    // what tells a duplicate from a new coupon.
    if (r.changes != 1) return refused("coupon " + upper + " exists already; nothing changed");
    const std::string text = couponText(reward, expiresAt, maxUses);
    return done(op, "added coupon " + upper + ": " + text, "coupon " + upper, "", text);
}

OperatorChange setBarred(OperatorContext& op, int64_t seq, bool barred) {
    // Where the database has row locks, the account is held from this read on, so `was` still fits
    // when the update runs.
    const DbResult now = op.tx.exec(std::string("SELECT barred FROM accounts WHERE seq = ?") + op.tx.lockRows(), {seq});
    if (now.empty()) return refused("no account " + std::to_string(seq) + "; nothing changed");
    const bool was = now.rows[0].getInt(0) != 0;
    // A barred account leaves the rankings and loses its session at once.
    if (was != barred) RankCounts::moveAccount(op.tx, seq, !barred);
    // Runs even if the state stays the same: barring a barred account again clears login_key and
    // is logged with equal before and after values, while the ranking move above is skipped so
    // that the account isn't moved twice.
    op.tx.exec("UPDATE accounts SET barred = ?, login_key = 0 WHERE seq = ?", {int64_t(barred), seq});
    const char* state = barred ? "barred" : "admitted";
    const std::string message = "account " + std::to_string(seq) + (was == barred ? " was " + std::string(state) + " already" : " " + std::string(state));
    return done(op, message, "account " + std::to_string(seq) + " barred", was ? "yes" : "no", barred ? "yes" : "no");
}

OperatorChange rollback(OperatorContext& op, int64_t seq, int64_t historyId) {
    // Has to be read ahead of rollbackSave(), as the audit row needs the save count and level from
    // before the change.
    const std::string before = savedText(op.tx, seq);
    if (before.empty()) return refused("no account " + std::to_string(seq) + "; nothing changed");
    std::string error;
    if (!rollbackSave(op.tx, seq, historyId, op.now, error)) return refused(error + "; nothing changed");
    const std::string after = savedText(op.tx, seq);
    return done(op, "account " + std::to_string(seq) + " rolled back to history row " + std::to_string(historyId) + " (" + after + ")",
                "account " + std::to_string(seq) + " save rolled back to history row " + std::to_string(historyId), before, after);
}

OperatorChange setSetting(OperatorContext& op, const std::string& name, const std::string& value) {
    // Checked first, so a mistyped name is refused instead of being stored as a new setting.
    if (!Settings::known(name)) return refused("unknown setting \"" + name + "\"; run 'karbel-server setting' for the list");
    const std::string before = Settings::get(op.tx, name);
    Settings::set(op.tx, name, value);
    return done(op, "setting " + name + " = \"" + value + "\" (was \"" + before + "\")", "setting " + name, before, value);
}

OperatorChange addPromo(OperatorContext& op, const std::string& package, const std::string& name, const std::string& icon,
                        int64_t featured, int64_t position) {
    if (package.empty()) return refused("the package name should not be empty");
    if (featured < 0 || featured > 2) return refused("bad featured value " + std::to_string(featured) + ": it should be 0, 1 or 2");
    const char* select = "SELECT package, name, icon, featured, position FROM promo_games WHERE package = ?";
    // Read before the upsert, which would hide the difference: an empty result means the package
    // is new, and a row found supplies the audit's old value.
    const DbResult was = op.tx.exec(select, {package});
    op.tx.exec("INSERT INTO promo_games (package, name, icon, featured, position) VALUES (?, ?, ?, ?, ?) "
               "ON CONFLICT (package) DO UPDATE SET name = excluded.name, icon = excluded.icon, "
               "featured = excluded.featured, position = excluded.position",
               {package, name, icon, featured, position});
    // Reads the row back with the same SELECT, so the old and new texts come from the table in the
    // same form; at(0) throws if the row isn't there.
    const std::string after = promoText(op.tx.exec(select, {package}).rows.at(0));
    return done(op, std::string(was.empty() ? "added" : "changed") + " promoted game " + after, "promoted game " + package,
                was.empty() ? "" : promoText(was.rows[0]), after);
}

OperatorChange removePromo(OperatorContext& op, const std::string& package) {
    // Serves both as the existence check and as the audit's old value, which can't be read once
    // the row is deleted.
    const DbResult was = op.tx.exec("SELECT package, name, icon, featured, position FROM promo_games WHERE package = ?", {package});
    if (was.empty()) return refused("no promoted game " + package + "; nothing changed");
    op.tx.exec("DELETE FROM promo_games WHERE package = ?", {package});
    return done(op, "removed promoted game " + package, "promoted game " + package, promoText(was.rows[0]), "");
}

OperatorChange seedBases(OperatorContext& op, int64_t count) {
    // The upper bound also keeps the cast to int below from losing anything.
    if (count < 1 || count > 100000) return refused("bad count " + std::to_string(count) + ": it should be from 1 to 100000");
    // A fresh draw each time: the bases already there give the seed.
    const int64_t before = op.tx.exec("SELECT COUNT(*) FROM generated_bases").rows[0].getInt(0);
    // The seed is the present row count plus one: with 200 bases stored it is 201. The result, not
    // `count`, goes into the message and the log, so 50 made on top of 200 is logged as "200
    // bases" to "250 bases".
    const int made = GeneratedBases::seed(op.tx, static_cast<int>(count), static_cast<uint32_t>(before + 1));
    if (made <= 0) return refused("no bases made: the game's cannon tables were not found (see --assets)");
    return done(op, "made " + std::to_string(made) + " generated bases", "generated bases", std::to_string(before) + " bases",
                std::to_string(before + made) + " bases");
}

}  // namespace server::OperatorActions

namespace server {

// Entries are filled by position, so the SELECT list has to follow the field order of AuditEntry.
std::vector<AuditEntry> auditLog(DbTx& tx, int64_t limit) {
    std::vector<AuditEntry> out;
    for (const DbRow& r : tx.exec("SELECT id, at, who, what, before_value, after_value FROM audit_log ORDER BY id DESC LIMIT ?", {limit}).rows)
        out.push_back({r.getInt(0), r.getInt(1), r.getText(2), r.getText(3), r.getText(4), r.getText(5)});
    return out;
}

}  // namespace server
