#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "net/NetworkItem.h"
#include "progression/RankingManager.h"

namespace engine {
class HttpRequest;
}

// Every exchange with the game server and the cross-promotion service. A caller asks for an operation
// (send_ + message) and names a receiver with its success and failure handlers; the answer handler
// (recv_ + message) updates the state and then runs the caller's handler by name. Transport failures never
// reach the caller: they end in the "네트워크" popup whose OK sends the same request again.
//
// The main channel carries one request at a time; a request sent while another is in flight waits its
// turn (first in, first out), so every answer is read with the handler names of its own request. The
// other-base fetch has a quiet channel of its own.
//
// A scene object that survives scene changes: the first one made is the instance, later copies remove
// themselves. Scenes without one (most tests) have no server: getInstance() is then null.
class NetworkManager : public engine::Component {
public:
    static NetworkManager* getInstance() { return pInstance; }
    // Makes the manager's object in the current world unless one exists; returns the instance.
    static NetworkManager* ensure(engine::World& world);

    // Service roots. `root` is a server's address ("http://127.0.0.1:8080/"); the three roots are its
    // pages "qar/v4/", "coupon/v2/" and "promo/".
    static void useServer(std::string root);
    static std::string mstr_BaseUrl;
    static std::string mstr_CouponUrl;
    static std::string mstr_PromoUrl;
    // Settings read at start-up (see configure()).
    static constexpr const char* kServerSetting = "SERVER_URL";
    static constexpr const char* kTimeoutSetting = "NETWORK_TIMEOUT";  // seconds; 20 when unset
    static constexpr const char* kMarketSetting = "MARKET_URL";
    static constexpr const char* kDebugSetting = "NETWORK_DEBUG";
    static constexpr double kDefaultTimeout = 20;
    // The publisher's id at the cross-promotion service.
    static constexpr const char* kPromoIdSetting = "PROMO_ID";
    static constexpr const char* kDefaultPromoId = "palomint";
    static constexpr const char* kDefaultMarket = "https://play.google.com/store/apps/details?id=com.palomint.qark2";
    // Applies the time-out setting to the HTTP client.
    static void configure();

    // Received answers go to the debug log while on, the login key masked; the setting NETWORK_DEBUG = 0
    // turns it off.
    bool mbln_Debug = true;
    bool mbln_NetworkError = false;
    NetworkItem mp_WorkItem;
    engine::Handle<engine::GameObject> mp_OtherUserReceiver;
    std::string mstr_OtherUserSuccess, mstr_OtherUserFail;
    int mn_OtherUserLevelDelta = 0;

    // ---- Transport ----
    void sendMessage(const std::string& recvMethod, engine::GameObject* receiver, const std::string& completemethod,
                     const std::string& failmethod, const std::string& url, const std::string& page, const std::string& data);
    void sendMessageGet(const std::string& recvMethod, engine::GameObject* receiver, const std::string& completemethod,
                        const std::string& failmethod, const std::string& url, const std::string& page, const std::string& data);
    void sendNetworkItem(const NetworkItem& item);
    // A wrapped POST of a message that changes state: `request` gets a new "REQID", kept with the item
    // for every resend.
    void sendChange(const std::string& recvMethod, engine::GameObject* receiver, const std::string& completemethod,
                    const std::string& failmethod, const std::string& url, const std::string& page,
                    nlohmann::ordered_json request);
    // 32 lowercase hexadecimal digits from the system's entropy source (the game's seeded generator
    // stays untouched, so seeded runs draw the same numbers).
    static std::string newRequestId();
    // A GET query from names and values, each URL-encoded.
    static std::string makeQuery(const std::vector<std::pair<std::string, std::string>>& fields);
    void LoadingOn();
    void LoadingOff();
    void cmd_Retry();
    void cmd_Move_Market();
    // A main-channel request is in flight (or waiting for the retry popup's OK), or queued.
    bool isBusy() const { return mbln_InFlight || !mlst_Queue.empty(); }
    size_t queuedCount() const { return mlst_Queue.size(); }

    // The other-base channel: a wrapped POST of `data` to "getotheruser.php" under the game server's root.
    // No overlay, no popup, no work item; a second fetch takes over the receiver slot of the first.
    void sendOtherUser(const nlohmann::ordered_json& data, engine::GameObject* receiver, const std::string& success,
                       const std::string& fail);

    // Other players' bases near the player's strength (NetworkManager_OtherUser.cpp): "LEVEL" is the
    // layout's level plus the offset, which an ordinary fetch raises by 2 after asking and a forced
    // one leaves; nLevel is not sent. The answer's JSON text goes to the caller's handlers directly.
    void send_OtherUserData(int nLevel, bool blnForce, engine::GameObject* receiver, const std::string& success,
                            const std::string& fail);
    void cmd_OtherUserDeltaReset() { mn_OtherUserLevelDelta = 0; }

