/*
 * Keeps one popup open at a time and sends its answer to a receiver. show() and showPinned() lead
 * to open(), at once or after a wait, which records the request and fills the popup object. A
 * button or the countdown then leads to answer(), which marks the popup closed, runs the handler
 * and lets the next waiting request open. cmd_AutoClose() and cmd_showAD() act on the popup
 * already open, so they have to be called after it is shown.
 */
#include "ui/PopupManager.h"

#include <cmath>

#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "ui/PackageAD.h"
#include "ui/SceneUI.h"
#include "shared/UIFormat.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

PopupManager* PopupManager::pInstance = nullptr;

namespace {

// A missing child, or a child without a label, is passed over.
void setLabel(engine::GameObject* popup, std::string_view child, const std::string& text) {
    if (engine::GameObject* o = popup->find(child))
        if (auto* label = o->getComponent<engine::UILabel>()) label->setText(text);
}

void setChildActive(engine::GameObject* popup, std::string_view child, bool on) {
    if (engine::GameObject* o = popup->find(child)) o->setActive(on);
}

}  // namespace

PopupManager::PopupManager() {
    pInstance = this;
    Popups::set(this);
}

PopupManager::~PopupManager() {
    // The checks matter when a newer manager has already registered itself: destroying the older
    // one then leaves the newer in place.
    if (pInstance == this) pInstance = nullptr;
    if (Popups::get() == this) Popups::set(nullptr);
}

PopupManager* PopupManager::getInstance() { return pInstance; }

engine::GameObject* PopupManager::popupOf(POPUPTYPE type) const {
    switch (type) {
        case POPUPTYPE_OK: return mp_PopupOK;
        case POPUPTYPE_YESNO: return mp_PopupYESNO;
        case POPUPTYPE_ARTEFACT_OK: return mp_PopupArtefactOK;
    }
    return nullptr;
}

void PopupManager::hideAll() {
    for (engine::GameObject* p : {mp_PopupOK, mp_PopupYESNO, mp_PopupArtefactOK})
        if (p) p->setActive(false);
}

void PopupManager::show(POPUPTYPE type, const std::string& header, const std::string& content,
                        engine::GameObject* receiver, const std::string& cmdYes, const std::string& cmdNo) {
    // Only a pinned popup makes others wait. An ordinary one is replaced by open() without its
    // handler being run.
    if (mbln_Show && mbln_Pinned) {
        mlst_Waiting.push_back({type, header, content, engine::Handle<engine::GameObject>::of(receiver), cmdYes, cmdNo});
        return;
    }
    open(type, header, content, receiver, cmdYes, cmdNo);
}

void PopupManager::showPinned(POPUPTYPE type, const std::string& header, const std::string& content,
                              engine::GameObject* receiver, const std::string& cmdYes, const std::string& cmdNo) {
    // The displaced popup goes to the front of the queue: with A open, showPinned(P) and then
    // show(B) leave A and B waiting, in that order.
    if (mbln_Show)
        mlst_Waiting.push_front({m_PopupType, mstr_Header, mstr_Content, mp_Receiver, mstr_MessageYES, mstr_MessageNO});
    open(type, header, content, receiver, cmdYes, cmdNo);
    // open() clears the pin, so it can only be set afterwards.
    mbln_Pinned = true;
}

bool PopupManager::isPinnedFor(const engine::GameObject* receiver) const {
    return mbln_Show && mbln_Pinned && mp_Receiver.get() == receiver;
}

void PopupManager::openNextWaiting() {
    if (mbln_Show || mlst_Waiting.empty()) return;
    // Moved into a local before the pop, since open() takes its texts by reference.
    Waiting next = std::move(mlst_Waiting.front());
    mlst_Waiting.pop_front();
    open(next.type, next.header, next.content, next.receiver.get(), next.cmdYes, next.cmdNo);
}

