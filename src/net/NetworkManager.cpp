/*
 * Sends game messages one at a time over a main channel and hands each answer to a handler by
 * name. makeItem() packs a message, sendNetworkItem() starts or queues it, startWorkItem() signs
 * and sends it, waitMain() polls for the answer, and finishMain() takes the next from the queue.
 * mp_WorkItem holds the current message throughout, and callerSuccess() and callerFail() read the
 * caller from it. A failed or unreadable answer keeps the channel busy behind a retry popup until
 * cmd_Retry(). sendOtherUser() runs beside all this, with neither queue nor popup.
 */
#include "net/NetworkManager.h"

#include <algorithm>

#include "engine/Commands.h"
#include "shared/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/net/Http.h"
#include "engine/platform/Device.h"
#include "engine/platform/LinkOpener.h"
#include "data/GameData.h"
#include "shared/WireFormat.h"
#include "core/Popups.h"
#include "net/LoadingCover.h"
#include "util/TavLocal.h"

std::string NetworkManager::mstr_BaseUrl = "http://127.0.0.1:8080/qar/v4/";
std::string NetworkManager::mstr_CouponUrl = "http://127.0.0.1:8080/coupon/v2/";
std::string NetworkManager::mstr_PromoUrl = "http://127.0.0.1:8080/promo/";

