// The account and save messages: login, base-name registration, the save exchange and the
// synchronisation at login.
#include <algorithm>

#include "shared/AppVersion.h"
#include "data/GameData.h"
#include "shared/Log.h"
#include "engine/World.h"
#include "engine/platform/Device.h"
#include "net/NetworkManager.h"
#include "net/Outbox.h"
#include "net/SocialManager.h"
#include "progression/StarManager.h"
#include "core/Popups.h"
#include "util/TavLocal.h"

using Json = nlohmann::ordered_json;

namespace {

// Answer values are read through their text, so the server may send numbers or numeric strings.
int intOf(const Json& answer, const char* key) { return GameData::JsonGetInt(answer, key); }
std::string stringOf(const Json& answer, const char* key) { return GameData::JsonGetString(answer, key); }

// The false argument makes the parser report broken text by value instead of throwing. Broken text
// and JSON of another kind, such as a list, both come back as an empty object, so the handlers can
// look up keys without checking the type first.
Json parseAnswer(const std::string& text) {
    Json answer = Json::parse(text, nullptr, false);
    return answer.is_object() ? answer : Json::object();
}

// The client description of login and registration, in its order.
void addClientDescription(Json& request) {
    const SocialManager& social = SocialManager::getInstance();
    // An ordered_json keeps its fields in the order they were added, so whatever a caller set
    // before this call stays in front, such as SEQ, LOGINKEY and NAME at registration.
    request["VER"] = kAppVersion;
    request["PLATFORM"] = SocialManager::getPlatform();
    request["DEVICE"] = engine::Device::modelName();
    request["USERID"] = social.getUserID();
    request["PUSHID"] = social.getPushID();
    request["REGION"] = engine::Device::systemLanguageName();
}

void popupOK(const std::string& header, const std::string& content, engine::GameObject* receiver = nullptr,
             const std::string& cmd = "") {
    if (Popups* popup = Popups::get()) popup->show(POPUPTYPE_OK, header, content, receiver, cmd, "");
}

// Splits a bar-separated key list and drops empty pieces. "GOLD||CASH" has 10 characters: the bar
// at 4 yields GOLD, the bar at 5 yields an empty piece that is skipped, and the last piece runs
// from 6 to 10 and yields CASH.
std::vector<std::string> splitKeys(const std::string& datas) {
    std::vector<std::string> keys;
    size_t at = 0;
    while (at <= datas.size()) {
        size_t bar = datas.find('|', at);
        // The last piece has no bar behind it, so the end of the text stands in for one. The step
        // past it then makes at larger than the size, which ends the loop.
        if (bar == std::string::npos) bar = datas.size();
        if (bar > at) keys.push_back(datas.substr(at, bar - at));
        at = bar + 1;
    }
    return keys;
}

// The attendance as the server holds it, or as a claim still on its way to it will set it: a finished
// eight-day cycle starts again on a new day.
void takeAttendance(GameData& data, const Json& answer) {
    data.mn_Today = intOf(answer, "TODAY");
    const int attention = Outbox::heldInt("ATTENTION").value_or(intOf(answer, "ATTENTION"));
    const int last = Outbox::heldInt("ATTENTIONLAST").value_or(intOf(answer, "ATTENTIONLAST"));
    data.mn_Attention.set(last < data.mn_Today && attention >= 8 ? 0 : attention);
    data.mn_AttentionLast.set(last);
}

// The daily package's days a login paid join those the device has still to grant. The shop sells one
// daily package, so days still to grant are of the same grant string.
void takeDailyPayment(GameData& data, const Json& answer) {
    const int days = intOf(answer, "DAILYCOUNT");
    const std::string grant = stringOf(answer, "DAILYREWARD");
    if (days <= 0 || grant.empty()) return;
    if (data.mstr_DailyRewardDo != grant) data.mn_DailyCountDo = 0;
    data.mstr_DailyRewardDo = grant;
    data.mn_DailyCountDo += days;
}

}  // namespace

