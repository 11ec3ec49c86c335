// The player's two paid actions on the battle field: repairing the base and calling in an intruder at once.
// Each is free when its gauge is full and costs one gem otherwise, paid through a server save.
#include "battle/SceneGame.h"
#include "battle/UnitManager.h"
#include "data/GameData.h"
#include "core/Popups.h"
#include "net/ServerSave.h"
#include "battle/BattleHud.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

namespace {

constexpr int kIntruderMax = 8;

void popup(POPUPTYPE type, const char* header, const char* text, engine::GameObject* receiver, const char* yes) {
    if (Popups* p = Popups::get())
        p->show(type, TavLocal::get(header), TavLocal::get(text), receiver, yes, "");
}

void message(const char* text) {
    if (BattleHud* ui = BattleHud::get()) ui->cmd_UIMessage_Add(TavLocal::get(text), "");
}

// A fetch of other players is with the server: an instant intrusion now could only wait for the same answer.
void refuseWhileFetching() { message("난입할 유저를 찾고 있습니다. 잠시 후 다시 시도해 주세요."); }

int intruders() {
    UnitManager* units = UnitManager::getInstance();
    return units ? units->countOtherPlayer() : 0;
}

// One gem, saved and pushed; the action itself waits for the server's yes. Without a gem the shop is offered.
void payGem(engine::GameObject* scene, const char* header, const char* logName, const char* success, const char* fail) {
    GameData& data = GameData::getInstance();
    if (data.getCash() == 0) {
        playEffect("NEGATIVE");
        BattleHud* ui = BattleHud::get();
        popup(POPUPTYPE_YESNO, header,
              "보석이 부족합니다.\n상점으로 이동해서 구입하겠습니까?\n\nTIP. 상점에서 무료 보석을 획득할 수도 있습니다.",
              ui ? ui->hudObject() : nullptr, "cmd_Shop_Open");  // without the package offer
        return;
    }
    data.spendCash(1);
    const std::string log = std::string(logName) + " 보석(" + std::to_string(data.getCash());
    savePending("SAVECNT|CASH", scene, success, fail, log);
}

constexpr const char* kServerRefund = "서버에 연결하지 못해 사용한 보석 1개를 돌려 드렸습니다.";

// The gem paid for an action that did not happen comes back; `why` tells the player.
void refundGem(const char* why) {
    GameData& data = GameData::getInstance();
    data.addCash(1);
    data.save();
    message(why);
}

}  // namespace

void SceneGame::cmd_Fix() {
    playEffect("BUTTON");
    if (msv_FixTime.get() >= msv_FixTimeMax.get()) {
        msv_FixTime.set(0);
        cmd_FixDo();
        return;
    }
    popup(POPUPTYPE_YESNO, "기지 회복",
          "회복 게이지가 가득 차지 않았습니다.\n1보석을 사용해서 바로 회복 할 수 있습니다.\n진행 하겠습니까?",
          gameObject(), "cmd_Fix_Cash");
}

void SceneGame::cmd_Fix_Cash() { payGem(gameObject(), "기지 회복", "기지회복:보석", "cmd_FixDo", "cmd_FixFail"); }

void SceneGame::cmd_FixDo() {
    engine::GameObject* base = mp_PlayerUnit.get();
    const engine::Vec2 position = base ? base->position() : engine::Vec2{};
    const float rotation = base ? base->rotation() : 0;
    cmd_Player_Remove();
    cmd_Player_Make();
    if (engine::GameObject* fresh = mp_PlayerUnit.get()) {
        fresh->setPosition(position);
        fresh->setRotation(rotation);
    }
    // The fresh base runs neither 2x nor 5x: their flames go, as on a continue.
    if (BattleHud* hud = BattleHud::get()) {
        hud->cmd_Overhit2X_Off();
        hud->cmd_Overhit5X_Off();
    }
    engine::sendCommand(gameObject(), "cmd_AutoPlay", GameData::getInstance().getAutoPlayDo() == 1 ? "1" : "0");
    message("기지가 회복 되었습니다.");
}

void SceneGame::cmd_FixFail() { refundGem(kServerRefund); }

void SceneGame::cmd_Recall() {
    playEffect("BUTTON");
    if (msv_RecallTime.get() >= msv_RecallTimeMax.get()) {
        if (intruders() >= kIntruderMax) {
            message("8명 이상 소환 할 수 없습니다.");
            return;
        }
        if (blnRequestOtherPlayer) return refuseWhileFetching();
        msv_RecallTime.set(0);
        recallNow(false);
        return;
    }
    popup(POPUPTYPE_YESNO, "즉시 난입",
          "즉시 난입 게이지가 가득 차지 않았습니다.\n1보석을 소비해서 즉시 난입을 시킬 수 있습니다.\n진행 하겠습니까?",
          gameObject(), "cmd_Recall_Cash");
}

void SceneGame::cmd_Recall_Cash() {
    if (intruders() >= kIntruderMax) {
        popup(POPUPTYPE_OK, "즉시 난입", "난입된 유저가 가득찼습니다.\n더이상 난입 시킬 수 없습니다.", nullptr, "");
        return;
    }
    if (blnRequestOtherPlayer) return refuseWhileFetching();
    payGem(gameObject(), "즉시 난입", "즉시난입:보석", "cmd_RecallDo", "cmd_RecallFail");
}

void SceneGame::cmd_RecallDo() {
    if (blnRequestOtherPlayer) {
        // A fetch began while the gem was with the server: its answer belongs to the schedule.
        refundGem("난입할 유저를 찾고 있어 사용한 보석 1개를 돌려 드렸습니다.");
        return;
    }
    recallNow(true);
}

void SceneGame::recallNow(bool paidWithGem) {
    if (spawnNextOtherPlayer()) return;
    m_RecallWaiting = paidWithGem ? RecallPayment::GEM : RecallPayment::GAUGE;
    make_OtherPlayer(false);
}

void SceneGame::settleRecall(bool arrived) {
    const RecallPayment paid = m_RecallWaiting;
    m_RecallWaiting = RecallPayment::NONE;
    if (arrived || paid == RecallPayment::NONE) return;
    if (paid == RecallPayment::GAUGE) {
        msv_RecallTime.set(msv_RecallTimeMax.get());
        message("지금은 난입할 유저가 없습니다.");
    } else
        refundGem("난입할 유저가 없어 사용한 보석 1개를 돌려 드렸습니다.");
}

void SceneGame::cmd_RecallFail() { refundGem(kServerRefund); }
