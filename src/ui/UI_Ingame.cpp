/*
 * Runs the in-battle controls: button commands change GameData and the running scene, while the
 * per-frame update counts the waits down and redraws them. Commands arrive by name through the
 * table that commands() returns. An item press goes through useItem, which takes one from the
 * stock in GameData, refreshes the counter in UIManager and then starts the effect in SceneGame.
 * The remaining-time fields join the two halves: a press sets one, update lowers it, and the next
 * press passes once it is back at zero.
 */
#include "ui/UI_Ingame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/SceneGame.h"
#include "battle/Unit.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/window/Input.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "net/TavAnalytics.h"
#include "ui/PopupManager.h"
#include "ui/SaveAndPush.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

namespace {

constexpr int kGoldUpCap = 1000;  // percent at which the bonus shows its cap mark

void offerTutorial(TUTORIALTYPE type) {
    if (SceneGame* scene = SceneGame::getInstance()) scene->cmd_Tutorial_Show(type);
}

// Uses one item when its button is cool and there is stock; true when it was used.
bool useItem(float& remain, float cooldown, int stock, void (GameData::*add)(int), void (UIManager::*refresh)(),
             void (SceneGame::*use)()) {
    // The exact comparison with zero works because update clamps the remaining time to 0 and never
    // leaves a small negative rest.
    if (remain != 0 || stock <= 0) return false;
    remain = cooldown;
    (GameData::getInstance().*add)(-1);
    // The counter is refreshed after the stock has been lowered, so it can show the new number.
    // The item is taken even when there is no UIManager or scene to tell.
    if (UIManager* ui = UIManager::getInstance()) (ui->*refresh)();
    if (SceneGame* scene = SceneGame::getInstance()) (scene->*use)();
    return true;
}

// The fill is the share of the wait still ahead: 0.5 s left of a 2 s cool-down gives 0.25. A
// length of zero shows an empty gauge instead of dividing by zero.
void showCooldown(engine::UISprite* sprite, float remain, float length) {
    if (sprite) sprite->setFillAmount(length > 0 ? remain / length : 0);
}

}  // namespace

// The generator begins a full period and the item buttons begin ready for use.
void UI_Ingame::start() {
    cmd_Refresh();
    msv_ItemGeneratorTime.set(kItemGeneratorTime);
    mf_RemainTime_ItemBomb = mf_RemainTime_ItemElectro = mf_RemainTime_ItemOverhit = 0;
}

// Asked for at the press and again in each update, so the wait and its gauge follow the player's
// current ability time. Without a scene or player it falls back to 10 seconds.
float UI_Ingame::overhitCooldown() const {
    SceneGame* scene = SceneGame::getInstance();
    Unit* player = scene ? scene->getPlayer() : nullptr;
    // As long as the 5x mode the item starts: a press while it still runs would take an item for nothing.
    return player ? float(player->getArtefactAbility_Overhit5XTime()) : 10.0f;
}

// Speed is held as a whole percentage, so 150 is shown as "x1.5". Both commands that change speed
// or automatic play call this afterwards to bring the strip up to date.
void UI_Ingame::cmd_Refresh() {
    GameData& data = GameData::getInstance();
    if (mlbl_Speed) {
        char speed[32];
        std::snprintf(speed, sizeof speed, "%.1f", static_cast<double>(data.getCurrentSpeed()) / 100.0);
        mlbl_Speed->setText(fillFormat("x{0}", {speed}));
    }
    if (mp_AutoPlayCheck) mp_AutoPlayCheck->setActive(data.getAutoPlayDo() == 1);
}

void UI_Ingame::cmd_SpeedUp() {
    playEffect("BUTTON");
    GameData& data = GameData::getInstance();
    // A speed count of exactly 1 leaves nothing to switch to and leads to the purchase question
    // below. Otherwise the next speed is stored first, then applied, then shown.
    if (data.getSpeedCount() != 1) {
        data.setCurrentSpeed(data.getSpeedNext(data.getCurrentSpeed()));
        data.applyCurrentSpeed();
        cmd_Refresh();
        return;
    }
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_YESNO, TavLocal::get("속도 변경"),
                    TavLocal::get("플레이 속도를 변경 하기 위해서는\n속도 변경 기능이 포함되어 있는\n[FF0000]스타트 "
                                  "패키지[-]를 구입해야 합니다.\n\n구입하러 가겠습니까?"),
                    UIManager::getInstance() ? UIManager::getInstance()->gameObject() : nullptr,
                    "cmd_Shop_Package_Open", "");
}

