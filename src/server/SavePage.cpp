#include "server/SavePage.h"

#include <charconv>
#include <map>
#include <set>

#include "server/Account.h"
#include "server/JsonField.h"
#include "server/LayoutCheck.h"
#include "server/RankCounts.h"
#include "server/PurchaseTokens.h"
#include "server/RequestIds.h"
#include "server/ResultCode.h"
#include "server/SaveKeys.h"

namespace server {
namespace {

constexpr size_t kLogMax = 2048;
constexpr size_t kFetchMax = 64;

// The accounts columns that mirror a stored key, for the rankings and the other-base search.
const char* mirrorColumn(std::string_view key) {
    if (key == "USER_LEVEL") return "user_level";
    if (key == "USER_COMPOSE") return "user_compose";
    if (key == "USER_ARTEFACT") return "user_artefact";
    if (key == "USER_KILL") return "user_kill";
    if (key == "SETLEVEL") return "set_level";
    return nullptr;
}

// The pushed value as the text it is stored under, or null when it breaks the key's rules.
std::optional<std::string> readValue(const nlohmann::json& push, const SaveKey& key) {
    const std::string name(key.mstr_Name);
    switch (key.m_Kind) {
    case SaveKind::INT:
        if (auto n = JsonField::getInt(push, name.c_str(), key.mn_Min, key.mn_Max)) return std::to_string(*n);
        return std::nullopt;
    case SaveKind::ULONG:
        if (auto n = JsonField::getULong(push, name.c_str())) return std::to_string(*n);
        return std::nullopt;
    case SaveKind::STRING:
        return JsonField::getString(push, name.c_str(), static_cast<size_t>(key.mn_Max));
    }
    return std::nullopt;
}

void putValue(Answer& get, const SaveKey& key, const std::string& text) {
    const std::string name(key.mstr_Name);
    if (key.m_Kind == SaveKind::STRING) {
        get[name] = text;
        return;
    }
    if (key.m_Kind == SaveKind::ULONG) {
        uint64_t n = 0;
        std::from_chars(text.data(), text.data() + text.size(), n);
        get[name] = n;
        return;
    }
    int64_t n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    get[name] = n;
}

int64_t pvpScoreToday(DbTx& tx, int64_t seq, int64_t today) {
    const DbResult r = tx.exec("SELECT score FROM pvp_scores WHERE day = ? AND seq = ?", {today, seq});
    return r.empty() ? 0 : r.rows[0].getInt(0);
}

// A push's changes to its account row, written by one statement. The columns come in the order
// they are set, which follows the push's keys, so the statement's text takes few forms.
class AccountChanges {
public:
    void set(const char* column, DbValue value) {
        mstr_Columns += mstr_Columns.empty() ? "UPDATE accounts SET " : ", ";
        mstr_Columns += column;
        mstr_Columns += " = ?";
        mlst_Values.push_back(std::move(value));
    }

