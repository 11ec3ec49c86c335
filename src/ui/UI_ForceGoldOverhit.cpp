/*
 * Runs two timed boosts, overhit and double gold, through one shared flow: offer, confirm, video
 * ad, grant, notice. The steps are free functions that take a Boost record, and the component's
 * methods only bind a record to each step so that popups, ads and the save answer can call back by
 * command name. Players who have removed ads skip both the question and the video and go straight
 * to the grant. The time left lives in GameData, where the flow checks it and update() reads it
 * every frame to draw the gauges.
 */
#include "ui/UI_ForceGoldOverhit.h"

#include <cmath>
#include <string>

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "ui/PopupManager.h"
#include "net/ServerSave.h"
#include "ui/TavAdManager.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

namespace {

// What tells the two boosts apart; their flows are the same.
struct Boost {
    // The header, the question and the activated text are localisation keys: popup() passes them
    // through TavLocal::get.
    const char* header;
    const char* question;
    bool buttonSoundWithoutAds;  // the overhit button is silent when it grants at once
    // The four command names are sent back to this component later, so each must be spelled as in
    // commands(); a changed name has to be changed in both places.
    const char* confirm;
    const char* completeAd;
    const char* failAd;
    const char* complete;
    // Names the save fields pushed with the grant; the list differs between the boosts.
    const char* fields;
    // In both log texts {0} is the cash balance; which one is used depends on whether ads are
    // removed.
    const char* logRemoved;
    const char* logWatched;
    const char* activated;
    // Pointers to GameData members let one function serve both boosts: (data.*b.remaining)() calls
    // the getter the record names.
    float (GameData::*remaining)() const;
    float (GameData::*maximum)() const;
    void (GameData::*set)(int);
};

const Boost kOverhit{
    "강제 오버히트2X 모드",
    "짧은 광고를 시청하고,\n오버히트2X모드를 10분동안\n활성화 하겠습니까?\n\n주의! 게임 삭제시 효과는 사라집니다.",
    false,
    "cmd_Overhit_Cash_Confirm",
    "cmd_Overhit_Cash_Complete_AD",
    "cmd_Overhit_Cash_Fail_AD",
    "cmd_Overhit_Cash_Complete",
    "SAVECNT|CASH|FORCEOVERHIT",
    "강제 오버히트 구매:보석({0}) 광고제거",
    "강제 오버히트 구매:보석({0}) 광고재생",
    "강제 오버히트2X 모드가 10분동안 활성화 되었습니다.",
    &GameData::getForceOverhitMode,
    &GameData::getForceOverhitModeMax,
    &GameData::setForceOverhitMode,
};

const Boost kGold{
    "골드 2배 모드",
    "동영상 광고를 시청하고,\n골드 획득량 2배 모드를 10분동안\n활성화 하겠습니까?\n\n주의! 게임 삭제시 효과는 사라집니다.",
    true,
    "cmd_Gold_Cash_Confirm",
    "cmd_Gold_Cash_Complete_AD",
    "cmd_Gold_Cash_Fail_AD",
    "cmd_Gold_Cash_Complete",
    "SAVECNT|FORCEGOLD2X",
    "강제 골드2X 구매:보석({0}), 광고제거",
    "강제 골드2X 구매:보석({0}), 광고재생",
    "골드 2배 모드가 10분동안 활성화 되었습니다.",
    &GameData::getForceGold2XMode,
    &GameData::getForceGold2XModeMax,
    &GameData::setForceGold2XMode,
};

// A boost counts as running until its remaining time is exactly 0.
bool running(const Boost& b) { return (GameData::getInstance().*b.remaining)() != 0; }
bool adsRemoved() { return GameData::getInstance().getRemoveAds(); }

engine::GameObject* uiObject() {
    UIManager* ui = UIManager::getInstance();
    return ui ? ui->gameObject() : nullptr;
}

// Returns the manager so that the caller can add to the popup just opened, or null when there is
// none and nothing was shown.
PopupManager* popup(POPUPTYPE type, const char* header, const char* text, engine::GameObject* receiver = nullptr,
                    const std::string& yes = "") {
    PopupManager* p = PopupManager::getInstance();
    if (p) p->show(type, TavLocal::get(header), TavLocal::get(text), receiver, yes, "");
    return p;
}

void offer(const Boost& b, engine::GameObject* self, void (UI_ForceGoldOverhit::*confirm)()) {
    if (running(b)) return playEffect("NEGATIVE");
    // With ads removed, the gold button still clicks (true || ...) while the overhit button stays
    // silent (false || false); with ads, both click.
    if (b.buttonSoundWithoutAds || !adsRemoved()) playEffect("BUTTON");
    // Calls the next step directly, without the question, as there is no video to agree to.
    if (adsRemoved()) return (self->getComponent<UI_ForceGoldOverhit>()->*confirm)();
    popup(POPUPTYPE_YESNO, b.header, b.question, self, b.confirm);
}

// Reached from the popup's yes button or straight from offer(), so the ad state is tested here
// again.
void confirm(const Boost& b, engine::GameObject* self, void (UI_ForceGoldOverhit::*completeAd)()) {
    if (adsRemoved()) return (self->getComponent<UI_ForceGoldOverhit>()->*completeAd)();
    TavAdManager& ads = TavAdManager::getInstance();
    // With no video available, the popup offers the shop instead. Its yes button goes to the UI
    // manager's object, not to this component, because that is where "cmd_Shop_Package_Open" is
    // sent.
    if (!ads.can_VideoAds()) {
        playEffect("NEGATIVE");
        if (PopupManager* p = popup(POPUPTYPE_YESNO, b.header,
                                    "광고는 하루에 25회까지 재생 가능합니다.\n보석을 함께 드리는 광고 제거 패키지를 "
                                    "구매해 보세요.\n지금 구매하러 가겠습니까?",
                                    uiObject(), "cmd_Shop_Package_Open"))
            p->cmd_showAD(0);
        return;
    }
    // The ad manager gets both answer names; the boost is granted only through completeAd, so
    // starting the video gives nothing yet.
    if (!ads.show_VideoAds(self, b.completeAd, b.failAd)) engine::sendCommand(self, b.failAd);  // it did not start
}

void grant(const Boost& b, engine::GameObject* self) {
    // Checked again at the grant: a second answer for a boost that already runs pushes nothing more.
    if (running(b)) return;
    GameData& data = GameData::getInstance();
    (data.*b.set)(UI_ForceGoldOverhit::kBoostSeconds);
    const std::string log = fillFormat(adsRemoved() ? b.logRemoved : b.logWatched, {std::to_string(data.getCash())});
    // The activation popup hangs on the success command; the failure command is empty, so no
    // method here is named for that case.
    savePending(b.fields, self, b.complete, "", log);
}

// One gauge: shown the frame after its boost starts, then filled with the time left; hidden once it is over.
void showGauge(engine::GameObject* gauge, const Boost& b) {
    if (!gauge) return;
    const GameData& data = GameData::getInstance();
    const float remaining = (data.*b.remaining)();
    if (remaining <= 0) {
        if (gauge->activeSelf()) gauge->setActive(false);
        return;
    }
    if (!gauge->activeSelf()) {
        gauge->setActive(true);
        return;
    }
    const float maximum = (data.*b.maximum)();
    // The fill is the share of time left: 150 of 600 seconds gives 0.25. A maximum of 0 gives an
    // empty gauge instead of a division by zero.
    if (auto* sprite = gauge->getComponent<engine::UISprite>()) sprite->setFillAmount(maximum > 0 ? remaining / maximum : 0);
    if (engine::GameObject* label = gauge->find("Label"))
        if (auto* l = label->getComponent<engine::UILabel>())
            l->setText(fillFormat(TavLocal::get("{0}초 남음"), {std::to_string(int(std::ceil(remaining)))}));
}

}  // namespace