void UI_Ingame::cmd_AutoPlay() {
    playEffect("BUTTON");
    GameData& data = GameData::getInstance();
    if (data.getCanAutoPlay() == 1) {
        // The stored flag flips between 0 and 1 before the scene is told, because the "1" or "0"
        // sent to it is read back from GameData.
        data.setAutoPlayDo(data.getAutoPlayDo() == 1 ? 0 : 1);
        cmd_Refresh();
        if (SceneGame* scene = SceneGame::getInstance())
            engine::sendCommand(scene->gameObject(), "cmd_AutoPlay", data.getAutoPlayDo() == 1 ? "1" : "0");
        return;
    }
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_YESNO, TavLocal::get("자동 플레이"),
                    TavLocal::get("자동 플레이 기능은\n[FF0000]보석 상품[-]을 구입하면 사용할 수 있습니다.\n\n구입하러 "
                                  "가겠습니까?"),
                    UIManager::getInstance() ? UIManager::getInstance()->gameObject() : nullptr, "cmd_Shop_Open", "");
}

void UI_Ingame::cmd_Item_Bomb() {
    playEffect("BUTTON");
    useItem(mf_RemainTime_ItemBomb, kBombCooldown, GameData::getInstance().getItem_Bomb(), &GameData::addItem_Bomb,
            &UIManager::cmd_RefreshCounter_IngameBomb, &SceneGame::cmd_UseItem_Bomb);
    // The result of useItem is not looked at, so the tutorial is offered even when the press was
    // refused for a running cool-down or an empty stock. The other two item buttons do the same.
    offerTutorial(TUTORIALTYPE_ITEM_BOMB);
}

void UI_Ingame::cmd_Item_Electro() {
    playEffect("BUTTON");
    useItem(mf_RemainTime_ItemElectro, kElectroCooldown, GameData::getInstance().getItem_Electric(),
            &GameData::addItem_Electric, &UIManager::cmd_RefreshCounter_IngameElectro, &SceneGame::cmd_UseItem_Electro);
    offerTutorial(TUTORIALTYPE_ITEM_ELECTO);
}

void UI_Ingame::cmd_Item_Overhit() {
    playEffect("BUTTON");
    // The length is fixed at the press: an ability time of 12 starts a wait of 12 seconds, and a
    // later change of the ability does not alter the time already running.
    useItem(mf_RemainTime_ItemOverhit, overhitCooldown(), GameData::getInstance().getItem_Overhit(),
            &GameData::addItem_Overhit, &UIManager::cmd_RefreshCounter_IngameOverhit, &SceneGame::cmd_UseItem_Overhit);
    offerTutorial(TUTORIALTYPE_ITEM_OVERHIT5X);
}

void UI_Ingame::cmd_Upgrade_Open() {
    playEffect("BUTTON");
    playEffect("VOICE_UPGRADE");
    GameData& data = GameData::getInstance();
    // The log line records gold, cash, the three stocks, level, boss level, automatic play and
    // speed as they stand before anything is bought on the upgrade screen.
    const std::string log = "업그레이드버튼:골드(" + std::to_string(data.getGold()) + ") 보석(" +
                            std::to_string(data.getCash()) + ") 아이템(" + std::to_string(data.getItem_Bomb()) + "," +
                            std::to_string(data.getItem_Electric()) + "," + std::to_string(data.getItem_Overhit()) +
                            ") 레벨(" + std::to_string(data.getLevel()) + ") 보스레벨(" +
                            std::to_string(data.getBossLevel()) + ") 오토(" + std::to_string(data.getAutoPlayDo()) +
                            ") 배속(" + std::to_string(data.getCurrentSpeed()) + ")";
    // Opening the upgrade screen always brings the battle's progress to the server.
    saveAndPush("SAVECNT|GOLD|CASH|OPTION_DATA|ITEM_BOMB|ITEM_ELECTRO|ITEM_OVERHIT|OPTION_SEQ|USER_LEVEL|USER_KILL|"
                "USER_EXP|LEVELUP_REWARD|BOSSLEVEL",
                log);
    // The save above has already been requested, so it does not depend on a UIManager being there.
    UIManager* ui = UIManager::getInstance();
    if (!ui) return;
    ui->showUI("UI_Upgrade");
    TavAnalytics::getInstance().ScreenHit("Upgrade");
    // Sent once the screen has been shown, so that it reads the present values.
    engine::sendCommand(ui->getUI("UI_Upgrade"), "cmd_Refresh");
    offerTutorial(TUTORIALTYPE_ARTEFACT);
}

void UI_Ingame::cmd_TouchCheck_Enable() {
    if (SceneGame* scene = SceneGame::getInstance()) scene->mbln_TouchEnable = true;
}

void UI_Ingame::cmd_TouchCheck_Disable() {
    if (SceneGame* scene = SceneGame::getInstance()) scene->mbln_TouchEnable = false;
}