void NetworkManager::send_Login(engine::GameObject* receiver, const std::string& success, const std::string& fail) {
    GameData& data = GameData::getInstance();
    // One id per logical login, on disk before the request leaves: whatever becomes of its answer, the
    // login sent again is the same one, and the server pays its daily days once.
    if (data.mstr_LoginReqId.empty()) {
        data.mstr_LoginReqId = newRequestId();
        data.write();
    }
    Json request = Json::object();
    addClientDescription(request);
    request["REQID"] = data.mstr_LoginReqId;
    NetworkItem item = makeItem(true, "recv_Login", receiver, success, fail, mstr_BaseUrl, "login.php",
                                request.dump(-1, ' ', false, Json::error_handler_t::replace));
    item.mstr_ReqId = data.mstr_LoginReqId;
    sendNetworkItem(item);
}

void NetworkManager::recv_Login(const std::string& text) {
    const Json answer = parseAnswer(text);
    GameData& data = GameData::getInstance();
    const int result = intOf(answer, "RESULT");
    if (result == 0) {
        // A subscription bought but still on its way to the server runs already: it cannot be sold again.
        data.mbln_DailyEffect = intOf(answer, "DAILYEFFECT") == 1 || Outbox::holds("DAILYREWARD");
        // The first answer of this login: its days are the device's to grant, and the login is done, in
        // one write. The answer of a login already taken pays nothing again.
        if (!mp_WorkItem.mstr_ReqId.empty() && mp_WorkItem.mstr_ReqId == data.mstr_LoginReqId) {
            takeDailyPayment(data, answer);
            data.mstr_LoginReqId.clear();
            data.write();
        }
        data.mn_SaveCntServer = intOf(answer, "SAVECNT");
        data.setUserSeq(intOf(answer, "SEQ"));
        data.setLoginKey(intOf(answer, "LOGINKEY"));
        data.setTocReward(intOf(answer, "TOCREWARD"));
        data.mn_UserState = intOf(answer, "STATE");
        data.mstr_Name = stringOf(answer, "NAME");
        takeAttendance(data, answer);
        data.setServerTime(static_cast<int64_t>(GameData::JsonGetULong(answer, "SERVERTIME")));
        // Every login reads the planet afresh: a start time kept from before would pay hours twice or none.
        // A collection or development still on its way keeps the device's planet: its push restarts the
        // accumulation on the server, so the device counts from now.
        StarManager& stars = StarManager::getInstance();
        if (Outbox::holds("STARTIME")) stars.mn_StarTime = data.getTime();
        else stars.mn_StarTime = static_cast<int64_t>(GameData::JsonGetULong(answer, "STARTIME"));
        if (!Outbox::holds("STARLEVEL")) stars.setLevel(intOf(answer, "STARLEVEL"));
        if (data.mn_UserState == 1) {
            popupOK(TavLocal::get("로그인"), TavLocal::get("접속이 제한 된 유저입니다."), world().find("SceneLobby"),
                    "cmd_Exit");
            return;
        }
        // The pushes still on their way go first, before any synchronisation can read their keys.
        sendOutbox();
        sendTocPending();
        callerSuccess();
        return;
    }
    if (result == 777) {
        data.mstr_Name.clear();
        callerSuccess();
        return;
    }
    if (result == 999) {
        popupOK(TavLocal::get("버전 업데이트"),
                TavLocal::get("새로운 버전으로 업데이트 해주세요.\n확인 버튼을 누르면 마켓으로 이동합니다."), gameObject(),
                "cmd_Move_Market");
        callerFail();
        return;
    }
    callerFail();
    std::string message;
    if (result == 99) message = stringOf(answer, "MESSAGE");
    else if (result == 2) message = TavLocal::get("접속이 제한 된 버전입니다.");
    else if (result == 1) message = TavLocal::get("접속이 제한 된 유저입니다.");
    popupOK(TavLocal::get("로그인"), message);
}

