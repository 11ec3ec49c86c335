/*
 * Keeps its own object registered with the UI manager while enabled, and answers the battle's back
 * key. The UI manager gets the key first; only when it has nothing to press does the player see
 * the quit question or the rating panel.
 */
#include "ui/UI_Backkey.h"

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "util/TavLocal.h"

namespace {

constexpr int kQuitQuestionMaxLevel = 10;  // zero-based; above it an unrated player is asked to rate

}  // namespace

void UI_Backkey::onEnable() {
    if (UIManager* ui = UIManager::getInstance()) ui->addBackKey(gameObject());
}

void UI_Backkey::onDisable() {
    if (UIManager* ui = UIManager::getInstance()) ui->removeBackKey(gameObject());
}

void UI_Backkey::doBattleBackKey(engine::GameObject* battleScene) {
    UIManager* ui = UIManager::getInstance();
    if (!ui || ui->doBackKey()) return;
    GameData& data = GameData::getInstance();
    // For an unrated player, getLevel() of 10 still gives the quit question and 11 gives the
    // rating panel.
    if (data.getStar() > 0 || data.getLevel() <= kQuitQuestionMaxLevel) {
        if (PopupManager* popup = PopupManager::getInstance())
            popup->show(POPUPTYPE_YESNO, TavLocal::get("그만 하실거에요?"), TavLocal::get("카르벨을 종료하겠습니까?"),
                        battleScene, "cmd_Exit", "");
    } else {
        engine::GameObject* rating = ui->getUI("UI_QuitEvaluation");
        // Prepared before it is shown, so the panel opens with the preselected stars.
        engine::sendCommand(rating, "init");
        engine::sendCommand(rating, "refresh");
        ui->showUI("UI_QuitEvaluation");
    }
    data.save();
}
