/*
 * Shows the battle mode's result, the ranking list and the player's own score, and leads to
 * another battle or back to the lobby. cmd_Restart only checks the entries left and asks the
 * server; the field is rebuilt in cmd_StartPvpComplete, when the start is confirmed. Score,
 * entries and game mode are kept in GameData, the ranking in RankingManager, and this panel holds
 * no copy of them.
 */
#include "ui/UI_GameOverPVP.h"

#include "battle/SceneGame.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollView.h"
#include "net/NetworkManager.h"
#include "progression/RankingManager.h"
#include "ui/PopupManager.h"
#include "ui/UI_GameOver.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"
#include "util/TavText.h"

namespace {

// "{0:n0}점": the score with thousands separators.
std::string points(int score) {
    std::string text = TavLocal::get("{0:n0}점");
    // The marker is six characters long and is replaced by hand, so a translation may put the
    // number anywhere: 1234567 becomes "1,234,567점" in the Korean text. A text without the marker
    // is shown unchanged.
    if (const size_t at = text.find("{0:n0}"); at != std::string::npos) text.replace(at, 6, TavText::getIntToString(score));
    return text;
}

// The row must exist; a missing child or label is passed over, so a prefab may leave out a column.
void setLabel(engine::GameObject* row, const char* child, const std::string& text) {
    if (engine::GameObject* o = row->find(child))
        if (auto* label = o->getComponent<engine::UILabel>()) label->setText(text);
}

}  // namespace

// Rebuilds the list from nothing at each call, so it may be called again whenever the ranking has
// changed.
void UI_GameOverPVP::cmd_Refresh() {
    if (mUI_RankingGrid) {
        for (engine::GameObject* row : mUI_RankingGrid->gameObject()->children()) {
            row->setActive(false);  // out of the grid's lay-out at once, destroyed at the frame's end
            world().destroy(row);
        }
        const RankingGroup& group = RankingManager::getInstance().getGroup(RANKTYPE_BATTLE);
        for (int i = 0; i < group.countRankData(); ++i) {
            const RankingItem& item = group.getRankData(i);
            engine::GameObject* row = engine::instantiate(mPrefab_RankingItem, {}, 0, mUI_RankingGrid->gameObject());
            // A row that could not be made is left out and the others still follow.
            if (!row) continue;
            row->setLocalPosition({});
            row->setLocalScale({1, 1});
            setLabel(row, "lblGrade", std::to_string(item.nRank));
            setLabel(row, "lblName", item.strName);
            setLabel(row, "lblScore", points(item.nScore));
        }
        // Laid out once, after the old rows are inactive and all the new ones are in place.
        mUI_RankingGrid->reposition();
        // The list starts at its top (only rows there are give it a top to go to).
        if (mUI_RankingScroll && group.countRankData() > 0) mUI_RankingScroll->resetPosition();
    }
    if (mUI_Score) mUI_Score->setText(points(GameData::getInstance().mn_PVPScore.get()));
}

// With no entry left the server is not asked. Otherwise the old field and this panel stay until
// the answer comes.
void UI_GameOverPVP::cmd_Restart() {
    GameData& data = GameData::getInstance();
    if (data.mn_PVPCoupon.get() <= 0) {
        if (PopupManager* popup = PopupManager::getInstance())
            popup->show(POPUPTYPE_OK, TavLocal::get("대전 모드"),
                        TavLocal::get("대전 모드 입장 횟수가 모두 소모 되었습니다.\n밤 12시가 넘어가면 충전 됩니다."), nullptr,
                        "", "");
        return;
    }
    data.m_GameMode = GAMEMODE_PVP;
    playEffect("GAMESTART");
    if (NetworkManager* net = NetworkManager::getInstance())
        net->send_PVPStart(gameObject(), "cmd_StartPvpComplete", "cmd_StartPvpFail");
}

// Follows the order of UI_GameOver::cmd_Restart: clear, make, reset the gold bonus and HUD, then
// save and report. It differs in making no enemies and in redrawing the battle score.
void UI_GameOverPVP::cmd_StartPvpComplete() {
    playEffect("BUTTON");
    playEffect("GAMESTART");
    UIManager* ui = UIManager::getInstance();
    if (ui) ui->hideUI(kName);
    SceneGame* game = SceneGame::getInstance();
    if (game) {
        game->cmd_Enemy_Clear();
        game->cmd_Player_Clear();
        game->cmd_Player_Make();  // the battle mode has no enemy waves
    }
    GameData& data = GameData::getInstance();
    data.setGoldUp(0);
    if (ui) {
        ui->cmd_GoldUp_Refresh();
        ui->cmd_Overhit2X_Off();
        ui->cmd_Overhit5X_Off();
    }
    engine::GameObject* scene = game ? game->gameObject() : nullptr;
    engine::sendCommand(scene, "cmd_AutoPlay", data.getAutoPlayDo() == 1 ? "1" : "0");
    if (game) game->cmd_PVPScore_Refresh();
    const std::string log = restartLog("대전모드 재시작:일반");
    // Saved once the gold bonus is back at 0, so the stored state belongs to the new battle.
    data.save();
    engine::sendCommand(scene, "cmd_OtherPlayerReset");
    if (NetworkManager* net = NetworkManager::getInstance()) net->cmd_SendData("SAVECNT", nullptr, "", "", log);
}

// Leaves the game mode as it is; UI_GameMode::cmd_NormalMode sets it when the normal game is
// chosen.
void UI_GameOverPVP::cmd_Exit() { engine::SceneManager::load("SceneLobby"); }

// The two start answers must be listed under the very names cmd_Restart hands to send_PVPStart.
const engine::CommandMap* UI_GameOverPVP::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_GameOverPVP>({
        {"cmd_Refresh", &UI_GameOverPVP::cmd_Refresh},
        {"cmd_Restart", &UI_GameOverPVP::cmd_Restart},
        {"cmd_Exit", &UI_GameOverPVP::cmd_Exit},
        {"cmd_StartPvpComplete", &UI_GameOverPVP::cmd_StartPvpComplete},
        {"cmd_StartPvpFail", &UI_GameOverPVP::cmd_StartPvpFail},
    });
    return &map;
}