void UI_ForceGoldOverhit::cmd_Overhit_Cash() { offer(kOverhit, gameObject(), &UI_ForceGoldOverhit::cmd_Overhit_Cash_Confirm); }
void UI_ForceGoldOverhit::cmd_Overhit_Cash_Confirm() {
    confirm(kOverhit, gameObject(), &UI_ForceGoldOverhit::cmd_Overhit_Cash_Complete_AD);
}
void UI_ForceGoldOverhit::cmd_Overhit_Cash_Complete_AD() { grant(kOverhit, gameObject()); }
// Runs when the save push has succeeded; the boost itself was set earlier, in grant().
void UI_ForceGoldOverhit::cmd_Overhit_Cash_Complete() { popup(POPUPTYPE_OK, kOverhit.header, kOverhit.activated); }
// Also reached when the video could not start, since confirm() sends this command itself then.
void UI_ForceGoldOverhit::cmd_Overhit_Cash_Fail_AD() { popup(POPUPTYPE_OK, kOverhit.header, "광고 재생을 실패 했습니다."); }

void UI_ForceGoldOverhit::cmd_Gold_Cash() { offer(kGold, gameObject(), &UI_ForceGoldOverhit::cmd_Gold_Cash_Confirm); }
void UI_ForceGoldOverhit::cmd_Gold_Cash_Confirm() {
    confirm(kGold, gameObject(), &UI_ForceGoldOverhit::cmd_Gold_Cash_Complete_AD);
}
void UI_ForceGoldOverhit::cmd_Gold_Cash_Complete_AD() { grant(kGold, gameObject()); }
void UI_ForceGoldOverhit::cmd_Gold_Cash_Complete() { popup(POPUPTYPE_OK, kGold.header, kGold.activated); }
void UI_ForceGoldOverhit::cmd_Gold_Cash_Fail_AD() { popup(POPUPTYPE_OK, kGold.header, "광고 재생을 실패 했습니다."); }

