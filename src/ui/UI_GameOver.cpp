/*
 * Runs the game-over screen from its opening to the next run. init picks a countdown by the
 * automatic-continue switch in GameData, and update lets it run out into cmd_Continue_Cash or
 * cmd_Restart, the same methods the buttons call. A gem continue is paid first and goes on only
 * when the server's answer arrives as a command; a video continue and a plain restart act at once
 * and merely report. Both kinds of continue meet in continueRun, which keeps the field, while
 * cmd_Restart rebuilds it.
 */
#include "ui/UI_GameOver.h"

#include <cmath>

#include "battle/SceneGame.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "net/TavAnalytics.h"
#include "progression/SkinManager.h"
#include "ui/PopupManager.h"
#include "net/ServerSave.h"
#include "ui/TavAdManager.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

namespace {

// Rounds up, so 4.2 seconds left reads 5 and 0 is not shown while time remains.
std::string secondsUp(float seconds) { return std::to_string(static_cast<int>(std::ceil(seconds))); }

engine::GameObject* scene() {
    SceneGame* game = SceneGame::getInstance();
    return game ? game->gameObject() : nullptr;
}

// Target for popup answers that open the shop: those commands go to the UI manager's object, not
// to this panel.
engine::GameObject* uiObject() {
    UIManager* ui = UIManager::getInstance();
    return ui ? ui->gameObject() : nullptr;
}

// After a continue or a restart: the overhit flames go, and the automatic play is as the player chose it.
void resetHud() {
    if (UIManager* ui = UIManager::getInstance()) {
        ui->cmd_Overhit2X_Off();
        ui->cmd_Overhit5X_Off();
    }
    // Anything but a stored 1 is sent as off.
    engine::sendCommand(scene(), "cmd_AutoPlay", GameData::getInstance().getAutoPlayDo() == 1 ? "1" : "0");
}

// The gems a continue costs. The HUD's refresh reaches this label only once the upgrade screen is there.
void showCash() {
    if (UIManager* ui = UIManager::getInstance(); ui && ui->mp_UICashGameOver)
        ui->mp_UICashGameOver->setText(GameData::getInstance().getCashString());
}

}  // namespace

// Reads the state at the moment of the call, so callers change gems and the like first. The level
// is logged as stored, one below what the player sees. The battle mode's restart uses this line
// too.
std::string restartLog(const std::string& kind) {
    const GameData& data = GameData::getInstance();
    return fillFormat(kind + " 골드({0}) 보석({1}) 아이템({2},{3},{4}) 레벨({5}) 보스레벨({6}) 오토({7}) 배속({8}) 스킨({9})",
                      {std::to_string(data.getGold()), std::to_string(data.getCash()),
                       std::to_string(data.getItem_Bomb()), std::to_string(data.getItem_Electric()),
                       std::to_string(data.getItem_Overhit()), std::to_string(data.getLevel()),
                       std::to_string(data.getBossLevel()), std::to_string(data.getAutoPlayDo()),
                       std::to_string(data.getCurrentSpeed()), std::to_string(SkinManager::getInstance().getUse())});
}

// init comes before showing, so the panel appears with its switch and countdown already set.
void UI_GameOver::open() {
    init();
    if (UIManager* ui = UIManager::getInstance()) {
        showCash();
        ui->showUI(kName);
    }
}

// Three cases: switch off starts the 30 s restart countdown, switch on with a gem starts the 5 s
// continue, and switch on without a gem turns the switch off and starts neither.
void UI_GameOver::init() {
    GameData& data = GameData::getInstance();
    mbln_ContinueSent = false;
    if (!data.getAutoStart()) {
        cmd_AutoStart_Off();
    } else if (data.getCash() >= 1) {
        cmd_AutoStart_On();
    } else {
        // Without a gem the switch goes off and no countdown runs: the player chooses.
        data.setAutoStart(false);
        if (mp_AutoStartObject) mp_AutoStartObject->setActive(false);
        if (mp_AutoStartCheck) mp_AutoStartCheck->setActive(false);
        // With the switch now off, update takes the restart branch, finds 0 there and shows the
        // label without seconds.
        mf_AutoStartRemain = mf_AutoRestartRemain = 0;
    }
    TavAnalytics::getInstance().EventHit("GAME", "GAMEOVER");
}

// Starts the 5 s afresh. The switch in GameData must be on already, as update reads it to decide
// which countdown runs.
void UI_GameOver::cmd_AutoStart_On() {
    playEffect("BUTTON");
    mf_AutoStartRemain = kAutoStartTime;
    if (mp_AutoStartObject) mp_AutoStartObject->setActive(true);
    if (mp_AutoStartCheck) mp_AutoStartCheck->setActive(true);
    cmd_AutoStart_Refresh();
}

