// Pictures, saved under the build's screenshots to look at, of the screens a player meets around the reveal,
// the option cannons, an intruder's marker and the coupon, in a 540 x 960 window over the real battle.
#include <gtest/gtest.h>

#include <functional>

#include "battle/BattleScene.h"
#include "battle/OtherUserInfo.h"
#include "battle/SceneGame.h"
#include "battle/UnitManager.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/Layer.h"
#include "engine/Localization.h"
#include "engine/MainLoop.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "progression/CannonManager.h"
#include "progression/CannonOptionItem.h"
#include "support/Tutorials.h"
#include "support/WindowShot.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UI_AutoSell.h"
#include "ui/UI_Coupon.h"
#include "ui/UI_Upgrade.h"

using namespace engine;

namespace {

// `open` runs at frame 20 and `then` at frame 24; the picture is the last of `frames`.
bool shoot(const std::string& name, const std::function<void(UIManager&)>& open,
           const std::function<void(UIManager&)>& then = {}, int frames = 60) {
    Localization::instance().setLanguage("ko");
    SceneManager::add("SceneGame", BattleScene::build);
    MainLoopOptions options;
    options.frames = frames;
    options.seed = 5;
    options.windowWidth = 540;
    options.windowHeight = 960;
    options.beforeFrame = [&](int frame) {
        if (frame == 20) open(*UIManager::getInstance());
        if (frame == 24 && then) then(*UIManager::getInstance());
    };
    return runAndShoot(name, "SceneGame", options);
}

void player(bool tutorialsSeen) {
    GameData& data = GameData::getInstance();
    data = GameData();
    data.setCurrentSpeed(100);
    data.setCash(100);
    CannonManager::getInstance().load();
    if (tutorialsSeen) markTutorialsSeen();
}

TEST(WindowUI, FieldScreensAfterTheirFaults) {
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";

    // A skin draw from the shop, every card turned: the shared reveal over the shop.
    player(true);
    EXPECT_TRUE(shoot("reveal_from_shop", [](UIManager& ui) { ui.cmd_Shop_Skin_Open(); },
                      [](UIManager& ui) { sendCommand(ui.getUI("UI_Shop"), "cmd_Skin_BuyOne"); }, 110));

    // The option page after a bulk sale took the cannon the selection panel showed: the panel is gone.
    player(true);
    for (int i = 0; i < 3; ++i) CannonManager::getInstance().makeCannonOption(0)->setGrade(CANNONOPTION_GRADE_LOW);
    CannonManager::getInstance().makeCannonOption(0)->setGrade(CANNONOPTION_GRADE_NORMAL);
    EXPECT_TRUE(shoot(
        "selection_after_sale",
        [](UIManager& ui) { sendCommand(ui.getUI("UI_Ingame"), "cmd_Upgrade_Open"); },
        [](UIManager& ui) {
            auto* upgrade = ui.getUI("UI_Upgrade")->getComponent<UI_Upgrade>();
            upgrade->cmd_CategorySet_1();  // the screen's first opening shows the artefacts
            upgrade->cmd_OptionItemSelectByObject(CannonManager::getInstance().getCannonOptions(0));
            upgrade->cmd_AutoSell_Open();
            ui.getUI("UI_AutoSell")->getComponent<UI_AutoSell>()->cmd_AutoSell();
            PopupManager::getInstance()->cmd_OK();
        }));

    // An intruder far below and to the left: its marker at the view's edge, clear of the overhit gauge.
    player(true);
    EXPECT_TRUE(shoot(
        "intruder_marker_edge",
        [](UIManager&) {
            SceneGame* scene = SceneGame::getInstance();
            scene->mlst_OtherUserInfo.push_back({31, "은하수기지", 2, CannonManager::getInstance().getMakeString()});
            scene->make_OtherPlayer(false);
        },
        [](UIManager&) {
            SceneGame* scene = SceneGame::getInstance();
            for (GameObject* o : UnitManager::getInstance()->mList_Units->children())
                if (o->layer() == Layer::OTHERPLAYER) o->setPosition(scene->getPlayerUnit()->position() + Vec2{-55, -90});
        },
        30));

    // A first run: the steering page waits while the coupon screen is open.
    player(false);
    EXPECT_TRUE(shoot("coupon_first_run", [](UIManager& ui) {
        ui.showUI(UI_Coupon::kName);
        ui.getUI(UI_Coupon::kName)->getComponent<UI_Coupon>()->init();
    }));
    GameData::getInstance() = GameData();
}

}  // namespace