namespace {

constexpr const char* kTransportFailed = "통신을 실패 했습니다.";
constexpr const char* kDataBroken = "데이터에 오류가 있습니다. 다시 시도합니다.";

// The login key stays out of the debug log.
std::string forLog(const std::string& json) {
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(json, nullptr, false);
    if (!parsed.is_object()) return json;
    if (parsed.contains("LOGINKEY")) parsed["LOGINKEY"] = "***";
    return parsed.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// An answer of the game server always says how the request went: one without a readable "RESULT" is
// as broken as one whose digest fails, never a success.
bool hasResult(const nlohmann::ordered_json& answer) {
    if (!answer.is_object() || !answer.contains("RESULT")) return false;
    bool broken = false;
    GameData::JsonGetInt(answer, "RESULT", &broken);
    return !broken;
}

// A request carries the account and login key of the moment it goes out, not of the moment it was made:
// one queued behind a login, or resent after the login key changed, would else be refused.
void signNow(NetworkItem& item) {
    if (!item.mbln_IsPost) return;
    nlohmann::ordered_json request = nlohmann::ordered_json::parse(item.mstr_Data, nullptr, false);
    // Only fields already in the body are refreshed: one without a login key goes out as made, and
    // an existing REQID is left alone, so a resend still counts as the same request.
    if (!request.is_object() || !request.contains("LOGINKEY")) return;
    const GameData& data = GameData::getInstance();
    request["LOGINKEY"] = data.getLoginKey();
    for (const char* seq : {"SEQ", "USERSEQ"})
        if (request.contains(seq)) request[seq] = data.getUserSeq();
    item.mstr_Data = request.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string NetworkManager::newRequestId() { return engine::Device::randomHex(32); }

NetworkManager* NetworkManager::ensure(engine::World& world) {
    if (pInstance) return pInstance;
    engine::GameObject* object = world.create("NetworkManager");
    world.dontDestroyOnLoad(object);
    return object->addComponent<NetworkManager>();
}

// With root "srv" the first base becomes "srv/qar/v4/". Items made earlier keep the base they
// copied, even when they are resent.
void NetworkManager::useServer(std::string root) {
    if (!root.empty() && root.back() != '/') root += '/';
    mstr_BaseUrl = root + "qar/v4/";
    mstr_CouponUrl = root + "coupon/v2/";
    mstr_PromoUrl = root + "promo/";
}

void NetworkManager::configure() {
    engine::Http::setTimeout(engine::Settings::instance().getFloat(kTimeoutSetting, static_cast<float>(kDefaultTimeout)));
}

void NetworkManager::awake() {
    if (pInstance && pInstance != this) {
        engine::destroy(gameObject());
        return;
    }
    pInstance = this;
    engine::dontDestroyOnLoad(gameObject());
    mbln_Debug = engine::Settings::instance().getInt(kDebugSetting, 1) != 0;
}

void NetworkManager::onDestroy() {
    // A copy that awake() threw out must not clear the pointer to the real one.
    if (pInstance == this) pInstance = nullptr;
}

// ---- Transport ----

void NetworkManager::sendMessage(const std::string& recvMethod, engine::GameObject* receiver,
                                 const std::string& completemethod, const std::string& failmethod,
                                 const std::string& url, const std::string& page, const std::string& data) {
    sendItem(true, recvMethod, receiver, completemethod, failmethod, url, page, data);
}

void NetworkManager::sendMessageGet(const std::string& recvMethod, engine::GameObject* receiver,
                                    const std::string& completemethod, const std::string& failmethod,
                                    const std::string& url, const std::string& page, const std::string& data) {
    sendItem(false, recvMethod, receiver, completemethod, failmethod, url, page, data);
}

void NetworkManager::sendChange(const std::string& recvMethod, engine::GameObject* receiver,
                                const std::string& completemethod, const std::string& failmethod, const std::string& url,
                                const std::string& page, nlohmann::ordered_json request) {
    // One id goes to two places: into the body for the server and into the item, where carries()
    // looks for it.
    const std::string reqId = newRequestId();
    request["REQID"] = reqId;
    NetworkItem item = makeItem(true, recvMethod, receiver, completemethod, failmethod, url, page,
                                request.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    item.mstr_ReqId = reqId;
    sendNetworkItem(item);
}

void NetworkManager::sendItem(bool post, const std::string& recvMethod, engine::GameObject* receiver,
                              const std::string& completemethod, const std::string& failmethod, const std::string& url,
                              const std::string& page, const std::string& data) {
    sendNetworkItem(makeItem(post, recvMethod, receiver, completemethod, failmethod, url, page, data));
}

NetworkItem NetworkManager::makeItem(bool post, const std::string& recvMethod, engine::GameObject* receiver,
                                     const std::string& completemethod, const std::string& failmethod,
                                     const std::string& url, const std::string& page, const std::string& data) {
    NetworkItem item;
    item.mbln_IsPost = post;
    item.mstr_Url = url;
    item.mstr_Page = page;
    item.mstr_Data = data;
    item.mstr_RecvMethod = recvMethod;
    item.mp_Receiver = engine::Handle<engine::GameObject>::of(receiver);
    item.mstr_CompleteMethod = completemethod;
    item.mstr_FailMethod = failmethod;
    return item;
}

// Pairs a/1 and b/2 give "a=1&b=2". Encoding names and values keeps a & or = inside them from
// splitting the query.
std::string NetworkManager::makeQuery(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string query;
    for (const auto& [name, value] : fields) {
        if (!query.empty()) query += '&';
        query += engine::Http::urlEncode(name) + "=" + engine::Http::urlEncode(value);
    }
    return query;
}

// While one message is out the rest wait in order: with A out, B and then C sent, B goes when A
// ends and C after B.
void NetworkManager::sendNetworkItem(const NetworkItem& item) {
    if (isBusy()) {
        mlst_Queue.push_back(item);
        return;
    }
    mp_WorkItem = item;
    startWorkItem();
}

// mp_WorkItem isn't cleared when a message ends, so the flag has to be tested too, or a finished
// id would still count. A message held by the retry popup is still in flight and counts. Pass a
// real id: messages that only read carry an empty one and would match it.
bool NetworkManager::carries(const std::string& reqId) const {
    const auto same = [&reqId](const NetworkItem& item) { return item.mstr_ReqId == reqId; };
    return (mbln_InFlight && same(mp_WorkItem)) || std::any_of(mlst_Queue.begin(), mlst_Queue.end(), same);
}

// Serves the first send, the next from the queue and a retry alike, which is why the error flags
// are reset here.
void NetworkManager::startWorkItem() {
    mbln_InFlight = true;
    mbln_NetworkError = false;
    mbln_RetryShown = false;
    // Signed in the work item itself and just before wrapping, so the body sent holds the current
    // key.
    signNow(mp_WorkItem);
    if (mp_WorkItem.mbln_IsPost)
        mp_Request = engine::Http::postForm(mp_WorkItem.getFullUrl(), WireFormat::FORM_FIELD, WireFormat::wrap(mp_WorkItem.mstr_Data));
    else
        mp_Request = engine::Http::get(mp_WorkItem.getFullUrl() + "?" + mp_WorkItem.mstr_Data);
    LoadingOn();
    engine::startRoutine(this, [this] { return waitMain(); });
}

bool NetworkManager::waitMain() {
    engine::Http::poll();
    if (!mp_Request || mp_Request->pending()) return true;
    LoadingOff();
    // Moving the request out leaves mp_Request empty. The local pointer keeps the body alive while
    // the handler reads it, even though finishMain() may put the next request into the member.
    const std::shared_ptr<engine::HttpRequest> request = std::move(mp_Request);
    // Polling ends here, but the message stays in flight; cmd_Retry() starts a new routine for it.
    if (request->failed()) {
        if (mbln_Debug) engine::logInfo("RECV FAIL = " + request->error());
        showRetry(kTransportFailed);
        return false;
    }
    // GET answers come unwrapped and need no "RESULT", so the handler gets the body as received
    // and has to judge it itself.
    if (!mp_WorkItem.mbln_IsPost) {
        answerMain(mp_WorkItem.mstr_RecvMethod, request->body());
        return false;
    }
    // The answer within the depth bound, its nulls emptied; one without a readable "RESULT" is broken too.
    const auto text = WireFormat::readAnswer(request->body());
    if (!text || !hasResult(nlohmann::ordered_json::parse(*text, nullptr, false))) {
        if (mbln_Debug) engine::logInfo("RECV DATA = " + request->body());
        showRetry(kDataBroken);
        return false;
    }
    if (mbln_Debug) engine::logInfo("RECV DATA = " + forLog(*text));
    answerMain(mp_WorkItem.mstr_RecvMethod, *text);
    return false;
}

void NetworkManager::answerMain(const std::string& handler, const std::string& text) {
    // Requests sent from inside the answer handler queue behind those already waiting.
    engine::sendCommand(gameObject(), handler, text);
    // Has to come after the handler, which still needs mp_WorkItem to reach the caller;
    // finishMain() may replace it.
    finishMain();
}

void NetworkManager::finishMain() {
    // With the queue empty the channel is free again; otherwise startWorkItem() sets the flag back
    // for the next message.
    mbln_InFlight = false;
    if (mlst_Queue.empty()) return;
    mp_WorkItem = std::move(mlst_Queue.front());
    mlst_Queue.pop_front();
    startWorkItem();
}

void NetworkManager::showRetry(const std::string& message) {
    // mbln_InFlight stays set, so new messages queue behind the failed one instead of overtaking
    // it. The text is kept because update() may have to show it again, or for the first time if no
    // Popups exists yet.
    mbln_NetworkError = true;
    mbln_RetryShown = true;
    mstr_RetryMessage = message;
    if (Popups* popup = Popups::get())
        popup->showPinned(POPUPTYPE_OK, TavLocal::get("네트워크"), TavLocal::get(message), gameObject(), "cmd_Retry", "");
}

void NetworkManager::update() {
    // A scene change takes the scene's popup with it: the retry popup comes back on the next scene's.
    if (!mbln_RetryShown) return;
    Popups* popup = Popups::get();
    if (popup && !popup->isPinnedFor(gameObject()))
        popup->showPinned(POPUPTYPE_OK, TavLocal::get("네트워크"),
                          TavLocal::get(mstr_RetryMessage),
                          gameObject(), "cmd_Retry", "");
}

void NetworkManager::cmd_Retry() {
    // Only the request that the retry popup holds is sent again, unchanged.
    if (!mbln_RetryShown) return;
    // The request id stays the same, while startWorkItem() signs the message with the current
    // login key. It also clears mbln_RetryShown, so a second press does nothing.
    startWorkItem();
}

void NetworkManager::cmd_Move_Market() {
    engine::LinkOpener::open(engine::Settings::instance().getString(kMarketSetting, kDefaultMarket));
}

void NetworkManager::LoadingOn() {
    if (LoadingCover* cover = LoadingCover::get()) cover->setLoading(true);
}

void NetworkManager::LoadingOff() {
    if (LoadingCover* cover = LoadingCover::get()) cover->setLoading(false);
}

// Meant to be called from within an answer handler: once finishMain() has run, mp_WorkItem may
// belong to another caller. A receiver that is gone or an empty handler name ends the matter
// quietly.
void NetworkManager::callerSuccess(const std::string& arg) const {
    if (engine::GameObject* receiver = mp_WorkItem.mp_Receiver.get(); receiver && !mp_WorkItem.mstr_CompleteMethod.empty())
        engine::sendCommand(receiver, mp_WorkItem.mstr_CompleteMethod, arg);
}

void NetworkManager::callerFail() const {
    if (engine::GameObject* receiver = mp_WorkItem.mp_Receiver.get(); receiver && !mp_WorkItem.mstr_FailMethod.empty())
        engine::sendCommand(receiver, mp_WorkItem.mstr_FailMethod);
}

// ---- Other-base channel ----

void NetworkManager::sendOtherUser(const nlohmann::ordered_json& data, engine::GameObject* receiver,
                                   const std::string& success, const std::string& fail) {
    mp_OtherUserReceiver = engine::Handle<engine::GameObject>::of(receiver);
    mstr_OtherUserSuccess = success;
    mstr_OtherUserFail = fail;
    // Goes straight to Http, so it neither waits for the main channel nor holds it up, and it
    // shows no loading cover.
    std::shared_ptr<engine::HttpRequest> request = engine::Http::postForm(
        mstr_BaseUrl + "getotheruser.php", WireFormat::FORM_FIELD, WireFormat::wrap(data.dump()));
    engine::startRoutine(this, [this, request] {
        engine::Http::poll();
        if (request->pending()) return true;
        // Looked up only now, as the receiver may have gone while the answer was under way.
        engine::GameObject* target = mp_OtherUserReceiver.get();
        // A failed transfer and an unreadable answer both take the fail path. "RESULT" isn't
        // looked at here, so the success handler has to check it.
        const auto text = request->failed() ? std::nullopt : WireFormat::readAnswer(request->body());
        if (!text) {
            if (target && !mstr_OtherUserFail.empty()) engine::sendCommand(target, mstr_OtherUserFail);
            return false;
        }
        if (target && !mstr_OtherUserSuccess.empty()) engine::sendCommand(target, mstr_OtherUserSuccess, *text);
        return false;
    });
}

const engine::CommandMap* NetworkManager::commands() const {
    // The recv_ names have to match the recvMethod given with each message, since answerMain() has
    // the handler looked up by that string.
    static const engine::CommandMap map = engine::CommandMap::of<NetworkManager>({
        {"cmd_Retry", &NetworkManager::cmd_Retry},
        {"cmd_Move_Market", &NetworkManager::cmd_Move_Market},
        {"recv_Login", &NetworkManager::recv_Login},
        {"recv_NicknameRegist", &NetworkManager::recv_NicknameRegist},
        {"recv_ExecuteData", &NetworkManager::recv_ExecuteData},
        {"recv_PVPReady", &NetworkManager::recv_PVPReady},
        {"recv_PVPReward", &NetworkManager::recv_PVPReward},
        {"recv_PVPStart", &NetworkManager::recv_PVPStart},
        {"recv_PVPFinish", &NetworkManager::recv_PVPFinish},
        {"recv_Ranking", &NetworkManager::recv_Ranking},
        {"recv_Coupon", &NetworkManager::recv_Coupon},
        {"recv_GetTocList", &NetworkManager::recv_GetTocList},
        {"recv_TocReceive", &NetworkManager::recv_TocReceive},
        {"cmd_OtherUserDeltaReset", &NetworkManager::cmd_OtherUserDeltaReset},
    });
    return &map;
}