    // ---- Account and save messages ----
    void send_Login(engine::GameObject* receiver, const std::string& success, const std::string& fail);
    void send_NicknameRegist(const std::string& name, engine::GameObject* receiver, const std::string& success,
                             const std::string& fail);
    void send_ExecuteData(const std::vector<std::string>& push, const std::vector<std::string>& get,
                          const std::string& log, engine::GameObject* receiver, const std::string& success,
                          const std::string& fail);
    // Pushes the field set `datas` ("SAVECNT|GOLD|..."), with a log line for the server's records.
    void cmd_SendData(const std::string& datas, engine::GameObject* receiver = nullptr, const std::string& success = "",
                      const std::string& fail = "", const std::string& log = "");
    // The push of a one-shot change granted on the device (a collection, a paid continue): counts the
    // local save and writes it together with the push, which stays in the local save (Outbox) until the
    // server answers it. A refusal fetches the server's values of its keys back.
    void cmd_SendPending(const std::string& datas, engine::GameObject* receiver = nullptr,
                         const std::string& success = "", const std::string& fail = "", const std::string& log = "");
    // Sends the kept pushes that are not already on their way (after a login, before its synchronisation).
    void sendOutbox();
    // Fetches the keys of `datas`.
    void cmd_RecvData(const std::string& datas, engine::GameObject* receiver = nullptr, const std::string& success = "",
                      const std::string& fail = "", const std::string& log = "");
    // The save exchange after a login: the larger save counter decides whose copy wins.
    void cmd_Synchronize(const std::string& log, engine::GameObject* receiver, const std::string& success,
                         const std::string& fail);

    // ---- Battle-mode, ranking and coupon messages ----
    void send_PVPReady(engine::GameObject* receiver, const std::string& success, const std::string& fail);
    void send_PVPReward(engine::GameObject* receiver, const std::string& success, const std::string& fail);
    void send_PVPStart(engine::GameObject* receiver, const std::string& success, const std::string& fail);
    void send_PVPFinish(engine::GameObject* receiver, const std::string& success, const std::string& fail);
    void send_Ranking(RANKTYPE type, engine::GameObject* receiver, const std::string& success, const std::string& fail);
    void send_Coupon(const std::string& CouponCode, engine::GameObject* receiver, const std::string& success,
                     const std::string& fail);
    void recv_PVPReady(const std::string& text);
    void recv_PVPReward(const std::string& text);
    void recv_PVPStart(const std::string& text);
    void recv_PVPFinish(const std::string& text);
    void recv_Ranking(const std::string& text);
    void recv_Coupon(const std::string& text);

    // ---- Cross-promotion messages (NetworkManager_Promo.cpp) ----
    void send_GetTocList(engine::GameObject* receiver, const std::string& success, const std::string& fail);
    // Keeps the ask in the local save (a new request id, the package) and sends it.
    void send_TocReceive(const std::string& productId, engine::GameObject* receiver, const std::string& success,
                         const std::string& fail);
    // Sends the kept ask again under its id unless it is already on its way (after a login, before the
    // list is fetched); the list manager pays from its answer.
    void sendTocPending();
    void recv_GetTocList(const std::string& text);
    void recv_TocReceive(const std::string& text);

    void recv_Login(const std::string& text);
    void recv_NicknameRegist(const std::string& text);
    void recv_ExecuteData(const std::string& text);

    // The push value of a save key as the state holds it now; null for a key the exchange cannot push.
    static std::optional<nlohmann::ordered_json> pushValue(std::string_view key);
    // Applies the value of one key of a fetched object; unknown keys are ignored.
    static void applyFetched(std::string_view key, const nlohmann::ordered_json& fetched);

    // The key lists of the synchronisation.
    static const std::vector<std::string>& serverWinsKeys();
    static const std::vector<std::string>& deviceWinsKeys();

    void awake() override;
    void update() override;
    void onDestroy() override;
    const engine::CommandMap* commands() const override;

private:
    void sendItem(bool post, const std::string& recvMethod, engine::GameObject* receiver, const std::string& completemethod,
                  const std::string& failmethod, const std::string& url, const std::string& page, const std::string& data);
    NetworkItem executeItem(const std::vector<std::string>& push, const std::vector<std::string>& get,
                            const std::string& log, engine::GameObject* receiver, const std::string& success,
                            const std::string& fail) const;
    static NetworkItem makeItem(bool post, const std::string& recvMethod, engine::GameObject* receiver,
                                const std::string& completemethod, const std::string& failmethod, const std::string& url,
                                const std::string& page, const std::string& data);
    void sendTocItem(engine::GameObject* receiver, const std::string& success, const std::string& fail);
    // A request of that id is in flight or queued.
    bool carries(const std::string& reqId) const;
    void startWorkItem();
    bool waitMain();
    void answerMain(const std::string& handler, const std::string& text);
    void finishMain();
    void showRetry(const std::string& message);
    // Runs the work item's caller handler by name (nothing without a receiver or a name).
    void callerSuccess(const std::string& arg = {}) const;
    void callerFail() const;

    // The values of the last push the server acknowledged, by key: a push carrying "SAVECNT" adds every
    // pushable key whose value differs from them, so the server's copy never lags behind the counter.
    std::map<std::string, std::string, std::less<>> mdic_Acknowledged;
    bool mbln_HaveAcknowledged = false;  // after a whole push or fetch: a key it lacks differs

    std::deque<NetworkItem> mlst_Queue;
    bool mbln_InFlight = false;
    bool mbln_RetryShown = false;  // the request failed and waits for the retry popup's OK
    std::string mstr_RetryMessage;
    std::shared_ptr<engine::HttpRequest> mp_Request;

    static inline NetworkManager* pInstance = nullptr;
};