void PopupManager::open(POPUPTYPE type, const std::string& header, const std::string& content,
                        engine::GameObject* receiver, const std::string& cmdYes, const std::string& cmdNo) {
    m_PopupType = type;
    mbln_Pinned = false;
    mstr_Header = header;
    mstr_Content = content;
    mp_Receiver = engine::Handle<engine::GameObject>::of(receiver);
    mstr_MessageYES = cmdYes;
    mstr_MessageNO = cmdNo;
    mbln_Show = true;
    mf_AutoCloseTime = 0;
    mlbl_AutoClose = nullptr;
    // One popup at a time: a popup still open from before gives way to this one.
    hideAll();
    engine::GameObject* popup = popupOf(type);
    // The request is already recorded here, so a popup without an object still counts as shown
    // until it is answered.
    if (!popup) return;
    setLabel(popup, "lblTitle", header);
    setLabel(popup, "lblContents", content);
    popup->setActive(true);
    // The artefact popup carries no offer or countdown. mlbl_AutoClose stays null for it, so
    // cmd_AutoClose() does nothing.
    if (type == POPUPTYPE_ARTEFACT_OK) return;
    SceneUI::fitPopup(popup);
    setChildActive(popup, "PackageAD", false);
    if (engine::GameObject* o = popup->find("lblAutoClose")) {
        mlbl_AutoClose = o->getComponent<engine::UILabel>();
        o->setActive(false);
    }
}

void PopupManager::cmd_showAD(int nPreferIndex) {
    if (!mbln_Show || m_PopupType == POPUPTYPE_ARTEFACT_OK) return;
    engine::GameObject* popup = popupOf(m_PopupType);
    if (!popup) return;
    engine::GameObject* ad = popup->find("PackageAD");
    if (!ad) return;
    // Set before the activation below, because the offer chooses its package as it becomes active.
    if (auto* offer = ad->getComponent<PackageAD>()) offer->mn_PreferADIndex = nPreferIndex;
    ad->setActive(true);
}

void PopupManager::cmd_AutoClose(int nTime) {
    if (!mlbl_AutoClose) return;
    // With a time of 0 or less update() never counts down, and the popup stays until it is
    // answered.
    mf_AutoCloseTime = static_cast<float>(nTime);
    mlbl_AutoClose->gameObject()->setActive(true);
}

void PopupManager::answer(const std::string& handler) {
    mbln_Show = false;
    mbln_Pinned = false;
    mf_AutoCloseTime = 0;
    engine::GameObject* receiver = mp_Receiver.get();
    if (receiver && !handler.empty()) {
        std::string name = handler;  // the handler may show the next popup, which replaces the names
        engine::sendCommand(receiver, name);
    }
    // Does nothing when the handler has opened a popup; the queue then waits for that one.
    openNextWaiting();
}

void PopupManager::cmd_OK() {
    playEffect("BUTTON");
    // OK serves both one-button popups, so both are hidden whichever was open.
    if (mp_PopupOK) mp_PopupOK->setActive(false);
    if (mp_PopupArtefactOK) mp_PopupArtefactOK->setActive(false);
    answer(mstr_MessageYES);
}

void PopupManager::cmd_YES() {
    playEffect("BUTTON");
    if (mp_PopupYESNO) mp_PopupYESNO->setActive(false);
    answer(mstr_MessageYES);
}

void PopupManager::cmd_NO() {
    playEffect("BUTTON");
    if (mp_PopupYESNO) mp_PopupYESNO->setActive(false);
    answer(mstr_MessageNO);
}

void PopupManager::cmd_Close() {
    playEffect("BUTTON");
    // Closing is not an answer: neither handler runs, yet the next waiting popup still opens.
    hideAll();
    mbln_Show = false;
    mbln_Pinned = false;
    mf_AutoCloseTime = 0;
    openNextWaiting();
}

void PopupManager::update() {
    if (!mbln_Show || !mlbl_AutoClose || mf_AutoCloseTime <= 0) return;
    mf_AutoCloseTime -= engine::Time::unscaledDeltaTime();
    if (mf_AutoCloseTime <= 0) {
        // Running out of time counts as NO to a question and as OK to a notice.
        if (m_PopupType == POPUPTYPE_YESNO)
            cmd_NO();
        else
            cmd_OK();
        return;
    }
    // Rounded up, so 2.3 seconds left reads as 3. A 0 is never written, because the popup has
    // closed by then.
    int seconds = static_cast<int>(std::ceil(mf_AutoCloseTime));
    mlbl_AutoClose->setText(fillFormat(TavLocal::get("{0}초 후 자동으로 닫힙니다."), {std::to_string(seconds)}));
}

const engine::CommandMap* PopupManager::commands() const {
    // Built on first use and shared by every instance. cmd_showAD and cmd_AutoClose take a number
    // and are not listed, so they are called directly.
    static const engine::CommandMap map = engine::CommandMap::of<PopupManager>({
        {"cmd_OK", &PopupManager::cmd_OK},
        {"cmd_YES", &PopupManager::cmd_YES},
        {"cmd_NO", &PopupManager::cmd_NO},
        {"cmd_Close", &PopupManager::cmd_Close},
    });
    return &map;
}
