/*
 * Answers one cross-promotion query inside the caller's transaction. The service id, the player id
 * and the form of the request id are checked in that order, and the first failure decides the
 * code. A listing then only reads, while an install is recorded once and its answer kept under the
 * request id, when there is one.
 */
#include "server/PromoPage.h"

#include "server/RequestIds.h"
#include "server/Settings.h"
#include "shared/WireFormat.h"

namespace server {
namespace {

// An absent parameter reads as an empty string, so callers test for emptiness.
std::string param(const PromoQuery& q, const std::string& name) {
    const auto it = q.find(name);
    return it == q.end() ? std::string() : it->second;
}

nlohmann::ordered_json result(int code) { return nlohmann::ordered_json{{"Result", code}}; }

// Gives -3 for the caller's own or an unlisted package, -2 for an unknown or barred player, 1 for
// a new install and 0 for one already recorded.
nlohmann::ordered_json setPoint(DbTx& tx, const ServerClock& clock, const std::string& user, const std::string& mine, const std::string& package) {
    if (package == mine || tx.exec("SELECT 1 FROM promo_games WHERE package = ?", {package}).empty()) return result(-3);
    // Only players the game server knows are paid.
    if (tx.exec("SELECT 1 FROM accounts WHERE user_id = ? AND barred = 0", {user}).empty()) return result(-2);
    const DbResult paid = tx.exec("INSERT INTO promo_installs (user_id, package, at) VALUES (?, ?, ?) "
                                  "ON CONFLICT (user_id, package) DO NOTHING", {user, package, clock.now()});
    return result(paid.changes == 1 ? 1 : 0);
}

}  // namespace

nlohmann::ordered_json promoAnswer(DbTx& tx, const ServerClock& clock, const PromoQuery& q) {
    const std::string type = param(q, "Type"), user = param(q, "User"), mine = param(q, "MyPackage");
    if (param(q, "ID") != Settings::get(tx, Settings::PROMO_ID)) return result(-1);
    if (user.empty() || user.size() > 128) return result(-2);
    // A REQID that is present but empty is refused here too, so an empty id further down means
    // that none was sent.
    if (q.count(WireKey::REQID) && RequestIds::formOfText(param(q, WireKey::REQID)) != RequestIds::Form::VALID) return result(-9);

    if (type == "GetList_V2") {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // The player is matched in the join condition, not in WHERE, so games without an install
        // row stay in the list with a null user_id.
        const DbResult games = tx.exec(
            "SELECT g.package, g.name, g.icon, g.featured, i.user_id IS NOT NULL FROM promo_games g "
            "LEFT JOIN promo_installs i ON i.package = g.package AND i.user_id = ? WHERE g.package <> ? ORDER BY g.position, g.package",
            {user, mine});
        for (const DbRow& g : games.rows) {
            nlohmann::ordered_json item;
            item["AppName"] = g.getText(1);
            item["Package"] = g.getText(0);
            item["Icon"] = g.getText(2);
            item["Featured"] = std::to_string(g.getInt(3));
            item["Result"] = g.getInt(4) != 0 ? 0 : 1;  // 0: already paid
            list.push_back(std::move(item));
        }
        nlohmann::ordered_json a = result(1);
        a["list"] = list;
        return a;
    }
    if (type == "SetPoint") {
        // The service knows players by their platform id only: its request ids are kept under account 0.
        const std::string id = param(q, WireKey::REQID);
        // Looked up before acting: a resend of an install answered 1 gets 1 again, where running
        // setPoint anew would give 0. Refusals from setPoint are kept and repeated likewise.
        if (!id.empty())
            if (auto kept = RequestIds::findText(tx, 0, id)) return nlohmann::ordered_json::parse(*kept);
        const nlohmann::ordered_json answer = setPoint(tx, clock, user, mine, param(q, "Package"));
        if (!id.empty()) RequestIds::keepText(tx, 0, id, answer.dump(), clock.now());
        return answer;
    }
    return result(-9);
}

}  // namespace server