// Polls the state each frame, so a boost's start or end, or the removal of ads, shows up without
// any call from the code that caused it.
void UI_ForceGoldOverhit::update() {
    showGauge(mp_ForceGold2XGauge, kGold);
    showGauge(mp_ForceOverhitGauge, kOverhit);
    const bool video = !adsRemoved();
    // setActive is called only on a change. The entries are used unchecked, so the list must hold
    // no null.
    for (engine::GameObject* mark : mlst_AdMarks)
        if (mark->activeSelf() != video) mark->setActive(video);
}

const engine::CommandMap* UI_ForceGoldOverhit::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_ForceGoldOverhit>({
        {"cmd_Overhit_Cash", &UI_ForceGoldOverhit::cmd_Overhit_Cash},
        {"cmd_Overhit_Cash_Confirm", &UI_ForceGoldOverhit::cmd_Overhit_Cash_Confirm},
        {"cmd_Overhit_Cash_Complete_AD", &UI_ForceGoldOverhit::cmd_Overhit_Cash_Complete_AD},
        {"cmd_Overhit_Cash_Complete", &UI_ForceGoldOverhit::cmd_Overhit_Cash_Complete},
        {"cmd_Overhit_Cash_Fail_AD", &UI_ForceGoldOverhit::cmd_Overhit_Cash_Fail_AD},
        {"cmd_Gold_Cash", &UI_ForceGoldOverhit::cmd_Gold_Cash},
        {"cmd_Gold_Cash_Confirm", &UI_ForceGoldOverhit::cmd_Gold_Cash_Confirm},
        {"cmd_Gold_Cash_Complete_AD", &UI_ForceGoldOverhit::cmd_Gold_Cash_Complete_AD},
        {"cmd_Gold_Cash_Complete", &UI_ForceGoldOverhit::cmd_Gold_Cash_Complete},
        {"cmd_Gold_Cash_Fail_AD", &UI_ForceGoldOverhit::cmd_Gold_Cash_Fail_AD},
    });
    return &map;
}