    void write(DbTx& tx, int64_t seq) {
        if (mlst_Values.empty()) return;
        mlst_Values.emplace_back(seq);
        tx.send(mstr_Columns + " WHERE seq = ?", mlst_Values);
    }

private:
    std::string mstr_Columns;
    std::vector<DbValue> mlst_Values;
};

// Applies the server-owned keys of a push by their own rules; a value the rules refuse is ignored.
void applyServerKeys(PageContext& ctx, const Account& a, const std::map<std::string, std::string>& v, AccountChanges& row) {
    const int64_t today = ctx.clock.today();
    auto num = [&](const char* key) -> std::optional<int64_t> {
        const auto it = v.find(key);
        if (it == v.end()) return std::nullopt;
        return std::stoll(it->second);
    };
    if (auto it = v.find("PUSHID"); it != v.end()) row.set("push_id", it->second);

    // Planet: the stage moves up one step at a time within the table; any push of the collection
    // time restarts the accumulation at the server's own time.
    if (auto level = num("STARLEVEL"); level && (*level == a.star_level || *level == a.star_level + 1) && *level < ctx.tables.stars.mn_Count)
        row.set("star_level", *level);
    if (v.count("STARTIME")) row.set("star_time", ctx.clock.now());

    // Attendance: refuseAttendance has taken the claim.
    if (auto count = num("ATTENTION"), last = num("ATTENTIONLAST"); count && last) {
        row.set("attention", *count);
        row.set("attention_last", *last);
    }

    // Battle-mode reward: only from claimable to claimed.
    if (auto reward = num("PVPREWARD"); reward && *reward == 2 && a.pvp_reward_state == 1) row.set("pvp_reward_state", int64_t(2));

    // Daily package: only as the shop's subscription entry pays it, and only when none is running.
    const auto grant = v.find("DAILYREWARD");
    const auto days = num("DAILYCOUNT");
    if (grant != v.end() && days && ctx.tables.daily.sells(grant->second, *days) &&
        (a.daily_reward.empty() || today > a.daily_end)) {
        row.set("daily_reward", grant->second);
        row.set("daily_start", today);
        row.set("daily_end", today + *days);
        row.set("daily_paid", today);  // the first day is paid by the purchase itself
    }
}

// Attendance: one place per server day, in order; the bonus place right after the seventh. A claim
// names the day of the device's login: one made just after midnight on the login of the day before
// names that day, and takes that day's place while it is still free. Any other claim (a login two or
// more days old, a place taken, a day dated by the device) is refused whole, with the server's
// attendance and day, so that the device takes back what it granted and shows what can be claimed.
std::optional<Answer> refuseAttendance(PageContext& ctx, const Account& a, const std::map<std::string, std::string>& v) {
    const auto countAt = v.find("ATTENTION"), lastAt = v.find("ATTENTIONLAST");
    if (countAt == v.end() && lastAt == v.end()) return std::nullopt;
    const int64_t today = ctx.clock.today();
    if (countAt != v.end() && lastAt != v.end()) {
        const int64_t count = std::stoll(countAt->second), day = std::stoll(lastAt->second);
        const int64_t claimed = (a.attention >= 8 && a.attention_last < day) ? 0 : a.attention;
        const bool dayPlace = count <= 7 && a.attention_last < day;
        const bool bonus = count == 8 && claimed == 7;
        // The last claim's day never moves back: a bonus naming yesterday after today's seventh place waits.
        if ((day == today || day == today - 1) && count == claimed + 1 && (dayPlace || bonus) && a.attention_last <= day)
            return std::nullopt;
    }
    Answer refusal = makeAnswer(ResultCode::REFUSED, "출석체크를 할 수 없습니다. 출석 정보를 서버에서 다시 받습니다.");
    refusal["TODAY"] = today;
    refusal["ATTENTION"] = a.attention;
    refusal["ATTENTIONLAST"] = a.attention_last;
    return refusal;
}

std::optional<std::string> serverValue(PageContext& ctx, const Account& a, std::string_view key) {
    const int64_t today = ctx.clock.today();
    const bool subscribed = !a.daily_reward.empty() && today <= a.daily_end;
    if (key == "SAVECNT") return std::to_string(a.save_cnt);
    if (key == "NAME") return a.name;
    if (key == "PUSHID") return a.push_id.empty() ? std::nullopt : std::optional(a.push_id);
    if (key == "STARTIME") return std::to_string(a.star_time);
    if (key == "STARLEVEL") return std::to_string(a.star_level);
    if (key == "ATTENTION") return std::to_string(a.attention);
    if (key == "ATTENTIONLAST") return std::to_string(a.attention_last);
    if (key == "PVPCOUPON") return std::to_string(a.pvpCouponToday(ctx.tx, today));
    if (key == "PVPSCORE") return std::to_string(pvpScoreToday(ctx.tx, a.seq, today));
    if (key == "PVPREWARD") return std::to_string(a.pvp_reward_state);
    if (!subscribed) return std::nullopt;
    if (key == "DAILYREWARD") return a.daily_reward;
    if (key == "DAILYCOUNT") return std::to_string(a.daily_end - a.daily_paid);
    if (key == "DAILYSTART") return std::to_string(a.daily_start);
    return std::nullopt;
}

// What a push asks, read and checked before its transaction: these checks need no database, and
// the layout's is dear enough to hold up every writer behind it in the transaction. A refusal
// found here is given only once the player is known, as if it had been found in the transaction.
struct SaveRequest {
    std::optional<Answer> refusal;
    std::string log;
    bool pushed = false;
    std::vector<std::string> fetch;
    std::map<std::string, std::string> storedKeys, serverKeys;
    std::string history;  // the stored keys' JSON for the history row
};

SaveRequest refused(Answer answer) {
    SaveRequest save;
    save.refusal = std::move(answer);
    return save;
}

SaveRequest readSaveRequest(const nlohmann::json& req) {
    SaveRequest save;
    if (req.contains("LOGDATA")) {
        if (!req["LOGDATA"].is_string()) return refused(makeAnswer(ResultCode::REFUSED, "기록은 글자여야 합니다."));
        const auto text = JsonField::getString(req, "LOGDATA", kLogMax);
        if (!text) return refused(makeAnswer(ResultCode::REFUSED, "기록이 너무 깁니다."));
        save.log = *text;
    }
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& push = req.contains("PUSHDATA") ? req["PUSHDATA"] : empty;
    if (!push.is_object()) return refused(makeAnswer(ResultCode::ERROR, "잘못된 요청입니다."));
    save.pushed = !push.empty();
    if (req.contains("GETDATA")) {
        const nlohmann::json& list = req["GETDATA"];
        if (!list.is_array() || list.size() > kFetchMax) return refused(makeAnswer(ResultCode::ERROR, "잘못된 요청입니다."));
        for (const auto& name : list) {
            if (!name.is_string()) return refused(makeAnswer(ResultCode::ERROR, "잘못된 요청입니다."));
            save.fetch.push_back(name.get<std::string>());
        }
    }

    // Every known key is checked before anything is stored: a push is taken whole or not at all.
    nlohmann::ordered_json history = nlohmann::ordered_json::object();
    for (const auto& [name, value] : push.items()) {
        const SaveKey* key = findSaveKey(name);
        if (!key) continue;
        const auto text = readValue(push, *key);
        if (!text) return refused(makeAnswer(ResultCode::REFUSED, "저장할 수 없는 값입니다: " + name));
        if (name == "SETINFO" && !layoutBuildsBase(*text)) return refused(makeAnswer(ResultCode::REFUSED, "기지 정보가 올바르지 않습니다."));
        if (key->m_Owner == SaveOwner::STORED) {
            save.storedKeys[name] = *text;
            history[name] = *text;
        } else {
            save.serverKeys[name] = *text;
        }
    }
    save.history = history.dump();
    return save;
}

Answer executeData(PageContext& ctx, const SaveRequest& save) {
    Answer refusal;
    const auto account = authenticate(ctx, refusal);
    if (!account) return refusal;
    // A fetch alone changes nothing a second one would undo, and its answer may hold the whole save:
    // only pushes are kept under their id.
    if (save.pushed)
        if (auto kept = RequestIds::seen(ctx, account->seq)) return *kept;
    if (save.refusal) return *save.refusal;
    // The save counter only moves on: a push behind the server's copy (another device's, or an old
    // one sent late) would put older progress over newer.
    if (auto it = save.serverKeys.find("SAVECNT"); it != save.serverKeys.end() && std::stoll(it->second) < account->save_cnt)
        return makeAnswer(ResultCode::REFUSED, "서버에 더 최근에 저장된 데이터가 있습니다. 다시 접속해 주세요.");

    if (auto refusal = refuseAttendance(ctx, *account, save.serverKeys)) return *refusal;

    // A store purchase pays out once: a push that carries a token seen before is refused whole.
    if (auto it = save.serverKeys.find("PURCHASE_TOKEN"); it != save.serverKeys.end() && !it->second.empty() &&
                                                          !recordPurchaseToken(ctx.tx, account->seq, it->second, ctx.clock.now()))
        return makeAnswer(ResultCode::REFUSED, "이미 지급된 구매입니다.");

    // Ranked measures in name order, the order every transaction locks the rank counts in.
    const std::pair<const char*, int64_t> ranked[] = {
        {"USER_ARTEFACT", account->user_artefact}, {"USER_COMPOSE", account->user_compose},
        {"USER_KILL", account->user_kill}, {"USER_LEVEL", account->user_level}};
    for (const auto& [name, before] : ranked)
        if (auto it = save.storedKeys.find(name); it != save.storedKeys.end())
            RankCounts::move(ctx.tx, account->seq, name + 5, before, std::stoll(it->second));

    AccountChanges row;
    if (!save.storedKeys.empty()) {
        std::string sql = "INSERT INTO save_values (seq, key, value) VALUES ";
        std::vector<DbValue> values;
        values.reserve(save.storedKeys.size() * 3);
        for (const auto& [name, text] : save.storedKeys) {
            sql += values.empty() ? "(?, ?, ?)" : ", (?, ?, ?)";
            values.insert(values.end(), {account->seq, name, text});
            if (const char* column = mirrorColumn(name)) row.set(column, std::stoll(text));
            if (name == "SETINFO") row.set("has_layout", int64_t(1));
        }
        // A push carries the whole save, mostly as it was: a value that is already stored is not
        // written again.
        ctx.tx.send(sql + " ON CONFLICT (seq, key) DO UPDATE SET value = excluded.value WHERE save_values.value <> excluded.value", values);
    }
    applyServerKeys(ctx, *account, save.serverKeys, row);
    int64_t saveCnt = account->save_cnt;
    if (auto it = save.serverKeys.find("SAVECNT"); it != save.serverKeys.end()) {
        saveCnt = std::stoll(it->second);
        row.set("save_cnt", saveCnt);
    }
    row.write(ctx.tx, account->seq);
    if (save.pushed)
        ctx.tx.send("INSERT INTO save_history (seq, at, kind, save_cnt, log, data) VALUES (?, ?, 'push', ?, ?, ?)",
                    {account->seq, ctx.clock.now(), saveCnt, save.log, save.history});

    Answer a = makeAnswer(ResultCode::OK);
    Answer get = Answer::object();
    if (!save.fetch.empty()) {
        const Account now = *Account::bySeq(ctx.tx, account->seq);
        std::map<std::string, std::string> values;
        for (const DbRow& row : ctx.tx.exec("SELECT key, value FROM save_values WHERE seq = ?", {account->seq}).rows)
            values[row.getText(0)] = row.getText(1);
        std::set<std::string> seen;
        for (const std::string& name : save.fetch) {
            const SaveKey* key = findSaveKey(name);
            if (!key || !seen.insert(name).second) continue;
            std::optional<std::string> text;
            if (key->m_Owner == SaveOwner::SERVER) {
                text = serverValue(ctx, now, name);
            } else if (auto it = values.find(name); it != values.end()) {
                text = it->second;
            }
            if (text) putValue(get, *key, *text);
        }
        // The synchronisation after a rollback has taken the server's copy: the next one may push again.
        if (now.take_server_copy && !save.pushed && seen.count("SAVECNT"))
            ctx.tx.exec("UPDATE accounts SET take_server_copy = 0 WHERE seq = ?", {account->seq});
    }
    a["GET"] = get;
    return a;
}

}  // namespace

PageBody prepareExecuteData(const nlohmann::json& request) {
    return [save = readSaveRequest(request)](PageContext& ctx) { return executeData(ctx, save); };
}

}  // namespace server