// The badge is hidden at a bonus of 0 or less, and its labels are then left as they are. At 999
// the cap mark stays hidden; from 1000 it appears beside the percentage.
void UI_Ingame::cmd_GoldUp_Refresh() {
    int bonus = GameData::getInstance().getGoldUp();
    if (!mp_objGoldUp) return;
    mp_objGoldUp->setActive(bonus > 0);
    if (bonus <= 0) return;
    if (mp_lblGoldUp) mp_lblGoldUp->setText(fillFormat(TavLocal::get("골드 + {0}%"), {std::to_string(bonus)}));
    if (mp_lblGoldUpMax) mp_lblGoldUpMax->setActive(bonus >= kGoldUpCap);
}

void UI_Ingame::cmd_Refresh_DailyReward() {
    if (mp_ItemGenerator) mp_ItemGenerator->setActive(GameData::getInstance().itemGeneratorOn());
}

void UI_Ingame::update() {
    // A controller's Start opens the options over a battle that nothing else covers, as the ‖ button does.
    if (engine::Input::pauseKeyReleased())
        if (UIManager* ui = UIManager::getInstance(); ui && ui->showUICount() == 0 && !ui->isPopupShown())
            ui->cmd_Option_Open();
    float dt = engine::Time::deltaTime();
    // Clamping to exactly 0 is what frees the buttons: 0.01 s left minus a 0.016 s frame becomes
    // 0, not -0.006, which useItem would still treat as running.
    for (float* remain : {&mf_RemainTime_ItemBomb, &mf_RemainTime_ItemElectro, &mf_RemainTime_ItemOverhit})
        *remain = std::max(0.0f, *remain - dt);
    showCooldown(mp_SpriteItemBomb, mf_RemainTime_ItemBomb, kBombCooldown);
    showCooldown(mp_SpriteItemElectro, mf_RemainTime_ItemElectro, kElectroCooldown);
    showCooldown(mp_SpriteItemOverhit, mf_RemainTime_ItemOverhit, overhitCooldown());

    GameData& data = GameData::getInstance();
    // While the generator is off its timer is not touched, so it goes on from the same remaining
    // time when switched on again.
    if (!data.itemGeneratorOn()) return;
    // The generator counts unscaled time, unlike the item cool-downs above, which use deltaTime.
    msv_ItemGeneratorTime.add(-engine::Time::unscaledDeltaTime());
    // One of each item is paid per expiry. The timer restarts at the full 300 s and drops any
    // overshoot, so a single long frame still pays only once.
    if (msv_ItemGeneratorTime.get() < 0) {
        data.addItem_Bomb(1);
        data.addItem_Electric(1);
        data.addItem_Overhit(1);
        msv_ItemGeneratorTime.set(kItemGeneratorTime);
        if (UIManager* ui = UIManager::getInstance()) {
            ui->cmd_RefreshCounter_IngameBomb();
            ui->cmd_RefreshCounter_IngameElectro();
            ui->cmd_RefreshCounter_IngameOverhit();
        }
    }
    // Read again after a possible restart, so gauge and label show the new period at once. With 75
    // s left the gauge stands at (300 - 75) / 300 = 0.75.
    float remain = msv_ItemGeneratorTime.get();
    if (mp_ItemGenerator_Gauge)
        mp_ItemGenerator_Gauge->setFillAmount(std::clamp((kItemGeneratorTime - remain) / kItemGeneratorTime, 0.0f, 1.0f));
    // Rounding up keeps the label from reading 0 while time is left: 0.3 s is shown as 1.
    if (mp_ItemGenerator_Label)
        mp_ItemGenerator_Label->setText(
            fillFormat(TavLocal::get("자동생성({0}s)"), {std::to_string(static_cast<int>(std::ceil(remain)))}));
}

// The table is built on the first call and shared by all instances. Its strings are what senders
// use, so a renamed command has to change here and at every place that sends it.
const engine::CommandMap* UI_Ingame::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_Ingame>({
        {"cmd_Refresh", &UI_Ingame::cmd_Refresh},
        {"cmd_SpeedUp", &UI_Ingame::cmd_SpeedUp},
        {"cmd_AutoPlay", &UI_Ingame::cmd_AutoPlay},
        {"cmd_Item_Bomb", &UI_Ingame::cmd_Item_Bomb},
        {"cmd_Item_Electro", &UI_Ingame::cmd_Item_Electro},
        {"cmd_Item_Overhit", &UI_Ingame::cmd_Item_Overhit},
        {"cmd_Upgrade_Open", &UI_Ingame::cmd_Upgrade_Open},
        {"cmd_TouchCheck_Enable", &UI_Ingame::cmd_TouchCheck_Enable},
        {"cmd_TouchCheck_Disable", &UI_Ingame::cmd_TouchCheck_Disable},
        {"cmd_GoldUp_Refresh", &UI_Ingame::cmd_GoldUp_Refresh},
        {"cmd_Refresh_DailyReward", &UI_Ingame::cmd_Refresh_DailyReward},
    });
    return &map;
}