// Starts the 30 s afresh, whatever was left of it before the switch was last turned on.
void UI_GameOver::cmd_AutoStart_Off() {
    playEffect("BUTTON");
    if (mp_AutoStartObject) mp_AutoStartObject->setActive(false);
    if (mp_AutoStartCheck) mp_AutoStartCheck->setActive(false);
    mf_AutoRestartRemain = kAutoRestartTime;
}

void UI_GameOver::cmd_AutoStart_Refresh() {
    if (mp_AutoStartLabel)
        mp_AutoStartLabel->setText(
            fillFormat(TavLocal::get("{0}초 후에 자동으로 보석을 사용합니다."), {secondsUp(mf_AutoStartRemain)}));
}

// Does not ask for gems: switched on with none, the countdown ends in the shop question of
// cmd_Continue_Cash.
void UI_GameOver::cmd_AutoStart() {
    GameData& data = GameData::getInstance();
    const bool wasOn = data.getAutoStart();
    data.setAutoStart(!wasOn);
    if (wasOn)
        cmd_AutoStart_Off();
    else
        cmd_AutoStart_On();
}

// Advances one countdown at a time, chosen by the switch. A remainder of 0 means not running, so
// the action fires once: 0.01 s left with a 0.016 s frame drops below zero, is set to 0, and the
// check above 0 fails from then on.
void UI_GameOver::update() {
    UIManager* ui = UIManager::getInstance();
    // A step of 0 while another screen is on top freezes the countdown without losing what is
    // left.
    const float dt = ui && ui->getLastUI() == gameObject() ? engine::Time::unscaledDeltaTime() : 0;
    if (GameData::getInstance().getAutoStart()) {
        if (mf_AutoStartRemain > 0) {
            mf_AutoStartRemain -= dt;
            cmd_AutoStart_Refresh();
            if (mf_AutoStartRemain <= 0) {
                mf_AutoStartRemain = 0;
                cmd_Continue_Cash();
            }
        }
        // No restart is being counted down while the automatic continue is on, so this label
        // carries no seconds.
        if (mp_AutoRestartLabel) mp_AutoRestartLabel->setText(TavLocal::get("다시 시작"));
        return;
    }
    if (mf_AutoRestartRemain > 0) {
        mf_AutoRestartRemain -= dt;
        if (mf_AutoRestartRemain <= 0) {
            mf_AutoRestartRemain = 0;
            cmd_Restart();
        }
    }
    if (mp_AutoRestartLabel)
        mp_AutoRestartLabel->setText(mf_AutoRestartRemain > 0 ? fillFormat(TavLocal::get("{0}초 후 다시 시작"),
                                                                          {secondsUp(mf_AutoRestartRemain)})
                                                              : TavLocal::get("다시 시작"));
}

void UI_GameOver::hide() {
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI(kName);
}

// Reached only after the gem is accepted or the video is settled. Unlike cmd_Restart it leaves the
// enemies and the gold bonus alone and replaces just the base.
void UI_GameOver::continueRun() {
    playEffect("GAMESTART");
    if (SceneGame* game = SceneGame::getInstance()) {
        game->cmd_Player_Remove();
        game->cmd_Player_Make();
    }
    resetHud();
    hide();
}

// Used by the button and by the 5 s countdown. It only pays and sends; the run resumes in
// cmd_Continue_Cash_Success.
void UI_GameOver::cmd_Continue_Cash() {
    // One continue waits for the server at a time; neither countdown may start another or restart the field.
    if (mbln_ContinueSent) return;
    playEffect("BUTTON");
    GameData& data = GameData::getInstance();
    if (data.getCash() >= 1) {
        mbln_ContinueSent = true;
        mf_AutoStartRemain = mf_AutoRestartRemain = 0;
        // Spent before the log and the save are made, so both carry the reduced balance: of 5
        // gems, 4 are logged.
        data.spendCash(1);
        showCash();
        const std::string log = restartLog("재시작:보석");
        savePending("SAVECNT|GOLD|CASH", gameObject(), "cmd_Continue_Cash_Success", "cmd_Continue_Cash_Fail", log);
        return;
    }
    // Nothing was spent or sent and mbln_ContinueSent is still false, so the player can press
    // again after buying gems.
    if (PopupManager* popup = PopupManager::getInstance()) {
        popup->show(POPUPTYPE_YESNO, TavLocal::get("이어하기"),
                    TavLocal::get("보석이 부족합니다.\n상점으로 이동해서 구입하겠습니까?\n\nTIP. 상점에서 무료 보석을 "
                                  "획득할 수도 있습니다."),
                    uiObject(), "cmd_Shop_Open", "");
        popup->cmd_showAD(0);
    }
}

void UI_GameOver::cmd_Continue_Cash_Success() {
    mbln_ContinueSent = false;
    continueRun();
}

