/*
 * Shows a batch of drawn artefacts as cards that turn over one after another. A caller queues
 * entries with addArtefact, then finish or UIFinish turns them into cards, each with its own delay
 * routine. The last card sends cmd_Complete when it is revealed, and only then do the close button
 * and, if set, the retry button appear. Closing or retrying empties the screen and then sends a
 * command back to whoever filled it. reset clears the retry settings as well, so setRetry has to
 * come after it.
 */
#include "ui/UI_Artefact.h"

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "ui/PanelTools.h"
#include "ui/PopupManager.h"
#include "ui/ShopManager.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"
#include "util/TavText.h"
#include "util/TavUtility.h"

using engine::GameObject;

namespace {

// Applies to pictures made from templates in setting; ready-made ones in settingUI keep a scale of
// 1.
constexpr float kPictureScale = 0.6f;  // a template picture on its card
constexpr const char* kParked = "Parked";  // where ready-made pictures wait, hidden, for their cards

}  // namespace

// ---- One card ----

void UI_Artefact_Item::prepare(float fDelay, const std::string& strName, GameObject* obj, const std::string& cmd) {
    // The shared second half of setting and settingUI. It expects mp_Next to be assigned already,
    // and hides picture and name until the reveal.
    if (mp_Next) mp_Next->setActive(false);
    if (mp_lblName) {
        mp_lblName->setText(strName);
        mp_lblName->gameObject()->setActive(false);
    }
    // Kept as a handle, not a pointer, because the receiver may be gone by the time the delay is
    // over.
    mp_Receiver = obj ? obj->handle() : engine::Handle<GameObject>{};
    mstr_Method = cmd;
    doEffect_ct(fDelay);
}

void UI_Artefact_Item::setting(float fDelayTime, const std::string& objNext, const std::string& strName, GameObject* obj,
                               const std::string& cmd) {
    // An unknown template leaves the card without a picture, yet it still turns over and sends its
    // command. The batch can therefore complete even if one picture is missing.
    mp_Next = engine::Templates::has(objNext) ? engine::instantiate(objNext, {}, 0, gameObject()) : nullptr;
    if (mp_Next) {
        TavUtility::ChangeLayersRecursively(mp_Next, "UI");
        mp_Next->setLocalPosition({});
        mp_Next->setLocalScale({kPictureScale, kPictureScale});
    }
    prepare(fDelayTime, strName, obj, cmd);
}

void UI_Artefact_Item::settingUI(float fDelayTime, GameObject* objNext, const std::string& strName, GameObject* obj,
                                 const std::string& cmd) {
    mp_Next = objNext;
    if (mp_Next) {
        // The card adopts the existing object rather than copying it, so the picture now goes away
        // with the card. Position and scale are reset because they came from its former parent.
        mp_Next->setParent(gameObject(), false);
        TavUtility::ChangeLayersRecursively(mp_Next, "UI");
        mp_Next->setLocalPosition({});
        mp_Next->setLocalScale({1, 1});
    }
    prepare(fDelayTime, strName, obj, cmd);
}

void UI_Artefact_Item::setColor(engine::Color c) {
    if (mp_Before) mp_Before->setColor(c);
}

// Shows the cover and hides the picture, then starts the routine that waits before calling reveal.
void UI_Artefact_Item::doEffect_ct(float fDelay) {
    if (mp_Before) mp_Before->gameObject()->setActive(true);
    if (mp_Next) mp_Next->setActive(false);
    float waited = 0;
    // The lambda keeps its own copy of waited and is mutable so that it can add to it between
    // steps. Returning true keeps it running. With a delay of 0.5 and steps of 0.2 seconds it
    // reaches 0.2, 0.4 and 0.6, and reveals on the third.
    engine::startRoutine(this, [this, waited, fDelay]() mutable {
        // Unscaled time, so the cards still turn over while the game's time scale is zero.
        waited += engine::Time::unscaledDeltaTime();
        if (waited < fDelay) return true;
        reveal();
        return false;
    });
}

