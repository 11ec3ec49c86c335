// The cross-promotion service: the list of promoted games and the record of an install. Plain GET queries
// with plain JSON answers (no wrapping).
#include "data/GameData.h"
#include "engine/Settings.h"
#include "shared/BoundedJson.h"
#include "net/GameListManager.h"
#include "net/NetworkManager.h"
#include "net/SocialManager.h"
#include "core/Popups.h"
#include "util/TavLocal.h"

using Json = nlohmann::ordered_json;

namespace {

// Both requests go to this one page; the Type field tells the service which of them is meant.
constexpr const char* kPage = "GetList.php";
constexpr const char* kMyPackage = "com.palomint.qark2";

// Read anew for each query, so a changed setting takes effect with the next request. The default
// applies while none is stored.
std::string promoId() {
    return engine::Settings::instance().getString(NetworkManager::kPromoIdSetting, NetworkManager::kDefaultPromoId);
}

// The promotion answer is plain JSON straight from the wire: its nesting is bounded like a wrapped one's.
Json parseAnswer(const std::string& text) {
    Json answer = BoundedJson::parseOrdered(text);
    return answer.is_object() ? answer : Json::object();
}

void promoPopup(const char* text) {
    if (Popups* popup = Popups::get())
        popup->show(POPUPTYPE_OK, TavLocal::get("추천게임"), TavLocal::get(text), nullptr, "", "");
}

}  // namespace

void NetworkManager::send_GetTocList(engine::GameObject* receiver, const std::string& success, const std::string& fail) {
    const std::string query = makeQuery({{"Type", "GetList_V2"},
                                         {"ID", promoId()},
                                         {"User", SocialManager::getInstance().getUserID()},
                                         {"MyPackage", kMyPackage}});
    sendMessageGet("recv_GetTocList", receiver, success, fail, mstr_PromoUrl, kPage, query);
}

void NetworkManager::send_TocReceive(const std::string& productId, engine::GameObject* receiver, const std::string& success,
                                     const std::string& fail) {
    // The ask reaches the local save before the service can act on it: a stop from here on is answered
    // by the next start's resend under the same id.
    GameData& data = GameData::getInstance();
    data.mstr_TocReqId = newRequestId();
    data.mstr_TocPackage = productId;
    data.write();
    sendTocItem(receiver, success, fail);
}

void NetworkManager::sendTocPending() {
    const GameData& data = GameData::getInstance();
    if (data.mstr_TocReqId.empty() || carries(data.mstr_TocReqId)) return;
    // The screen that asked is gone: the list manager takes the answer and pays.
    GameListManager* games = GameListManager::ensure(world());
    sendTocItem(games->gameObject(), "doInstallCheck_RewardComplete", "");
}

void NetworkManager::sendTocItem(engine::GameObject* receiver, const std::string& success, const std::string& fail) {
    const GameData& data = GameData::getInstance();
    const std::string query = makeQuery({{"Type", "SetPoint"},
                                         {"ID", promoId()},
                                         {"MyPackage", kMyPackage},
                                         {"User", SocialManager::getInstance().getUserID()},
                                         {"Package", data.mstr_TocPackage},
                                         {"REQID", data.mstr_TocReqId}});
    NetworkItem item = makeItem(false, "recv_TocReceive", receiver, success, fail, mstr_PromoUrl, kPage, query);
    item.mstr_ReqId = data.mstr_TocReqId;
    sendNetworkItem(item);
}

void NetworkManager::recv_GetTocList(const std::string& text) {
    // Without a list manager the answer is dropped, yet the caller still gets its success.
    if (GameListManager* games = GameListManager::getInstance()) {
        // Cleared before the answer is read, so a broken one leaves an empty list instead of
        // outdated entries.
        games->clearTocList();
        const Json answer = parseAnswer(text);
        const auto list = answer.find("list");
        int n = 0;
        if (list != answer.end() && list->is_array())
            for (const Json& entry : *list) {
                if (!entry.is_object()) continue;
                auto item = std::make_unique<GameListItem>();
                // Counts only the entries that are kept: an object, a number and another object
                // give the indexes 0 and 1, without a gap.
                item->mn_Index = n++;
                item->mstr_Name = GameData::JsonGetString(entry, "AppName");
                item->mstr_PackageName = GameData::JsonGetString(entry, "Package");
                item->mstr_ThumbPath = GameData::JsonGetString(entry, "Icon");
                item->mbln_Featured = GameData::JsonGetString(entry, "Featured") == "2";
                // The same code as in recv_TocReceive, where 0 means already paid. Entries with
                // another result keep the state they were created with.
                if (GameData::JsonGetString(entry, "Result") == "0") item->m_State = GAMELISTITEM_STATE_REWARDED;
                games->addTocList(std::move(item));
            }
    }
    callerSuccess();
}

void NetworkManager::recv_TocReceive(const std::string& text) {
    GameData& data = GameData::getInstance();
    GameListManager* games = GameListManager::getInstance();
    // The answer of the kept ask names its own game: after a restart the work item may be another.
    const std::string& reqId = mp_WorkItem.mstr_ReqId;
    const bool kept = !reqId.empty() && reqId == data.mstr_TocReqId;
    GameListItem* item = !games ? nullptr : kept ? games->findTocList(data.mstr_TocPackage) : games->mp_WorkItem;
    bool broken = false;
    const Json answer = parseAnswer(text);
    // An answer without a readable result is none of the service's codes: nothing happens, and a kept ask
    // stays for the next start to ask again.
    const int result = answer.contains("Result") ? GameData::JsonGetInt(answer, "Result", &broken) : -100;
    if (broken) return;
    // A refusal settles the ask.
    const auto refused = [&](const char* message) {
        if (kept) {
            data.mstr_TocReqId.clear();
            data.mstr_TocPackage.clear();
            data.write();
        }
        promoPopup(message);
        callerFail();
    };
    switch (result) {
        case 1:
        case 2:
            // The caller pays when the id is still the kept ask's, and drops the ask in the same write.
            if (item) item->m_State = GAMELISTITEM_STATE_REWARDED;
            return callerSuccess(reqId);
        case 0:
            if (item) item->m_State = GAMELISTITEM_STATE_REWARDED;
            return refused("이미 지급 받았습니다.");
        case -1: return refused("관리 아이디가 잘못 되었습니다.");
        case -2: return refused("유저 아이디가 잘못 되었습니다.");
        case -3: return refused("잘못된 패키지명 입니다.");
        default: return;
    }
}
