// The account and save messages: login, base-name registration, the save exchange and the
// synchronisation at login.
#include <algorithm>

#include "shared/AppVersion.h"
#include "data/GameData.h"
#include "shared/Log.h"
#include "engine/World.h"
#include "engine/platform/Device.h"
#include "net/NetworkManager.h"
#include "net/SocialManager.h"
#include "progression/StarManager.h"
#include "core/Popups.h"
#include "util/TavLocal.h"

using Json = nlohmann::ordered_json;

namespace {

// Answer values are read through their text, so the server may send numbers or numeric strings.
int intOf(const Json& answer, const char* key) { return GameData::JsonGetInt(answer, key); }
std::string stringOf(const Json& answer, const char* key) { return GameData::JsonGetString(answer, key); }

Json parseAnswer(const std::string& text) {
    Json answer = Json::parse(text, nullptr, false);
    return answer.is_object() ? answer : Json::object();
}

// The client description of login and registration, in its order.
void addClientDescription(Json& request) {
    const SocialManager& social = SocialManager::getInstance();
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

std::vector<std::string> splitKeys(const std::string& datas) {
    std::vector<std::string> keys;
    size_t at = 0;
    while (at <= datas.size()) {
        size_t bar = datas.find('|', at);
        if (bar == std::string::npos) bar = datas.size();
        if (bar > at) keys.push_back(datas.substr(at, bar - at));
        at = bar + 1;
    }
    return keys;
}

}  // namespace

void NetworkManager::send_Login(engine::GameObject* receiver, const std::string& success, const std::string& fail) {
    Json request = Json::object();
    addClientDescription(request);
    sendMessage("recv_Login", receiver, success, fail, mstr_BaseUrl, "login.php", request.dump());
}

void NetworkManager::recv_Login(const std::string& text) {
    const Json answer = parseAnswer(text);
    GameData& data = GameData::getInstance();
    const int result = intOf(answer, "RESULT");
    if (result == 0) {
        data.mbln_DailyEffect = intOf(answer, "DAILYEFFECT") == 1;
        data.mn_DailyCountDo = intOf(answer, "DAILYCOUNT");
        data.mstr_DailyRewardDo = stringOf(answer, "DAILYREWARD");
        data.mn_SaveCntServer = intOf(answer, "SAVECNT");
        data.setUserSeq(intOf(answer, "SEQ"));
        data.setLoginKey(intOf(answer, "LOGINKEY"));
        data.setTocReward(intOf(answer, "TOCREWARD"));
        data.mn_UserState = intOf(answer, "STATE");
        data.mstr_Name = stringOf(answer, "NAME");
        data.mn_Today = intOf(answer, "TODAY");
        const int attention = intOf(answer, "ATTENTION"), last = intOf(answer, "ATTENTIONLAST");
        // A finished eight-day attendance cycle starts again on a new day.
        data.mn_Attention.set(last < data.mn_Today && attention >= 8 ? 0 : attention);
        data.mn_AttentionLast.set(last);
        data.setServerTime(static_cast<int64_t>(GameData::JsonGetULong(answer, "SERVERTIME")));
        // Every login reads the planet afresh: a start time kept from before would pay hours twice or none.
        StarManager& stars = StarManager::getInstance();
        stars.mn_StarTime = static_cast<int64_t>(GameData::JsonGetULong(answer, "STARTIME"));
        stars.setLevel(intOf(answer, "STARLEVEL"));
        if (data.mn_UserState == 1) {
            popupOK(TavLocal::get("로그인"), TavLocal::get("접속이 제한 된 유저입니다."), world().find("SceneLobby"),
                    "cmd_Exit");
            return;
        }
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
    sendMessage("recv_NicknameRegist", receiver, success, fail, mstr_BaseUrl, "nicknameregist.php", request.dump());
}

void NetworkManager::recv_NicknameRegist(const std::string& text) {
    const Json answer = parseAnswer(text);
    if (intOf(answer, "RESULT") == 0) {
        callerSuccess();
        return;
    }
    popupOK(TavLocal::get("기지이름 등록"), TavLocal::get(stringOf(answer, "MESSAGE")));
    callerFail();
}

void NetworkManager::send_ExecuteData(const std::vector<std::string>& push, const std::vector<std::string>& get,
                                      const std::string& log, engine::GameObject* receiver, const std::string& success,
                                      const std::string& fail) {
    const GameData& data = GameData::getInstance();
    Json request = Json::object();
    request["SEQ"] = data.getUserSeq();
    request["LOGINKEY"] = data.getLoginKey();
    if (!log.empty()) request["LOGDATA"] = log;

    std::vector<std::string> keys = push;
    // A push that moves the server's counter brings every value that changed since the server last took
    // one: else a local save that pushed only part of its changes would, at equal counters, be lost.
    const bool movesCounter = std::find(push.begin(), push.end(), "SAVECNT") != push.end();
    if (movesCounter && mbln_HaveAcknowledged)
        for (const std::string& key : deviceWinsKeys()) {
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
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
    if (!pushData.empty()) request["PUSHDATA"] = std::move(pushData);
    if (!get.empty()) request["GETDATA"] = get;

    NetworkItem item;
    item.mstr_Url = mstr_BaseUrl;
    item.mstr_Page = "executedata.php";
    item.mstr_Data = request.dump(-1, ' ', false, Json::error_handler_t::replace);
    item.mstr_RecvMethod = "recv_ExecuteData";
    item.mp_Receiver = engine::Handle<engine::GameObject>::of(receiver);
    item.mstr_CompleteMethod = success;
    item.mstr_FailMethod = fail;
    item.mdic_Pushed = std::move(pushed);
    sendNetworkItem(item);
}

void NetworkManager::cmd_SendData(const std::string& datas, engine::GameObject* receiver, const std::string& success,
                                  const std::string& fail, const std::string& log) {
    send_ExecuteData(splitKeys(datas), {}, log, receiver, success, fail);
}

void NetworkManager::cmd_RecvData(const std::string& datas, engine::GameObject* receiver, const std::string& success,
                                  const std::string& fail, const std::string& log) {
    send_ExecuteData({}, splitKeys(datas), log, receiver, success, fail);
}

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
    if (intOf(answer, "RESULT") != 0) {
        popupOK(TavLocal::get("에러"), stringOf(answer, "MESSAGE"));
        callerFail();
        return;
    }
    const auto got = answer.find("GET");
    const bool fetchedAll = got != answer.end() && got->is_object() && got->contains("SAVECNT");
    if (got != answer.end() && got->is_object()) {
        // Option cannons first: the other strings refer to them.
        if (got->contains("OPTION_DATA")) applyFetched("OPTION_DATA", *got);
        for (const auto& [key, value] : got->items())
            if (key != "OPTION_DATA") applyFetched(key, *got);
    }
    for (const auto& [key, value] : mp_WorkItem.mdic_Pushed) mdic_Acknowledged[key] = value;
    // After the server's whole copy was taken, the device holds exactly what the server has.
    if (fetchedAll)
        for (const std::string& key : deviceWinsKeys())
            if (auto value = pushValue(key)) mdic_Acknowledged[key] = value->dump();
    mbln_HaveAcknowledged = true;
    for (const std::string& key : deviceWinsKeys())
        if (key != "SAVECNT" && !mdic_Acknowledged.count(key)) mbln_HaveAcknowledged = false;
    callerSuccess();
}
