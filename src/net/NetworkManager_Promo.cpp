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

constexpr const char* kPage = "GetList.php";
constexpr const char* kMyPackage = "com.palomint.qark2";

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
    // The reward is paid once per install: a resend carries the id of the first ask.
    const std::string reqId = newRequestId();
    const std::string query = makeQuery({{"Type", "SetPoint"},
                                         {"ID", promoId()},
                                         {"MyPackage", kMyPackage},
                                         {"User", SocialManager::getInstance().getUserID()},
                                         {"Package", productId},
                                         {"REQID", reqId}});
    NetworkItem item = makeItem(false, "recv_TocReceive", receiver, success, fail, mstr_PromoUrl, kPage, query);
    item.mstr_ReqId = reqId;
    sendNetworkItem(item);
}

void NetworkManager::recv_GetTocList(const std::string& text) {
    if (GameListManager* games = GameListManager::getInstance()) {
        games->clearTocList();
        const Json answer = parseAnswer(text);
        const auto list = answer.find("list");
        int n = 0;
        if (list != answer.end() && list->is_array())
            for (const Json& entry : *list) {
                if (!entry.is_object()) continue;
                auto item = std::make_unique<GameListItem>();
                item->mn_Index = n++;
                item->mstr_Name = GameData::JsonGetString(entry, "AppName");
                item->mstr_PackageName = GameData::JsonGetString(entry, "Package");
                item->mstr_ThumbPath = GameData::JsonGetString(entry, "Icon");
                item->mbln_Featured = GameData::JsonGetString(entry, "Featured") == "2";
                if (GameData::JsonGetString(entry, "Result") == "0") item->m_State = GAMELISTITEM_STATE_REWARDED;
                games->addTocList(std::move(item));
            }
    }
    callerSuccess();
}

void NetworkManager::recv_TocReceive(const std::string& text) {
    GameListManager* games = GameListManager::getInstance();
    GameListItem* item = games ? games->mp_WorkItem : nullptr;
    bool broken = false;
    const Json answer = parseAnswer(text);
    // An answer without a readable result is none of the service's codes: nothing happens.
    const int result = answer.contains("Result") ? GameData::JsonGetInt(answer, "Result", &broken) : -100;
    if (broken) return;
    switch (result) {
        case 1:
        case 2:
            if (item) item->m_State = GAMELISTITEM_STATE_REWARDED;
            return callerSuccess();
        case 0:
            if (item) item->m_State = GAMELISTITEM_STATE_REWARDED;
            promoPopup("이미 지급 받았습니다.");
            return callerFail();
        case -1: promoPopup("관리 아이디가 잘못 되었습니다."); return callerFail();
        case -2: promoPopup("유저 아이디가 잘못 되었습니다."); return callerFail();
        case -3: promoPopup("잘못된 패키지명 입니다."); return callerFail();
        default: return;
    }
}
