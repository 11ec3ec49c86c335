#include <gtest/gtest.h>

#include <functional>

#include "battle/BattleScene.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/Localization.h"
#include "engine/MainLoop.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/Tutorials.h"
#include "support/WindowShot.h"
#include "ui/UIManager.h"
#include "ui/UI_Tutorial.h"

using namespace engine;

namespace {

// One frame of the real battle in a window, after `open` has set the scene up at frame 20; the picture of the
// last frame is saved under the build's screenshots as `name`.bmp. True when the run ended well and saved it.
bool shoot(const std::string& name, const std::string& language, const std::function<void(UIManager&)>& open) {
    Localization::instance().setLanguage(language);
    SceneManager::add("SceneGame", BattleScene::build);
    MainLoopOptions options;
    options.frames = 60;
    options.seed = 5;
    options.beforeFrame = [&](int frame) {
        if (frame == 20) open(*UIManager::getInstance());
    };
    const bool shot = runAndShoot(name, "SceneGame", options);
    Localization::instance().setLanguage("ko");
    return shot;
}

void playerOnLevel(int level, int rating, bool tutorialsSeen) {
    GameData& data = GameData::getInstance();
    data = GameData();
    data.setLevel(level);
    data.setStar(rating);
    data.setGold(125000);
    data.setCash(340);
    if (tutorialsSeen) markTutorialsSeen();
}

// The screens of the options, the rating, a tutorial page over the battle and the English HUD, each saved
// as a picture to look at.
TEST(WindowUI, ScreensOfTheOptionsTheRatingATutorialPageAndTheEnglishHud) {
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";
    playerOnLevel(9, -1, true);
    EXPECT_TRUE(shoot("options_panel", "ko", [](UIManager& ui) { ui.cmd_Option_Open(); }));
    playerOnLevel(9, -1, true);
    EXPECT_TRUE(shoot("rating_panel", "ko", [](UIManager& ui) {
        ui.showUI("UI_Option");
        sendCommand(ui.getUI("UI_Option"), "cmd_Evaluation");
    }));
    playerOnLevel(0, -1, false);
    EXPECT_TRUE(shoot("tutorial_page", "ko", [](UIManager& ui) {
        // The first page is up from the start; the bomb page follows it.
        sendCommand(ui.getUI("UI_Tutorial"), "cmd_Close");
        sendCommand(ui.getUI("UI_Ingame"), "cmd_Item_Bomb");
    }));
    playerOnLevel(0, -1, false);
    EXPECT_TRUE(shoot("tutorial_first_page_english", "en", [](UIManager&) {}));
    playerOnLevel(4, -1, true);
    EXPECT_TRUE(shoot("hud_english", "en", [](UIManager&) {}));
    playerOnLevel(9, -1, true);
    EXPECT_TRUE(shoot("options_panel_english", "en", [](UIManager& ui) { ui.cmd_Option_Open(); }));
    GameData::getInstance() = GameData();
}

}  // namespace
