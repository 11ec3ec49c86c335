// The battle mode's four steps (ready, reward, start, finish), the rankings and coupon redemption.
#include "data/GameData.h"
#include "net/NetworkManager.h"
#include "net/Outbox.h"
#include "net/SocialManager.h"
#include "progression/RankingManager.h"
#include "core/Popups.h"
#include "util/TavLocal.h"

using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kGameName = "com.palomint.qar2";

// Parsing runs with exceptions off, so malformed text yields a discarded value instead of a throw.
// That value, like a valid array or bare number, is not an object and becomes an empty object,
// which lets the handlers below look up keys without checking the type first.
Json parseAnswer(const std::string& text) {
    Json answer = Json::parse(text, nullptr, false);
    return answer.is_object() ? answer : Json::object();
}

int intOf(const Json& answer, const char* key) { return GameData::JsonGetInt(answer, key); }

// The account fields shared by the four battle steps. Each call builds a fresh object, so a caller
// may add its own fields or move it into sendChange, which adds the request id.
Json signedRequest() {
    const GameData& data = GameData::getInstance();
    Json request = Json::object();
    request["SEQ"] = data.getUserSeq();
    request["LOGINKEY"] = data.getLoginKey();
    return request;
}

// With no Popups instance the message is dropped, and `cmd` is not handed on either.
void popupOK(const std::string& header, const std::string& content, engine::GameObject* receiver = nullptr,
             const std::string& cmd = "") {
    if (Popups* popup = Popups::get()) popup->show(POPUPTYPE_OK, header, content, receiver, cmd, "");
}

// The player's own figure of a measure, as the ranking request carries it.
int myValue(RANKTYPE type) {
    const GameData& data = GameData::getInstance();
    switch (type) {
        case RANKTYPE_LEVEL: return data.getLevel();
        case RANKTYPE_COMPOSE: return data.getComposeMax();
        case RANKTYPE_ARTEFACT: return data.getArtefactMax();
        case RANKTYPE_KILL: return data.getKillMax();
        // The battle measure, and any type not listed above, reports the score the server last
        // confirmed, not mn_PVPScore, which may hold a result not yet accepted.
        default: return data.mn_PVPScoreBasic.get();
    }
}

// One value of a "RANKDATA" row, read through its text as answer values are.
int cellInt(const Json& cell) { return GameData::JsonGetInt(Json{{"v", cell}}, "v"); }
std::string cellString(const Json& cell) { return GameData::JsonGetString(Json{{"v", cell}}, "v"); }

// "RANKDATA" rows are [rank from 0, account, name, score]; the list counts ranks from 1.
void fillGroup(RankingGroup& group, const Json& rows, int scoreAdd) {
    // Clearing comes before the type check, so an answer without usable rows leaves an empty list
    // rather than the rows of an earlier fetch.
    group.clear();
    if (!rows.is_array()) return;
    for (const Json& row : rows) {
        // A row that is too short is skipped by itself and the rest are still read; cells after
        // the fourth are ignored.
        if (!row.is_array() || row.size() < 4) continue;
        RankingItem item;
        // The first place arrives as 0 and is stored as 1.
        item.nRank = cellInt(row[0]) + 1;
        item.nSeq = cellInt(row[1]);
        item.strName = cellString(row[2]);
        if (item.strName.empty()) item.strName = TavLocal::get("(미등록)");
        // `scoreAdd` is 1 for the level ranking and 0 otherwise: a level sent as 11 is listed as
        // 12, while a kill count of 11 stays 11.
        item.nScore = cellInt(row[3]) + scoreAdd;
        group.addRankData(std::move(item));
    }
}

}  // namespace

// Goes out through sendMessage, without the request id that the other three battle steps carry.
void NetworkManager::send_PVPReady(engine::GameObject* receiver, const std::string& success, const std::string& fail) {
    sendMessage("recv_PVPReady", receiver, success, fail, mstr_BaseUrl, "pvp_ready.php", signedRequest().dump());
}