void NetworkManager::send_NicknameRegist(const std::string& name, engine::GameObject* receiver,
                                         const std::string& success, const std::string& fail) {
    const GameData& data = GameData::getInstance();
    Json request = Json::object();
    request["SEQ"] = data.getUserSeq();
    request["LOGINKEY"] = data.getLoginKey();
    request["NAME"] = name;
    addClientDescription(request);
    sendChange("recv_NicknameRegist", receiver, success, fail, mstr_BaseUrl, "nicknameregist.php", std::move(request));
}

// Success only notifies the caller; mstr_Name is not changed here.
void NetworkManager::recv_NicknameRegist(const std::string& text) {
    const Json answer = parseAnswer(text);
    if (intOf(answer, "RESULT") == 0) {
        callerSuccess();
        return;
    }
    popupOK(TavLocal::get("기지이름 등록"), TavLocal::get(stringOf(answer, "MESSAGE")));
    callerFail();
}

NetworkItem NetworkManager::executeItem(const std::vector<std::string>& push, const std::vector<std::string>& get,
                                       const std::string& log, engine::GameObject* receiver, const std::string& success,
                                       const std::string& fail) const {
    const GameData& data = GameData::getInstance();
    Json request = Json::object();
    request["SEQ"] = data.getUserSeq();
    request["LOGINKEY"] = data.getLoginKey();
    if (!log.empty()) request["LOGDATA"] = log;

    std::vector<std::string> keys = push;
    auto pushes = [&keys](const std::string& key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    // The level is ranked on the server's copy: it travels with every push of the experience it follows.
    if (pushes("USER_EXP") && !pushes("USER_LEVEL")) keys.push_back("USER_LEVEL");
    // A push that moves the server's counter brings every value that changed since the server last took
    // one: else a local save that pushed only part of its changes would, at equal counters, be lost.
    if (pushes("SAVECNT") && mbln_HaveAcknowledged)
        for (const std::string& key : deviceWinsKeys()) {
            if (pushes(key)) continue;
            const auto value = pushValue(key);
            const auto acked = mdic_Acknowledged.find(key);
            if (value && (acked == mdic_Acknowledged.end() || acked->second != value->dump())) keys.push_back(key);
        }

    Json pushData = Json::object();
    std::map<std::string, std::string, std::less<>> pushed;
    for (const std::string& key : keys)
        if (auto value = pushValue(key)) {
            pushed[key] = value->dump();
            pushData[key] = std::move(*value);
        }

    // Only a push changes anything: a fetch alone carries no request id.
    const std::string reqId = pushData.empty() ? std::string() : newRequestId();
    if (!pushData.empty()) request["PUSHDATA"] = std::move(pushData);
    if (!get.empty()) request["GETDATA"] = get;
    if (!reqId.empty()) request["REQID"] = reqId;
    NetworkItem item = makeItem(true, "recv_ExecuteData", receiver, success, fail, mstr_BaseUrl, "executedata.php",
                                request.dump(-1, ' ', false, Json::error_handler_t::replace));
    item.mstr_ReqId = reqId;
    item.mdic_Pushed = std::move(pushed);
    return item;
}

void NetworkManager::send_ExecuteData(const std::vector<std::string>& push, const std::vector<std::string>& get,
                                      const std::string& log, engine::GameObject* receiver, const std::string& success,
                                      const std::string& fail) {
    sendNetworkItem(executeItem(push, get, log, receiver, success, fail));
}

void NetworkManager::cmd_SendPending(const std::string& datas, engine::GameObject* receiver, const std::string& success,
                                     const std::string& fail, const std::string& log) {
    GameData& data = GameData::getInstance();
    data.setSaveCnt(data.getSaveCnt() + 1);
    const NetworkItem item = executeItem(splitKeys(datas), {}, log, receiver, success, fail);
    // The grant and its push reach the disk in one write: a stop in between loses neither alone.
    Outbox::add(item);
    data.write();
    sendNetworkItem(item);
}

void NetworkManager::sendOutbox() {
    for (NetworkItem& item : Outbox::items(mstr_BaseUrl))
        if (!carries(item.mstr_ReqId)) sendNetworkItem(item);
}

// A list without SAVECNT sends just the named keys; a list with it may grow in send_ExecuteData.
void NetworkManager::cmd_SendData(const std::string& datas, engine::GameObject* receiver, const std::string& success,
                                  const std::string& fail, const std::string& log) {
    send_ExecuteData(splitKeys(datas), {}, log, receiver, success, fail);
}

void NetworkManager::cmd_RecvData(const std::string& datas, engine::GameObject* receiver, const std::string& success,
                                  const std::string& fail, const std::string& log) {
    send_ExecuteData({}, splitKeys(datas), log, receiver, success, fail);
}

// Needs the counter and user state that recv_Login stored. Server 12 against device 12 fetches,
// and device 13 pushes. State 2 fetches even when the device is ahead. The push also fetches NAME,
// which deviceWinsKeys leaves out.
void NetworkManager::cmd_Synchronize(const std::string& log, engine::GameObject* receiver, const std::string& success,
                                     const std::string& fail) {
    const GameData& data = GameData::getInstance();
    // Equal counters take the server's copy: a device that has not saved since its last push gets back
    // what it sent.
    if (data.mn_SaveCntServer >= data.getSaveCnt() || data.mn_UserState == 2)
        send_ExecuteData({}, serverWinsKeys(), log, receiver, success, fail);
    else
        send_ExecuteData(deviceWinsKeys(), {"NAME"}, log, receiver, success, fail);
}

void NetworkManager::recv_ExecuteData(const std::string& text) {
    const Json answer = parseAnswer(text);
    const std::vector<std::string> pendingKeys = Outbox::keysOf(mp_WorkItem.mstr_ReqId);
    const bool wasPending = !mp_WorkItem.mstr_ReqId.empty() && Outbox::remove(mp_WorkItem.mstr_ReqId);
    if (wasPending) GameData::getInstance().write();
    if (intOf(answer, "RESULT") != 0) {
        // A refused attendance claim comes with the server's attendance and day: the places show as it says.
        if (answer.contains("TODAY") && answer.contains("ATTENTION") && answer.contains("ATTENTIONLAST"))
            takeAttendance(GameData::getInstance(), answer);
        popupOK(TavLocal::get("에러"), stringOf(answer, "MESSAGE"));
        callerFail();
        // The device granted what the server refused: it takes the server's values of those keys back.
        if (wasPending && !pendingKeys.empty()) send_ExecuteData({}, pendingKeys, "", nullptr, "", "");
        return;
    }
    const auto got = answer.find("GET");
    const bool fetchedAll = got != answer.end() && got->is_object() && got->contains("SAVECNT");
    if (got != answer.end() && got->is_object()) {
        // A key that a push still on its way carries keeps the device's value: the push will set it.
        auto apply = [&got](const std::string& key) {
            if (!Outbox::holds(key)) applyFetched(key, *got);
        };
        // Option cannons first: the other strings refer to them.
        if (got->contains("OPTION_DATA")) apply("OPTION_DATA");
        for (const auto& [key, value] : got->items())
            if (key != "OPTION_DATA") apply(key);
        // What the server returned is what it holds, even for a key the fetch does not apply ("SETINFO"):
        // a key it did not return is not acknowledged, and the next counted push brings it.
        for (const auto& [key, value] : got->items())
            if (pushValue(key)) mdic_Acknowledged[key] = value.dump();
    }
    for (const auto& [key, value] : mp_WorkItem.mdic_Pushed) mdic_Acknowledged[key] = value;
    // After a whole fetch, or once every key was pushed, a key the server lacks or holds otherwise is
    // known to differ.
    const auto acknowledged = [this](const std::string& key) { return key == "SAVECNT" || mdic_Acknowledged.count(key); };
    if (fetchedAll || std::all_of(deviceWinsKeys().begin(), deviceWinsKeys().end(), acknowledged))
        mbln_HaveAcknowledged = true;
    callerSuccess();
}
