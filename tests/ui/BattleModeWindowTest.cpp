// Pictures of the battle mode's result, the rankings on each tab and the coupon screen over the real battle,
// saved under the build's screenshots to look at.
#include <gtest/gtest.h>

#include <functional>

#include "battle/BattleScene.h"
#include "battle/OtherUserInfo.h"
#include "battle/SceneGame.h"
#include "data/GameData.h"
#include "engine/MainLoop.h"
#include "engine/SceneManager.h"
#include "engine/Localization.h"
#include "engine/ui/UIInput.h"
#include "progression/CannonManager.h"
#include "progression/RankingManager.h"
#include "engine/World.h"
#include "support/WindowShot.h"
#include "ui/BattleModeUIBuilder.h"
#include "ui/UIManager.h"
#include "ui/UI_Coupon.h"
#include "ui/UI_Ranking.h"

using namespace engine;

namespace {

// `open` runs at frame 20, `fill` (the server's answer) a few frames later, once the screen has started.
bool shoot(const std::string& name, const std::function<void(UIManager&)>& open,
           const std::function<void(UIManager&)>& fill = {}, int frames = 40) {
    Localization::instance().setLanguage("ko");
    SceneManager::add("SceneGame", [](World& world) {
        BattleScene::build(world);
        // The lobby's battle-mode screen, over the battle's picture for the look of it.
        BattleModeUIBuilder::addLobbyScreens(world.find("UI Root")->find("Screens"), UIManager::getInstance());
    });
    MainLoopOptions options;
    options.frames = frames;
    options.seed = 5;
    options.beforeFrame = [&](int frame) {
        if (frame == 20) open(*UIManager::getInstance());
        if (frame == 24 && fill) fill(*UIManager::getInstance());
    };
    return runAndShoot(name, "SceneGame", options);
}

// A day's standings as a server would send them: `count` players, best first, the player among them.
void standings(RANKTYPE type, int count, int mine) {
    static const char* names[] = {"은하수기지", "KARBEL", "별똥별", "", "블루문", "철벽요새", "Nova-7", "하늘섬"};
    RankingGroup& group = RankingManager::getInstance().getGroup(type);
    group.clear();
    const int top[] = {48, 1250, 320, 98000, 2400};
    for (int i = 0; i < count; ++i) {
        const std::string name = names[i % 8];
        group.addRankData({i + 1, 100 + i, name.empty() ? "(미등록)" : name, top[type] - top[type] / 25 * i});
    }
    group.getMine() = {mine, 1, "내기지", top[type] / 3};
}

TEST(WindowUI, ScreensOfTheBattleResultTheRankingTabsAndTheCoupon) {
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";
    GameData::getInstance() = GameData();
    GameData::getInstance().setCurrentSpeed(100);
    CannonManager::getInstance().load();  // a new player's base
    const char* tabs[RANKTYPE_MAX] = {"ranking_level", "ranking_compose", "ranking_artefact", "ranking_kill", "ranking_battle"};
    for (int t = 0; t < RANKTYPE_MAX; ++t) {
        SCOPED_TRACE(tabs[t]);
        const RANKTYPE type = static_cast<RANKTYPE>(t);
        // The battle tab shows a player who has not fought today.
        standings(type, 12, type == RANKTYPE_BATTLE ? -1 : 6);
        auto ranking = [](UIManager& ui) { return ui.getUI(UI_Ranking::kName)->getComponent<UI_Ranking>(); };
        EXPECT_TRUE(shoot(
            tabs[t],
            [&](UIManager& ui) {
                ui.showUI(UI_Ranking::kName);
                ranking(ui)->setType(type);
            },
            [&](UIManager& ui) { ranking(ui)->cmd_ReceiveDataComplete(); }));
    }

    standings(RANKTYPE_BATTLE, 9, 2);
    GameData::getInstance().mn_PVPScore.set(1750);
    EXPECT_TRUE(shoot("battle_result", [](UIManager& ui) { ui.showUI("UI_GameOverPVP"); }));

    GameData& data = GameData::getInstance();
    data.mn_PVPCoupon.set(3);
    data.mn_PVPRank.set(4);
    data.mn_PVPUserCount.set(37);
    data.mn_PVPScore.set(1750);
    EXPECT_TRUE(shoot("battle_mode_screen", [](UIManager& ui) { ui.showUI("UI_Pvp"); }));

    // The battle-mode field: no enemy waves, an intruding base (built like the player's own) and the score.
    data = GameData();
    data.setCurrentSpeed(100);
    data.m_GameMode = GAMEMODE_PVP;
    data.mn_PVPScore.set(1250);
    EXPECT_TRUE(shoot("battle_mode_field", [](UIManager&) {
        OtherUserInfo intruder;
        intruder.mn_Seq = 77;
        intruder.mstr_Name = "은하수기지";
        intruder.mn_Level = 12;
        intruder.mstr_SetInfo = CannonManager::getInstance().getMakeString();
        SceneGame::getInstance()->mlst_OtherUserInfo.push_back(intruder);
    }, {}, 200));
    data = GameData();

    EXPECT_TRUE(shoot("coupon_screen", [](UIManager& ui) {
        ui.showUI(UI_Coupon::kName);
        auto* coupon = ui.getUI(UI_Coupon::kName)->getComponent<UI_Coupon>();
        coupon->init();
        coupon->mp_Input->onSelect();
        coupon->mp_Input->insert("KARBEL-");
        coupon->mp_Input->setComposition("한");
    }));
}

}  // namespace