void UI_Artefact_Item::reveal() {
    mbln_Revealed = true;
    if (mp_Before) mp_Before->gameObject()->setActive(false);
    // The effect is a template copy; a fresh copy from the same template bursts where it sits.
    if (mp_Effect && engine::Templates::has(mp_Effect->name()))
        if (GameObject* burst = engine::instantiate(mp_Effect->name(), {}, 0, mp_Effect->parent())) {
            burst->setLocalPosition(mp_Effect->localPosition());
            burst->setLocalRotation(mp_Effect->localRotation());
            burst->setLocalScale(mp_Effect->localScale());
            TavUtility::ChangeLayersRecursively(burst, "UI");
            burst->setActive(true);
        }
    if (mp_Next) mp_Next->setActive(true);
    if (mp_lblName) mp_lblName->gameObject()->setActive(true);
    // Sent after the picture and name are visible, so cmd_Complete can't bring up the buttons
    // before the last card is open.
    if (!mstr_Method.empty()) engine::sendCommand(mp_Receiver, mstr_Method);
    playEffect("ARTEFACT");
}

// ---- The screen ----

void UI_Artefact::start() {
    if (!mlbl_EventPrice) return;
    const ShopManager* shop = ShopManager::getInstance();
    const ShopItem* offer = shop ? shop->getItem(SHOPITEMTYPE_EVENT, 0) : nullptr;
    // With no event offer the price is blank and the button keeps the caption it was built with.
    mlbl_EventPrice->setText(offer ? offer->getPriceString() : "");
    // The button names the offer it buys, as the catalogue has it.
    if (engine::GameObject* caption = offer ? gameObject()->find("btn_Buy/Label") : nullptr)
        if (auto* label = caption->getComponent<engine::UILabel>())
            label->setText(fillFormat(TavLocal::get("{0} 구매"), {TavLocal::get(offer->mstr_Name)}));
}

// Empties the screen for the next batch. Call it before queueing entries, because it also throws
// away any that are still waiting.
void UI_Artefact::reset() {
    if (mp_Grid)
        for (GameObject* card : std::vector<GameObject*>(mp_Grid->gameObject()->children())) panel::discard(card);
    // Pictures added and never carded go with the lists.
    for (Item& item : mlst_Items)
        if (GameObject* o = item.mp_Object.get()) panel::discard(o);
    mlst_Items.clear();
    mlst_Names.clear();
    if (mp_Close) mp_Close->setActive(false);
    disableRetry();
}

void UI_Artefact::addArtefact(const std::string& prefab, const std::string& strName) {
    // The two lists run in parallel: entry i of one belongs to entry i of the other, so they must
    // grow and be cleared together. Entries added by template name are for finish, which reads
    // only that name.
    mlst_Items.push_back({prefab, {}});
    mlst_Names.push_back(strName);
}

void UI_Artefact::addArtefact(GameObject* picture, const std::string& strName) {
    // The waiting place is an inactive child created on first use. A picture is hidden through its
    // parent, so its own active flag isn't touched.
    if (picture) {
        GameObject* parked = gameObject()->find(kParked);
        if (!parked) {
            parked = gameObject()->world().create(kParked, gameObject());
            parked->setActive(false);
        }
        picture->setParent(parked, false);
    }
    // A null picture still gets an entry, which keeps the two lists aligned and gives the name its
    // card. Such entries are for UIFinish, which reads only the object.
    mlst_Items.push_back({"", picture ? picture->handle() : engine::Handle<GameObject>{}});
    mlst_Names.push_back(strName);
}

void UI_Artefact::setRetry(GameObject* receiver, const std::string& method, int nPrice) {
    mp_Retry = gameObject()->find("btn_Retry");
    if (mp_Retry) {
        // Stays hidden until cmd_Complete, so a retry can't be pressed while cards are still
        // closed.
        mp_Retry->setActive(false);
        panel::setText(mp_Retry, "lblPrice", std::to_string(nPrice));
    }
    mp_RetryReceiver = receiver ? receiver->handle() : engine::Handle<GameObject>{};
    mstr_RetryMethod = method;
    mn_RetryPrice = nPrice;
}