void NetworkManager::recv_PVPReady(const std::string& text) {
    const Json answer = parseAnswer(text);
    if (intOf(answer, "RESULT") != 0) {
        // A refusal leaves before anything is stored, so the battle figures keep their earlier
        // values.
        callerFail();
        return;
    }
    GameData& data = GameData::getInstance();
    data.mn_PVPCoupon.set(intOf(answer, "PVPCOUPON"));
    // Both scores start from the same number. From here mn_PVPScore may move on while
    // mn_PVPScoreBasic stays at the confirmed value, which recv_PVPFinish falls back to.
    data.mn_PVPScore.set(intOf(answer, "PVPSCORE"));
    data.mn_PVPScoreBasic.set(intOf(answer, "PVPSCORE"));
    data.mn_PVPRank.set(intOf(answer, "PVPMYRANK"));
    data.mn_PVPUserCount.set(intOf(answer, "PVPUSERCOUNT"));
    callerSuccess();
}

void NetworkManager::send_PVPReward(engine::GameObject* receiver, const std::string& success, const std::string& fail) {
    // sendChange gives the claim one request id that each resend repeats, so a retry after a lost
    // answer can be recognised as the same claim.
    sendChange("recv_PVPReward", receiver, success, fail, mstr_BaseUrl, "pvp_reward.php", signedRequest());
}

void NetworkManager::recv_PVPReward(const std::string& text) {
    const Json answer = parseAnswer(text);
    if (intOf(answer, "RESULT") != 0) {
        callerFail();
        return;
    }
    GameData& data = GameData::getInstance();
    data.mn_PVPScoreOld.set(intOf(answer, "PVPSCOREOLD"));
    data.mn_PVPUserCountOld.set(intOf(answer, "PVPUSERCOUNTOLD"));
    data.mn_PVPRankOld.set(intOf(answer, "PVPRANKOLD"));
    // A claim still on its way to the server keeps the device's claimed state.
    data.mn_PVPReward.set(Outbox::heldInt("PVPREWARD").value_or(intOf(answer, "PVPREWARD")));
    callerSuccess();
}

void NetworkManager::send_PVPStart(engine::GameObject* receiver, const std::string& success, const std::string& fail) {
    sendChange("recv_PVPStart", receiver, success, fail, mstr_BaseUrl, "pvp_start.php", signedRequest());
}

void NetworkManager::recv_PVPStart(const std::string& text) {
    const Json answer = parseAnswer(text);
    const int result = intOf(answer, "RESULT");
    // Code 999 brings a text for the player, shown before the failure handler runs; other refusals
    // reach the handler without a popup.
    if (result == 999) {
        popupOK(TavLocal::get("대결 모드"), TavLocal::get(GameData::JsonGetString(answer, "MESSAGE")));
        callerFail();
        return;
    }
    if (result != 0) {
        callerFail();
        return;
    }
    GameData& data = GameData::getInstance();
    // Kept for send_PVPFinish, which returns this value with the score, so a start has to be
    // answered before its finish is sent.
    data.mn_PVPToday = intOf(answer, "PVPTODAY");
    data.mn_PVPCoupon.set(intOf(answer, "PVPCOUPON"));
    data.mn_PVPScore.set(intOf(answer, "PVPSCORE"));
    data.mn_PVPScoreBasic.set(intOf(answer, "PVPSCORE"));
    callerSuccess();
}

void NetworkManager::send_PVPFinish(engine::GameObject* receiver, const std::string& success, const std::string& fail) {
    const GameData& data = GameData::getInstance();
    Json request = signedRequest();
    // Sent as text, whereas the score below goes as a number.
    request["PVPTODAY"] = std::to_string(data.mn_PVPToday);
    request["PVPSCORE"] = data.mn_PVPScore.get();
    sendChange("recv_PVPFinish", receiver, success, fail, mstr_BaseUrl, "pvp_finish.php", std::move(request));
}

void NetworkManager::recv_PVPFinish(const std::string& text) {
    const Json answer = parseAnswer(text);
    const int result = intOf(answer, "RESULT");
    GameData& data = GameData::getInstance();
    if (result != 0) {
        // A refused finish records nothing: the score goes back to what the server last confirmed, and the
        // entry stays spent.
        data.mn_PVPScore.set(data.mn_PVPScoreBasic.get());
        // The popup's OK runs the caller's failure handler, so the player reads the message first.
        // Calling callerFail here as well would run that handler twice.
        if (result == 999) {
            popupOK(TavLocal::get("대결 모드"), TavLocal::get(GameData::JsonGetString(answer, "MESSAGE")),
                    mp_WorkItem.mp_Receiver.get(), mp_WorkItem.mstr_FailMethod);
            return;
        }
        callerFail();
        return;
    }
    // The answer's own score is not read: acceptance alone makes the score on the device the
    // confirmed one. With 1200 confirmed and 1230 sent, success sets both to 1230 and a refusal
    // returns both to 1200.
    data.mn_PVPScoreBasic.set(data.mn_PVPScore.get());
    // The finish answer carries the battle ranking too, so the list is refreshed without a
    // separate send_Ranking. If "RANKDATA" is absent, the null default empties it.
    fillGroup(RankingManager::getInstance().getGroup(RANKTYPE_BATTLE), answer.value("RANKDATA", Json()), 0);
    callerSuccess();
}

