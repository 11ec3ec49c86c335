/*
 * Drives the scene's screens and HUD through one object that other code reaches by getInstance, by
 * the BattleHud, LoadingCover and PauseSource interfaces, or by command name. Openers play a
 * sound, prepare a panel and call showUI, which keeps the list of shown panels in the order they
 * were last shown. HUD refreshers read GameData or their arguments and write to widgets, most of
 * which may be absent. Badges are recomputed from GameData and CannonManager, and the upgrade
 * badge is derived from the cannon badges' state, so those must be refreshed first. The
 * constructor takes over the global registrations, awake adds the rest, and teardown releases only
 * what still points at this object.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/GameData.h"
#include "net/TavAnalytics.h"
#include "progression/CannonInfo.h"
#include "progression/CannonManager.h"
#include "progression/CannonRemodelingInfo.h"
#include "progression/CannonSlot.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "battle/ItemEffect.h"
#include "battle/ItemInfo.h"
#include "battle/Unit.h"
#include "battle/UnitItemAbility.h"
#include "ui/MessageItem.h"
#include "ui/PopupManager.h"
#include "ui/ShopManager.h"
#include "ui/UI_Backkey.h"
#include "ui/UI_Ranking.h"
#include "ui/UI_Shop.h"
#include "ui/UI_Upgrade.h"
#include "shared/UIFormat.h"
#include "ui/UI_Counter.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

UIManager* UIManager::pInstance = nullptr;

namespace {

// Compared with the zero-based level, so 9 is reached when the experience label, which adds 1,
// shows 10.
constexpr int kEvaluationLevel = 9;
// Caps the scan for the main cannon badge: only slots 0 to 6 can light it, however many slots
// exist.
constexpr int kMainCannonSlots = 7;          // zero-based level from which the rating buttons call

// The boss count-down's text, written over every second rather than made anew.
std::string& bossLabelText() {
    // Both boss label commands fill this one string and hand it to the label at once, so nothing
    // may rely on its content between calls.
    static std::string text;
    return text;
}

// Formats with a fixed number of decimals, so trailing zeros stay: fixed(50.0, 2) gives "50.00".
// snprintf cuts the text at 63 characters, which is ample for percentages and seconds.
std::string fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Restarts the tweeners found on the object itself, and accepts null so that callers can pass
// optional widgets straight in.
void restartTween(engine::GameObject* o) {
    if (!o) return;
    std::vector<engine::UITweener*> tweens;
    o->getComponents<engine::UITweener>(tweens);
    for (engine::UITweener* t : tweens) t->restart();
}

engine::GameObject* battleScene() { return engine::World::current().find("SceneGame"); }

// The first package still on offer opens the shop on its package tab; else the gem tab.
SHOPMODE startingShopMode() {
    // Without a ShopManager the count is taken as 0, so the loop is skipped and the gem tab is
    // chosen.
    ShopManager* shop = ShopManager::getInstance();
    for (int i = 0, n = shop ? shop->getCount(SHOPITEMTYPE_PACKAGE) : 0; i < n; ++i)
        if (shop->getItem(SHOPITEMTYPE_PACKAGE, i)->checkBuy()) return SHOPMODE_PACKAGE;
    return SHOPMODE_CASH;
}

}  // namespace

// The newest manager takes over these registrations as soon as it is constructed, even if an older
// one still exists. PauseSource and the currency callbacks wait for awake.
UIManager::UIManager() {
    pInstance = this;
    BattleHud::set(this);
    LoadingCover::set(this);
}

UIManager::~UIManager() {
    // Each registration is cleared only if it still points here. If a newer manager was
    // constructed before this one is destroyed, its registrations must survive.
    if (pInstance == this) pInstance = nullptr;
    if (BattleHud::get() == this) BattleHud::set(nullptr);
    if (LoadingCover::get() == this) LoadingCover::set(nullptr);
}

void UIManager::awake() {
    PauseSource::set(this);
    // The callbacks capture this, so they must not outlive the manager; onDestroy removes them.
    GameData::getInstance().setCurrencyRefresh([this] { refresh_Gold(); }, [this] { refresh_Cash(); });
}

void UIManager::onDestroy() {
    if (PauseSource::get() == this) PauseSource::set(nullptr);
    // Tests pInstance because the callbacks themselves can't be compared. If a newer manager has
    // taken over, clearing here could wipe out the callbacks it installed.
    if (pInstance == this) GameData::getInstance().setCurrencyRefresh({}, {});
}

bool UIManager::isPopupShown() const {
    // A scene without a PopupManager counts as having no popup open.
    PopupManager* popup = PopupManager::getInstance();
    return popup && popup->isShow();
}

UIManager* UIManager::getInstance() { return pInstance; }

// ---- Panels ----

engine::GameObject* UIManager::getUI(std::string_view name) const {
    // Searches the builder's list rather than the world, so inactive panels are found too. Null
    // entries are skipped, and if two panels share a name the first one wins.
    for (engine::GameObject* panel : mPrefab_UIs)
        if (panel && panel->name() == name) return panel;
    return nullptr;
}

void UIManager::showUI(std::string_view name) {
    engine::GameObject* panel = getUI(name);
    if (!panel) return;
    panel->setActive(true);
    // Drops an earlier entry before appending, so a panel shown twice is listed once and moves to
    // the end. A duplicate would survive a single hideUI and keep showUICount above zero, which
    // would leave the battle paused.
    std::erase_if(mlst_ShowUIs, [&](const engine::Handle<engine::GameObject>& h) { return h.get() == panel; });
    mlst_ShowUIs.push_back(engine::Handle<engine::GameObject>::of(panel));
}

// Works on the shown list, not on the full panel list: a panel that was activated without showUI
// is left as it is.
void UIManager::hideUI(std::string_view name) {
    for (auto it = mlst_ShowUIs.rbegin(); it != mlst_ShowUIs.rend(); ++it) {
        engine::GameObject* panel = it->get();
        if (panel && panel->name() == name) {
            panel->setActive(false);
            // A reverse iterator's base() points one element past the one it refers to, so the
            // iterator is advanced first to make base() name this very entry. The erase
            // invalidates the loop's iterators, hence the return right after it.
            mlst_ShowUIs.erase(std::next(it).base());
            return;
        }
    }
}

engine::GameObject* UIManager::getLastUI() const {
    // The panel shown most recently, since showUI appends; null when nothing is listed.
    return mlst_ShowUIs.empty() ? nullptr : mlst_ShowUIs.back().get();
}

// ---- Back key ----

void UIManager::addBackKey(engine::GameObject* obj) { mlst_BackKeys.push_back(engine::Handle<engine::GameObject>::of(obj)); }

void UIManager::removeBackKey(engine::GameObject* obj) {
    // Removes one entry only. addBackKey doesn't check for duplicates, so an object added twice
    // needs two removals.
    auto it = std::find_if(mlst_BackKeys.begin(), mlst_BackKeys.end(),
                           [&](const engine::Handle<engine::GameObject>& h) { return h.get() == obj; });
    if (it != mlst_BackKeys.end()) mlst_BackKeys.erase(it);
}

// Returns whether the key was used up. Only the newest entry is considered, and older ones are
// never tried in its place.
bool UIManager::doBackKey() {
    if (mlst_BackKeys.empty()) return false;
    engine::GameObject* last = mlst_BackKeys.back().get();
    // A registered but hidden or vanished button still swallows the key, so the press doesn't fall
    // through to whatever the caller does on false.
    if (!last || !last->activeInHierarchy()) return true;
    if (auto* button = last->getComponent<engine::UIButton>()) button->click();
    return true;
}

void UIManager::setLoading(bool on) {
    // Switches the cover directly instead of through showUI, so it doesn't enter the shown list
    // and doesn't affect showUICount or getLastUI.
    if (engine::GameObject* cover = getUI("UI_Loading")) cover->setActive(on);
}

void UIManager::doBattleBackKey(engine::GameObject* battleScene) { UI_Backkey::doBattleBackKey(battleScene); }

// ---- Head-up texts ----

void UIManager::refresh_Gold() {
    if (!mp_UIGold) return;
    std::string gold = GameData::getInstance().getGoldString();
    mp_UIGold->setText(gold);
    if (mp_UIGoldinUpgrade) mp_UIGoldinUpgrade->setText(gold);
    if (mp_UIGoldinShop) mp_UIGoldinShop->setText(gold);
}

void UIManager::refresh_Cash() {
    // The text is formatted once and shared by the labels, so they can't disagree within one
    // refresh.
    std::string cash = GameData::getInstance().getCashString();
    if (mp_UICash) mp_UICash->setText(cash);
    if (!mp_UICashinUpgrade) return;
    mp_UICashinUpgrade->setText(cash);
    if (mp_UICashinShop) mp_UICashinShop->setText(cash);
    if (mp_UICashGameOver) mp_UICashGameOver->setText(cash);
}

void UIManager::refresh_Exp() {
    GameData& data = GameData::getInstance();
    // A fraction, not a percentage: 0.4567 goes to the gauge as it is and to the percent label as
    // "45.67%".
    float percent = data.getExpPercent();
    if (mUI_ExpGauge) mUI_ExpGauge->setValue(percent);
    if (mUI_ExpLabel) {
        // Levels are stored from zero and displayed from one, so a stored level of 0 reads as 1.
        mUI_ExpLabel->setText(fillFormat(TavLocal::get("레벨 {0}"), {std::to_string(data.getLevel() + 1)}));
        // A level gained since the last refresh makes the label jump (its pop tween).
        if (mn_ShownLevel >= 0 && data.getLevel() > mn_ShownLevel) restartTween(mUI_ExpLabel->gameObject());
    }
    // Recorded even when there is no label. The starting value of -1 keeps the first refresh from
    // popping the label for a level the player already had.
    mn_ShownLevel = data.getLevel();
    if (mUI_ExpLabelPercent)
        mUI_ExpLabelPercent->setText(fillFormat(TavLocal::get("{0}%"), {fixed(percent * 100.0, 2)}));
}

// Shows one of two things on the same gauge and label. While overhit time is left they count it
// down; otherwise they show the charge collected so far.
void UIManager::cmd_Overhit_Refresh(const Unit& unit) {
    float time = unit.msv_OverHitTime.get();
    if (time > 0) {
        float max = unit.msv_OverHitTimeMax.get();
        // With 2.5 of 10 seconds left the gauge stands at 0.25 and the label reads "2.5s". A
        // maximum of zero empties the gauge rather than dividing by it.
        if (mUI_OverhitGauge) mUI_OverhitGauge->setValue(max > 0 ? time / max : 0);
        if (mUI_OverhitLabel) mUI_OverhitLabel->setText(fillFormat(TavLocal::get("{0}s"), {fixed(time, 1)}));
        return;
    }
    int overhit = unit.msv_OverHit.get(), max = unit.msv_OverHitMax.get();
    // The casts matter, because both values are integers: 30 of 100 must give 0.3, while an
    // integer division would give 0 until the charge was full.
    if (mUI_OverhitGauge) mUI_OverhitGauge->setValue(max > 0 ? static_cast<float>(overhit) / static_cast<float>(max) : 0);
    if (mUI_OverhitLabel)
        mUI_OverhitLabel->setText(fillFormat(TavLocal::get("{0}/{1}"), {std::to_string(overhit), std::to_string(max)}));
}

// Starts all four tweeners forward; cmd_Overhit2X_Off treats the two pairs differently when it
// stops them.
void UIManager::cmd_Overhit2X_On() {
    playEffect("VOICE_OVERHIT");
    for (engine::UITweener* t : {mp_Overheat2X_L, mp_Overheat2X_R, mp_Overheat2X_MOVE_L, mp_Overheat2X_MOVE_R})
        if (t) t->playForward();
}

void UIManager::cmd_Overhit2X_Off() {
    // The plain pair freezes where it is, while the MOVE pair runs back towards its start.
    for (engine::UITweener* t : {mp_Overheat2X_L, mp_Overheat2X_R})
        if (t) t->pause();
    for (engine::UITweener* t : {mp_Overheat2X_MOVE_L, mp_Overheat2X_MOVE_R})
        if (t) t->playReverse();
}

// The counterpart of cmd_Overhit2X_On for the higher step. It drives the tweeners whose names say
// 4X and leaves the 2X ones untouched.
void UIManager::cmd_Overhit5X_On() {
    playEffect("VOICE_OVERHIT");
    for (engine::UITweener* t : {mp_Overheat4X_L, mp_Overheat4X_R, mp_Overheat4X_MOVE_L, mp_Overheat4X_MOVE_R})
        if (t) t->playForward();
}

void UIManager::cmd_Overhit5X_Off() {
    // Same split as in cmd_Overhit2X_Off: the plain pair is paused and the MOVE pair is played
    // backwards.
    for (engine::UITweener* t : {mp_Overheat4X_L, mp_Overheat4X_R})
        if (t) t->pause();
    for (engine::UITweener* t : {mp_Overheat4X_MOVE_L, mp_Overheat4X_MOVE_R})
        if (t) t->playReverse();
}

void UIManager::cmd_BossGauge_Generate_Set(int nLevel, float fTime, int, float fPercent) {
    // The gauge is set on every call so that it moves smoothly, before the early return that
    // spares the label.
    if (mUI_BossGauge) mUI_BossGauge->setFillAmount(fPercent);
    // Rounded up, so 4.2 seconds left reads as 5 and the label changes to 4 only once the time is
    // down to 4.0. Calls in between produce an equal value and return without formatting.
    const BossLabelShown shown{nLevel, static_cast<int>(std::ceil(fTime))};
    if (!mUI_BossLabel || shown == m_BossLabelShown) return;
    m_BossLabelShown = shown;
    fillFormat(bossLabelText(), TavLocal::view("LV.{0} 보스 등장 {1}초전"),
               {std::to_string(shown.level), std::to_string(shown.seconds)});
    mUI_BossLabel->setText(bossLabelText());
}

void UIManager::cmd_BossGauge_Remain_Set(float fTime, int nTimeMax) {
    // The fill is the share of time left: 15 of 60 seconds gives 0.25. With a maximum of zero or
    // less the gauge keeps its last fill.
    if (mUI_BossGauge && nTimeMax > 0) mUI_BossGauge->setFillAmount(fTime / static_cast<float>(nTimeMax));
    // Level -1 keeps this text apart from the arrival countdown. When the fight starts on the same
    // number of seconds the countdown last showed, the values still differ and the label is
    // rewritten.
    const BossLabelShown shown{-1, static_cast<int>(std::ceil(fTime))};
    if (!mUI_BossLabel || shown == m_BossLabelShown) return;
    m_BossLabelShown = shown;
    fillFormat(bossLabelText(), TavLocal::view("제한시간 {0}초 남음"), {std::to_string(shown.seconds)});
    mUI_BossLabel->setText(bossLabelText());
}

void UIManager::cmd_BossMode_Message(bool on) {
    if (!mp_BossMessage) return;
    mp_BossMessage->setActive(on);
    // Restarted on each showing, since a tween that has already run would otherwise not play again
    // for the next message. Hiding needs no tween.
    if (on) restartTween(mp_BossMessage);
}

// The banner's tween restarts even if it has no "Label" child. The object isn't activated here, so
// its visibility is left to the tween and the scene.
void UIManager::cmd_OtherPlayerJoin(const std::string& name) {
    if (!mUI_OtherPlayerJoin) return;
    if (engine::GameObject* o = mUI_OtherPlayerJoin->find("Label"))
        if (auto* label = o->getComponent<engine::UILabel>())
            label->setText(fillFormat(TavLocal::get("[FF9B87]{0}[-]님이 전장에 참가 했습니다."), {name}));
    restartTween(mUI_OtherPlayerJoin);
}

void UIManager::cmd_UIMessage_Add(const std::string& text, const std::string& image) {
    if (mPrefab_MessageItem.empty() || !engine::Templates::has(mPrefab_MessageItem) || !mp_MessageGrid) return;
    engine::GameObject* grid = mp_MessageGrid->gameObject();
    // A parked notice is reused before a new one is made. A new one is registered with the pool
    // under the grid, so that it can be parked and reused later.
    engine::GameObject* item = mpool_Messages.renewParked({}, 0);
    if (!item) {
        item = engine::instantiate(mPrefab_MessageItem, {}, 0, grid);
        mpool_Messages.addParking(item);
    }
    if (!item) return;
    // Applies to reused and new notices alike, so both enter the grid at full size.
    item->setLocalScale({1, 1});
    if (auto* message = item->getComponent<MessageItem>()) message->setMessage(text, image);
    // Done last, when the notice is in place, so that the grid lays it out together with the
    // others.
    mp_MessageGrid->reposition();
}

void UIManager::cmd_ItemEffect_Add(const std::shared_ptr<UnitItemAbility>& info) {
    // The ability's info is checked as well, because it supplies the icon name used further down.
    if (!info || !info->mp_Info || !mp_ItemEffectsGrid || !engine::Templates::has(mPrefab_ItemEffect)) return;
    engine::GameObject* marker = mpool_ItemEffects.renewParked({}, 0);
    if (!marker) {
        marker = engine::instantiate(mPrefab_ItemEffect, {}, 0, mp_ItemEffectsGrid->gameObject());
        mpool_ItemEffects.addParking(marker);
    }
    if (!marker) return;
    marker->setLocalScale({1, 1});
    // The marker is given the ability it stands for, whether it was reused or newly made; a reused
    // one would otherwise still refer to the buff it showed before.
    if (auto* effect = marker->getComponent<ItemEffect>()) effect->mp_Ability = info;
    // The icons are children of the marker named after the item's picture. If none has that name,
    // the marker is still added, just without an icon.
    if (engine::GameObject* icon = marker->find(info->mp_Info->getItemImageName())) icon->setActive(true);
    mp_ItemEffectsGrid->reposition();
}

void UIManager::cmd_ItemEffect_Reposition() {
    if (mp_ItemEffectsGrid) mp_ItemEffectsGrid->reposition();
}

// This and the next two commands only relay to the in-game panel, which does the refreshing
// itself.
void UIManager::cmd_GoldUp_Refresh() { engine::sendCommand(getUI("UI_Ingame"), "cmd_GoldUp_Refresh"); }
void UIManager::cmd_Refresh_Ingame() { engine::sendCommand(getUI("UI_Ingame"), "cmd_Refresh"); }
void UIManager::cmd_Refresh_DailyReward() { engine::sendCommand(getUI("UI_Ingame"), "cmd_Refresh_DailyReward"); }

// ---- Badges ----

bool UIManager::counterOn(Counter c) const {
    UI_Counter* badge = counter(c);
    // Reads the badge's own active flag as its state, so hiding a badge object by other means also
    // counts as switching it off. A missing badge counts as off.
    return badge && badge->gameObject()->activeSelf();
}

void UIManager::setCount(Counter c, int64_t n) {
    UI_Counter* badge = counter(c);
    if (!badge) return;
    // Zero and negative counts switch the badge off instead of showing a number.
    if (n > 0)
        badge->setNumber(n);
    else
        badge->setOff();
}

void UIManager::setExclamation(Counter c, bool on) {
    UI_Counter* badge = counter(c);
    if (!badge) return;
    if (on)
        badge->setExclamation();
    else
        badge->setOff();
}

// The order matters at one point: the in-game upgrade badge reads the four cannon badges, so it
// comes after them. Moved ahead, it would show their state from the previous refresh.
void UIManager::cmd_RefreshCounter() {
    cmd_RefreshCounter_IngameBomb();
    cmd_RefreshCounter_IngameElectro();
    cmd_RefreshCounter_IngameOverhit();
    cmd_RefreshCounter_IngameLevelUp();
    cmd_RefreshCounter_CannonOption();
    cmd_RefreshCounter_CannonMain();
    cmd_RefreshCounter_CannonRemodeling();
    cmd_RefreshCounter_CannonArtefact();
    cmd_RefreshCounter_IngameUpgrade();
    cmd_RefreshCounter_Evaluation();
}

// A smaller refresh for when gold changes. Only the main cannon and remodelling badges compare
// prices with gold, and the upgrade badge follows because it depends on them.
void UIManager::cmd_RefreshCounter_AddGold() {
    cmd_RefreshCounter_CannonMain();
    cmd_RefreshCounter_CannonRemodeling();
    cmd_RefreshCounter_IngameUpgrade();
}

void UIManager::cmd_RefreshCounter_IngameBomb() { setCount(COUNTER_BOMB, GameData::getInstance().getItem_Bomb()); }

void UIManager::cmd_RefreshCounter_IngameElectro() {
    setCount(COUNTER_ELECTRO, GameData::getInstance().getItem_Electric());
}

void UIManager::cmd_RefreshCounter_IngameOverhit() {
    setCount(COUNTER_OVERHIT, GameData::getInstance().getItem_Overhit());
}

void UIManager::cmd_RefreshCounter_IngameLevelUp() {
    setCount(COUNTER_LEVELUP, GameData::getInstance().getLevelUpReward());
}

void UIManager::cmd_RefreshCounter_IngameUpgrade() {
    // Computes nothing of its own: it is lit while at least one of the four cannon badges is lit.
    // Call it after refreshing any of those.
    setExclamation(COUNTER_INGAME_UPGRADE, counterOn(COUNTER_CANNON_MAIN) || counterOn(COUNTER_CANNON_OPTION) ||
                                               counterOn(COUNTER_CANNON_REMODELING) ||
                                               counterOn(COUNTER_CANNON_ARTEFACT));
}

void UIManager::cmd_RefreshCounter_CannonMain() {
    uint64_t gold = GameData::getInstance().getGold();
    CannonManager& cannons = CannonManager::getInstance();
    bool affordable = false;
    // Stops at the seventh slot, at the end of the slots or at the first one that can be paid for,
    // since one is enough to light the badge.
    for (int i = 0; i < kMainCannonSlots && i < cannons.countCannonSlot() && !affordable; ++i) {
        const CannonSlot* slot = cannons.getCannonSlot(i);
        // Slots that are closed or empty yield null and can't light the badge. A price equal to
        // the gold held counts as affordable.
        const CannonInfo* info = slot && slot->getOpen() ? slot->getCannonInfo() : nullptr;
        affordable = info && info->getPrice() <= gold;
    }
    setExclamation(COUNTER_CANNON_MAIN, affordable);
}

void UIManager::cmd_RefreshCounter_CannonOption() {
    setExclamation(COUNTER_CANNON_OPTION, CannonManager::getInstance().hasNewCannonOption());
}

void UIManager::cmd_RefreshCounter_CannonRemodeling() {
    uint64_t gold = GameData::getInstance().getGold();
    CannonManager& cannons = CannonManager::getInstance();
    bool affordable = false;
    for (int i = 0; i < cannons.countRemodeling() && !affordable; ++i) {
        CannonRemodelingInfo* r = cannons.getRemodelingInfo(i);
        // The tests run from left to right, so the price is asked for only when the line is
        // enabled and can still be levelled up.
        affordable = r && r->mbln_Enable && r->canLevelUp() && r->getPrice() <= gold;
    }
    setExclamation(COUNTER_CANNON_REMODELING, affordable);
}

void UIManager::cmd_RefreshCounter_CannonArtefact() {
    GameData& data = GameData::getInstance();
    uint64_t cash = data.getCash();
    // The badges price the draws at their list prices: a retry's discount is only offered on the
    // reveal screen.
    bool one = cash >= static_cast<uint64_t>(UI_Upgrade::kArtefactOnePrice);
    bool ten = cash >= static_cast<uint64_t>(UI_Upgrade::kArtefactTenPrice);
    int free = data.getFreeArtefact();
    setExclamation(COUNTER_ARTEFACT_ONE, one);
    setExclamation(COUNTER_ARTEFACT_TEN, ten);
    setCount(COUNTER_ARTEFACT_FREE, free);
    // The parent badge sums up the three above: with too little cash for either draw, a single
    // free one still lights it.
    setExclamation(COUNTER_CANNON_ARTEFACT, one || ten || free > 0);
}

void UIManager::cmd_RefreshCounter_Evaluation() {
    GameData& data = GameData::getInstance();
    // Both conditions are needed: the level reached, and getStar() still at -1. Once a star value
    // is stored, the next refresh switches both badges off.
    bool on = data.getLevel() >= kEvaluationLevel && data.getStar() == -1;
    setExclamation(COUNTER_EVALUATION_1, on);
    setExclamation(COUNTER_EVALUATION_2, on);
}

// ---- Openers ----

void UIManager::cmd_Option_Open() {
    playEffect("VOICE_PAUSE");
    playEffect("BUTTON");
    showUI("UI_Option");
}

void UIManager::cmd_LevelUpReward_Open() {
    playEffect("BUTTON");
    if (GameData::getInstance().getLevelUpReward() > 0) {
        // Sent before the panel is shown, so that its content is prepared by the time it appears.
        engine::sendCommand(getUI("UI_LevelUpReward"), "StartImmidiately");
        showUI("UI_LevelUpReward");
        TavAnalytics::getInstance().ScreenHit("LevelUpReward");
        return;
    }
    // With no reward waiting, a notice is shown instead and the panel stays closed.
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_OK, TavLocal::get("레벨업 보상"), TavLocal::get("받을 수 있는 보상이 없습니다."), nullptr,
                    "", "");
}

void UIManager::cmd_Ranking_Open() {
    playEffect("BUTTON");
    if (engine::GameObject* panel = getUI("UI_Ranking"))
        if (auto* ranking = panel->getComponent<UI_Ranking>()) ranking->setType(RANKTYPE_LEVEL);
    showUI("UI_Ranking");
}

void UIManager::cmd_Ranking_OpenOnly() {
    playEffect("BUTTON");
    showUI("UI_Ranking");
}

void UIManager::cmd_Shop_Open() {
    playEffect("VOICE_STORE");
    playEffect("BUTTON");
    TavAnalytics::getInstance().ScreenHit("Shop");
    openShop(startingShopMode());
    // The battle scene is told after the shop is up, with the tutorial's number passed as text.
    engine::sendCommand(battleScene(), "cmd_Tutorial_Show", std::to_string(TUTORIALTYPE_SHOP));
}

void UIManager::cmd_Shop_Package_Open() {
    TavAnalytics::getInstance().ScreenHit("Shop_Package");
    openShop(SHOPMODE_PACKAGE);
    if (PopupManager* popup = PopupManager::getInstance()) popup->cmd_Close();
}

void UIManager::cmd_Shop_FreeArtefact_Open() {
    PopupManager* popup = PopupManager::getInstance();
    // Closed before anything else because the refusal below uses the same PopupManager; closing
    // afterwards would take away the notice just shown.
    if (popup) popup->cmd_Close();
    // The free gem tab is offered only while the game runs in its source language; other languages
    // get the notice.
    if (engine::Localization::instance().currentLanguage() == engine::Localization::kSourceLanguage) {
        TavAnalytics::getInstance().ScreenHit("Shop_Artefact");
        openShop(SHOPMODE_FREEARTEFACT);
        return;
    }
    if (popup)
        popup->show(POPUPTYPE_OK, TavLocal::get("무료 보석"), TavLocal::get("무료 보석을 받을 수 없습니다."), nullptr, "", "");
}

void UIManager::cmd_Shop_Skin_Open() {
    playEffect("BUTTON");
    TavAnalytics::getInstance().ScreenHit("Shop_Skin");
    openShop(SHOPMODE_SKIN);
}

// The tab is chosen after the panel is shown, so setMode works on an active shop. Without a shop
// panel both steps do nothing.
void UIManager::openShop(SHOPMODE mode) {
    showUI(UI_Shop::kName);
    if (engine::GameObject* panel = getUI(UI_Shop::kName))
        if (auto* shop = panel->getComponent<UI_Shop>()) shop->setMode(mode);
}

void UIManager::cmd_Fix() { engine::sendCommand(battleScene(), "cmd_Fix"); }
void UIManager::cmd_Recall() { engine::sendCommand(battleScene(), "cmd_Recall"); }

const engine::CommandMap* UIManager::commands() const {
    // Built on the first call and shared by all instances. Senders refer to these entries by text,
    // so renaming a method means keeping its string or changing the senders too.
    // cmd_BossMode_Message takes a bool and is represented by its variant without arguments.
    static const engine::CommandMap map = engine::CommandMap::of<UIManager>({
        {"cmd_Overhit2X_On", &UIManager::cmd_Overhit2X_On},
        {"cmd_Overhit2X_Off", &UIManager::cmd_Overhit2X_Off},
        {"cmd_Overhit5X_On", &UIManager::cmd_Overhit5X_On},
        {"cmd_Overhit5X_Off", &UIManager::cmd_Overhit5X_Off},
        {"cmd_BossMode_Message_Off", &UIManager::cmd_BossMode_Message_Off},
        {"cmd_OtherPlayerJoin", &UIManager::cmd_OtherPlayerJoin},
        {"cmd_ItemEffect_Reposition", &UIManager::cmd_ItemEffect_Reposition},
        {"cmd_GoldUp_Refresh", &UIManager::cmd_GoldUp_Refresh},
        {"cmd_Refresh_Ingame", &UIManager::cmd_Refresh_Ingame},
        {"cmd_Refresh_DailyReward", &UIManager::cmd_Refresh_DailyReward},
        {"cmd_RefreshCounter", &UIManager::cmd_RefreshCounter},
        {"cmd_RefreshCounter_AddGold", &UIManager::cmd_RefreshCounter_AddGold},
        {"cmd_RefreshCounter_IngameBomb", &UIManager::cmd_RefreshCounter_IngameBomb},
        {"cmd_RefreshCounter_IngameElectro", &UIManager::cmd_RefreshCounter_IngameElectro},
        {"cmd_RefreshCounter_IngameOverhit", &UIManager::cmd_RefreshCounter_IngameOverhit},
        {"cmd_RefreshCounter_IngameLevelUp", &UIManager::cmd_RefreshCounter_IngameLevelUp},
        {"cmd_RefreshCounter_IngameUpgrade", &UIManager::cmd_RefreshCounter_IngameUpgrade},
        {"cmd_RefreshCounter_CannonOption", &UIManager::cmd_RefreshCounter_CannonOption},
        {"cmd_RefreshCounter_CannonMain", &UIManager::cmd_RefreshCounter_CannonMain},
        {"cmd_RefreshCounter_CannonRemodeling", &UIManager::cmd_RefreshCounter_CannonRemodeling},
        {"cmd_RefreshCounter_CannonArtefact", &UIManager::cmd_RefreshCounter_CannonArtefact},
        {"cmd_RefreshCounter_Evaluation", &UIManager::cmd_RefreshCounter_Evaluation},
        {"cmd_Option_Open", &UIManager::cmd_Option_Open},
        {"cmd_LevelUpReward_Open", &UIManager::cmd_LevelUpReward_Open},
        {"cmd_Ranking_Open", &UIManager::cmd_Ranking_Open},
        {"cmd_Ranking_OpenOnly", &UIManager::cmd_Ranking_OpenOnly},
        {"cmd_Shop_Open", &UIManager::cmd_Shop_Open},
        {"cmd_Shop_Package_Open", &UIManager::cmd_Shop_Package_Open},
        {"cmd_Shop_FreeArtefact_Open", &UIManager::cmd_Shop_FreeArtefact_Open},
        {"cmd_Shop_Skin_Open", &UIManager::cmd_Shop_Skin_Open},
        {"cmd_Fix", &UIManager::cmd_Fix},
        {"cmd_Recall", &UIManager::cmd_Recall},
    });
    return &map;
}