void UI_Artefact::disableRetry() {
    // Looked up by name instead of using mp_Retry, which is null until setRetry has run; a button
    // that was built visible is hidden this way too.
    if (GameObject* retry = gameObject()->find("btn_Retry")) retry->setActive(false);
    mp_Retry = nullptr;
    mp_RetryReceiver = {};
    mstr_RetryMethod.clear();
    mn_RetryPrice = 0;
}

void UI_Artefact::show() {
    UIManager* ui = UIManager::getInstance();
    // The object is compared as well as the name, so a different panel registered under the same
    // name isn't opened. Going through showUI puts the screen in the shown list, which pauses the
    // battle.
    if (ui && ui->getUI(gameObject()->name()) == gameObject())
        ui->showUI(gameObject()->name());
    else
        gameObject()->setActive(true);
}

void UI_Artefact::hide() {
    UIManager* ui = UIManager::getInstance();
    if (ui && ui->getUI(gameObject()->name()) == gameObject()) ui->hideUI(gameObject()->name());
    // Needed even after hideUI, which does nothing for a panel that isn't in the shown list.
    gameObject()->setActive(false);
}

UI_Artefact_Item* UI_Artefact::newCard() {
    // Returns null without a grid or card template; makeItem and makeUIItem pass that on to their
    // callers.
    if (!mp_Grid || !engine::Templates::has(mPrefab_ArtefactItem)) return nullptr;
    GameObject* card = engine::instantiate(mPrefab_ArtefactItem, {}, 0, mp_Grid->gameObject());
    if (!card) return nullptr;
    card->setLocalScale({1, 1});
    auto* item = card->getComponent<UI_Artefact_Item>();
    if (item) item->setColor(m_Color);
    return item;
}

UI_Artefact_Item* UI_Artefact::makeItem(float fDelay, const std::string& prefab, const std::string& strName,
                                        GameObject* obj, const std::string& cmd) {
    UI_Artefact_Item* item = newCard();
    if (item) item->setting(fDelay, prefab, strName, obj, cmd);
    return item;
}

UI_Artefact_Item* UI_Artefact::makeUIItem(float fDelay, GameObject* picture, const std::string& strName,
                                          GameObject* obj, const std::string& cmd) {
    UI_Artefact_Item* item = newCard();
    if (item) item->settingUI(fDelay, picture, strName, obj, cmd);
    return item;
}

void UI_Artefact::finish() {
    // Only the last card is given a receiver and command, so completion is reported once. An empty
    // batch makes no cards and therefore never sends cmd_Complete.
    for (size_t i = 0; i < mlst_Items.size(); ++i)
        makeItem(delayOf(i), mlst_Items[i].mstr_Prefab, mlst_Names[i], isLast(i) ? gameObject() : nullptr,
                 isLast(i) ? "cmd_Complete" : "");
    if (mp_Grid) mp_Grid->reposition();
}

void UI_Artefact::UIFinish(GameObject* receiver, const std::string& method) {
    for (size_t i = 0; i < mlst_Items.size(); ++i) {
        GameObject* picture = mlst_Items[i].mp_Object.get();
        // The card takes the picture itself, so the source is gone from where it was parked.
        mlst_Items[i].mp_Object = {};
        // If no card could be made, nobody holds the picture any more: its handle was just
        // cleared, so reset wouldn't find it. It is discarded here instead of being left in the
        // waiting place.
        if (!makeUIItem(delayOf(i), picture, mlst_Names[i], isLast(i) ? gameObject() : nullptr,
                        isLast(i) ? "cmd_Complete" : ""))
            panel::discard(picture);
    }
    if (mp_Grid) mp_Grid->reposition();
    // Remembered for cmd_Close, which sends this command once the screen has been cleared and
    // hidden.
    mp_receiver = receiver ? receiver->handle() : engine::Handle<GameObject>{};
    mstr_Method = method;
}