void UI_GameOver::cmd_Continue_Cash_Fail() {
    // The server did not take the payment and the run does not go on: the gem comes back, and the player
    // chooses again (no countdown spends or restarts behind the popup).
    mbln_ContinueSent = false;
    GameData& data = GameData::getInstance();
    data.addCash(1);
    showCash();
    // Stored after the refund, so the saved balance holds the gem again.
    data.save();
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_OK, TavLocal::get("이어하기"),
                    TavLocal::get("서버와의 접속이 원할하지 않습니다.") + "\n" +
                        TavLocal::get("사용한 보석 1개를 돌려 드렸습니다."),
                    nullptr, "", "");
}

// A press during a running video is ignored. Removed adverts count as a watched video; otherwise
// an unavailable video, or one that will not start, goes straight to the failure popup, and a
// started one reports back by command name.
void UI_GameOver::cmd_Continue_Ad() {
    TavAdManager& ads = TavAdManager::getInstance();
    if (ads.doing_VideoAds()) return;
    playEffect("BUTTON");
    if (GameData::getInstance().getRemoveAds()) return cmd_Continue_Ad_Success();
    if (!ads.can_VideoAds()) return cmd_Continue_Ad_Fail();
    if (!ads.show_VideoAds(gameObject(), "cmd_Continue_Ad_Success", "cmd_Continue_Ad_Fail")) cmd_Continue_Ad_Fail();
}

// The run goes on without waiting for the server: no gem was paid, so there is nothing to give
// back, and the save is sent with no receiver for its answer.
void UI_GameOver::cmd_Continue_Ad_Success() {
    continueRun();
    const std::string log = restartLog("재시작:광고");
    GameData::getInstance().save();
    sendSave("SAVECNT", nullptr, "", "", log);
}

// One popup for every failure, whether no video could be had, it did not start or it was reported
// as failed.
void UI_GameOver::cmd_Continue_Ad_Fail() {
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_YESNO, TavLocal::get("이어하기"),
                    TavLocal::get("광고는 하루에 25회까지 재생 가능합니다.\n보석을 함께 드리는 광고 제거 패키지를 "
                                  "구매해 보세요.\n지금 구매하러 가겠습니까?"),
                    uiObject(), "cmd_Shop_Package_Open", "");
}

void UI_GameOver::cmd_Restart() {
    playEffect("BUTTON");
    playEffect("GAMESTART");
    hide();
    if (SceneGame* game = SceneGame::getInstance()) {
        // Both sides are cleared before either is made again, so no clearing can touch the new
        // base or enemies.
        game->cmd_Enemy_Clear();
        game->cmd_Player_Clear();
        game->cmd_Player_Make();
        game->cmd_Enemy_Make();
    }
    GameData& data = GameData::getInstance();
    // Reset before the save below, so the bonus of the lost run is not stored; the HUD is then
    // redrawn from it.
    data.setGoldUp(0);
    if (UIManager* ui = UIManager::getInstance()) ui->cmd_GoldUp_Refresh();
    resetHud();
    const std::string log = restartLog("재시작:일반");
    data.save();
    engine::sendCommand(scene(), "cmd_OtherPlayerReset");
    sendSave("SAVECNT", nullptr, "", "", log);
}

// This screen is not hidden, only covered, so its countdown waits in update until the upgrade
// screen is gone.
void UI_GameOver::cmd_Upgrade() {
    playEffect("BUTTON");
    UIManager* ui = UIManager::getInstance();
    if (!ui) return;
    ui->showUI("UI_Upgrade");
    TavAnalytics::getInstance().ScreenHit("Upgrade");
    engine::sendCommand(ui->getUI("UI_Upgrade"), "cmd_Refresh");
    engine::sendCommand(scene(), "cmd_Tutorial_Show", std::to_string(TUTORIALTYPE_ARTEFACT));
}

// The countdowns call their methods directly; buttons, adverts and server answers come through
// these names, which must match the strings passed above.
const engine::CommandMap* UI_GameOver::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_GameOver>({
        {"cmd_AutoStart", &UI_GameOver::cmd_AutoStart},
        {"cmd_Restart", &UI_GameOver::cmd_Restart},
        {"cmd_Upgrade", &UI_GameOver::cmd_Upgrade},
        {"cmd_Continue_Ad", &UI_GameOver::cmd_Continue_Ad},
        {"cmd_Continue_Ad_Success", &UI_GameOver::cmd_Continue_Ad_Success},
        {"cmd_Continue_Ad_Fail", &UI_GameOver::cmd_Continue_Ad_Fail},
        {"cmd_Continue_Cash", &UI_GameOver::cmd_Continue_Cash},
        {"cmd_Continue_Cash_Success", &UI_GameOver::cmd_Continue_Cash_Success},
        {"cmd_Continue_Cash_Fail", &UI_GameOver::cmd_Continue_Cash_Fail},
    });
    return &map;
}