void NetworkManager::send_Ranking(RANKTYPE type, engine::GameObject* receiver, const std::string& success,
                                  const std::string& fail) {
    const int value = myValue(type);
    // The player's own entry is filled before the request leaves, so it holds the device's score
    // and name until recv_Ranking replaces the score.
    RankingItem& mine = RankingManager::getInstance().getGroup(type).getMine();
    mine.nScore = value;
    mine.strName = SocialManager::getInstance().getUserName();
    Json request = Json::object();
    request["SEQ"] = GameData::getInstance().getUserSeq();
    request["RANKTYPE"] = rankTypeName(type);
    request["MYVALUE"] = value;
    sendMessage("recv_Ranking", receiver, success, fail, mstr_BaseUrl, "ranking.php", request.dump());
}

void NetworkManager::recv_Ranking(const std::string& text) {
    const Json answer = parseAnswer(text);
    const int result = intOf(answer, "RESULT");
    if (result == 1) {
        callerFail();
        return;
    }
    // The group to fill is chosen by the type named in the answer, since the handler is not given
    // the type that was asked for.
    const auto type = rankTypeOf(GameData::JsonGetString(answer, "RANKTYPE"));
    if (result != 0 || !type) return;
    const int levelAdd = *type == RANKTYPE_LEVEL ? 1 : 0;  // the server keeps the level from 0
    RankingGroup& group = RankingManager::getInstance().getGroup(*type);
    fillGroup(group, answer.value("RANKDATA", Json()), levelAdd);
    RankingItem& mine = group.getMine();
    const int value = intOf(answer, "MYVALUE");
    // Nothing to be ranked on yet (no battle score, no kill, ...), or no rank sent: the own entry keeps
    // no rank (-1) rather than the place behind everyone who has one.
    const bool ranked = answer.contains("MYRANK") && intOf(answer, "MYRANK") >= 0 && (levelAdd == 1 || value > 0);
    // A kill ranking answered with MYRANK 0 and MYVALUE 0 gives -1, as there is nothing to rank.
    // The same numbers in the level ranking give rank 0 and score 1, because a level of 0 there is
    // a real one.
    mine.nRank = ranked ? intOf(answer, "MYRANK") : -1;
    mine.nSeq = GameData::getInstance().getUserSeq();
    mine.nScore = value + levelAdd;
    callerSuccess();
}

void NetworkManager::send_Coupon(const std::string& CouponCode, engine::GameObject* receiver, const std::string& success,
                                 const std::string& fail) {
    const GameData& data = GameData::getInstance();
    // Built by hand because this service takes the account number as "USERSEQ", not the "SEQ" that
    // signedRequest writes.
    Json request = Json::object();
    request["USERSEQ"] = data.getUserSeq();
    request["GAMENAME"] = kGameName;
    request["USERNAME"] = SocialManager::getInstance().getUserName();
    request["CODE"] = CouponCode;
    // The service checks the login key when one comes: without it anyone knowing an account number and
    // base name could spend that account's coupons.
    request["LOGINKEY"] = data.getLoginKey();
    sendChange("recv_Coupon", receiver, success, fail, mstr_CouponUrl, "coupon.php", std::move(request));
}

void NetworkManager::recv_Coupon(const std::string& text) {
    const Json answer = parseAnswer(text);
    if (intOf(answer, "RESULT") != 0) {
        popupOK(TavLocal::get("쿠폰"), TavLocal::get(GameData::JsonGetString(answer, "MESSAGE")));
        callerFail();
        return;
    }
    // The reward text goes to the success handler as its argument. Nothing is granted or saved
    // here, so the handler has to do both.
    callerSuccess(GameData::JsonGetString(answer, "REWARD"));
}