std::vector<UI_Artefact_Item*> UI_Artefact::cards() const {
    std::vector<UI_Artefact_Item*> list;
    if (mp_Grid)
        for (GameObject* card : mp_Grid->gameObject()->children())
            if (auto* item = card->isDestroying() ? nullptr : card->getComponent<UI_Artefact_Item>()) list.push_back(item);
    return list;
}

void UI_Artefact::cmd_Complete() {
    if (mp_Close) mp_Close->setActive(true);
    // A price of zero or less means the retry button stays hidden, even if setRetry was called.
    if (mp_Retry && mn_RetryPrice > 0) mp_Retry->setActive(true);
}

void UI_Artefact::cmd_Close() {
    playEffect("BUTTON");
    engine::sendCommand(mp_Upgrade, "cmd_Refresh");
    // The closing command is read before reset() and hide(), which may be followed by a new fill.
    const engine::Handle<GameObject> receiver = mp_receiver;
    const std::string method = mstr_Method;
    // Cleared before sending, so the same command isn't sent again by a later close.
    mp_receiver = {};
    mstr_Method.clear();
    reset();
    hide();
    // Sent last, because the receiver may fill and show this screen again at once; a reset or hide
    // after it would wipe out the new batch.
    if (!method.empty()) engine::sendCommand(receiver, method);
}

void UI_Artefact::cmd_Retry() {
    // The price is clamped before the conversion: cast to an unsigned type, -1 would become the
    // largest possible value and no amount of cash would suffice.
    if (GameData::getInstance().getCash() < uint64_t(std::max(mn_RetryPrice, 0))) {
        playEffect("NEGATIVE");
        // YES buys the shop's first event offer: the question names that offer and its price as the
        // catalogue has them.
        const ShopManager* shop = ShopManager::getInstance();
        const ShopItem* offer = shop ? shop->getItem(SHOPITEMTYPE_EVENT, 0) : nullptr;
        PopupManager* popup = PopupManager::getInstance();
        if (!offer || !popup) return;
        // ReplaceJosa has to run on the filled text, because which Korean particle is right
        // depends on the end of the word put in front of it. The popup answers YES by sending
        // cmd_Buy to this object.
        popup->show(POPUPTYPE_YESNO, TavLocal::get("보석 부족"),
                    TavText::ReplaceJosa(fillFormat(TavLocal::get("보석이 부족합니다.\n이벤트 상품을 판매 하고 있습니다.\n"
                                                                  "{0}(을)를 {1}에 판매합니다.\n구매하겠습니까?"),
                                                    {TavLocal::get(offer->mstr_Name), offer->getPriceString()})),
                    gameObject(), "cmd_Buy", "");
        return;
    }
    engine::sendCommand(mp_Upgrade, "cmd_Refresh");
    // Copied first, because reset calls disableRetry, which clears both members. No cash is taken
    // here; the receiver gets the command and handles the new draw.
    const engine::Handle<GameObject> receiver = mp_RetryReceiver;
    const std::string method = mstr_RetryMethod;
    reset();
    hide();
    engine::sendCommand(receiver, method);  // which asks again, with its own sound
}

void UI_Artefact::cmd_Buy() {
    // The offer is looked up again instead of being remembered from the question. It uses the same
    // type and index as start and cmd_Retry, and all three must agree so that the item bought is
    // the one named.
    ShopManager* shop = ShopManager::getInstance();
    if (ShopItem* offer = shop ? shop->getItem(SHOPITEMTYPE_EVENT, 0) : nullptr) shop->buyItem(offer);
}

const engine::CommandMap* UI_Artefact::commands() const {
    // Cards send "cmd_Complete" and the popup sends "cmd_Buy" as plain text, so these strings must
    // match the ones used above.
    static const engine::CommandMap map = engine::CommandMap::of<UI_Artefact>({
        {"cmd_Complete", &UI_Artefact::cmd_Complete},
        {"cmd_Close", &UI_Artefact::cmd_Close},
        {"cmd_Retry", &UI_Artefact::cmd_Retry},
        {"cmd_Buy", &UI_Artefact::cmd_Buy},
    });
    return &map;
}
