/*
 * Takes pictures of the level-up reward screen and of the boost buttons in a real battle window.
 * Each shot runs its own commands through shoot(), while GameData, shared by the shots, decides
 * which state they meet: rewards left, advert wait, adverts removed, boosts running. The order of
 * the shots therefore matters, since the opened boxes use up rewards and each block of setters
 * prepares the next picture.
 */
#include <gtest/gtest.h>

#include "BattleShot.h"

#include <functional>

#include "battle/BattleScene.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/SceneManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UI_LevelUpReward.h"
#include "support/Tutorials.h"

using namespace engine;

namespace {

// A battle picture with the returning player's greeting put away first.
void shot(const std::string& name, int frames, const std::function<void()>& at) {
    shoot(name, frames, [&] {
        // The greeting would otherwise lie over the screen that the picture is meant to show.
        UIManager::getInstance()->hideUI("UI_EventPackage");
        at();
    });
}

GameObject* rewardScreen() { return UIManager::getInstance()->getUI(UI_LevelUpReward::kName); }

GameObject* hudBoosts() { return UIManager::getInstance()->getUI("UI_Ingame")->find("ForceGoldOverhit"); }

}  // namespace

// The level-up reward box screen closed, locked by the advert wait and showing its reward, and the boost
// buttons' offer and running gauges, each on the real battle in a window.
TEST(WindowUI, LevelUpRewardAndBoostOffer) {
    // The shots need a real window, so a machine without a display skips the test rather than
    // failing it.
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";
    Localization::instance().setLanguage("ko");
    SceneManager::add("SceneGame", BattleScene::build);
    GameData& data = GameData::getInstance();
    markTutorialsSeen();
    // Three rewards cover the two boxes opened below and leave one over to check.
    data.setLevelUpReward(3);
    data.setRemoveAds(false);
    data.setVideoAdRemainTime(0);

    shot("levelup_reward_box", 40, [] { UIManager::getInstance()->cmd_LevelUpReward_Open(); });
    // While adverts are not removed, a remaining wait of 45 locks the box.
    data.setVideoAdRemainTime(45);
    shot("levelup_reward_locked", 40, [] { UIManager::getInstance()->cmd_LevelUpReward_Open(); });
    // Removing adverts lifts that lock, so cmd_BoxOpen works although the wait is still set.
    data.setRemoveAds(true);
    shot("levelup_reward_opening", 45, [] {
        UIManager::getInstance()->cmd_LevelUpReward_Open();
        sendCommand(rewardScreen(), "cmd_BoxOpen");
    });
    // Same commands as the shot before; 90 frames instead of 45 let the opening finish, so the
    // reward itself is in the picture.
    shot("levelup_reward_result", 90, [] {
        UIManager::getInstance()->cmd_LevelUpReward_Open();
        sendCommand(rewardScreen(), "cmd_BoxOpen");
    });
    // Each of the two openings used one reward: 3 - 2 = 1. Opening the screen alone uses none.
    EXPECT_EQ(data.getLevelUpReward(), 1);

    data.setRemoveAds(false);
    shot("boost_offer", 40, [] { sendCommand(hudBoosts(), "cmd_Gold_Cash"); });
    // Both boosts start from zero, so the running gauges come from the two commands in the next
    // shot.
    data.setForceGold2XMode(0);
    data.setForceOverhitMode(0);
    data.setRemoveAds(true);
    shot("boost_running", 60, [] {
        sendCommand(hudBoosts(), "cmd_Overhit_Cash");
        sendCommand(hudBoosts(), "cmd_Gold_Cash");
        // Clears away a popup that would cover the gauges.
        PopupManager::getInstance()->cmd_Close();
    });
    // GameData is a singleton, so boosts left running here would reach later tests in the same
    // process.
    data.setForceGold2XMode(0);
    data.setForceOverhitMode(0);
}
