#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/BattleScene.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/Localization.h"
#include "engine/MainLoop.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "progression/CannonManager.h"
#include "support/Tutorials.h"
#include "support/WindowShot.h"
#include "ui/IngameUIFixture.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UI_Artefact.h"
#include "ui/UI_Upgrade.h"

using namespace engine;

namespace {

// Runs the battle in a portrait window, opens the upgrade screen at frame 20, calls `stage` at frame 25 and
// saves frame `frames` as screenshots/artefact_<name>.bmp.
void shoot(const std::string& name, int frames, const std::function<void()>& stage) {
    GameData& data = GameData::getInstance();
    data = GameData();
    data.setLevel(12);
    data.setCash(480);
    data.setFreeArtefact(2);
    markTutorialsSeen();
    CannonManager& cannons = CannonManager::getInstance();
    cannons.load();
    cannons.getArtefact(0)->setLevel(3);
    cannons.getArtefact(2)->setLevel(10);
    cannons.getArtefact(4)->setLevel(1);
    MainLoopOptions options;
    options.frames = frames;
    options.seed = 1;
    options.windowWidth = 540;
    options.windowHeight = 960;
    options.beforeFrame = [&](int frame) {
        if (frame == 20) sendCommand(World::current().find("UI_Ingame"), "cmd_Upgrade_Open");
        if (frame == 25) stage();
    };
    EXPECT_TRUE(runAndShoot("artefact_" + name, "SceneGame", options)) << name;
}

// A ten-draw as the player makes it: the button, then YES.
void drawTen() {
    UIManager::getInstance()->getUI("UI_Upgrade")->getComponent<UI_Upgrade>()->cmd_ArtefactBuy_10();
    PopupManager::getInstance()->cmd_YES();
}

}  // namespace

// The artefact page, and the reveal screen of a ten-draw while its cards turn and once they all have, in a real
// window, for the eye.
TEST(WindowUI, ArtefactRevealShots) {
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";
    useOwnSettingsFolder();
    Localization::instance().setLanguage("ko");
    SceneManager::add("SceneGame", BattleScene::build);
    shoot("page", 30, [] {});
    shoot("reveal_turning", 25 + 30 + 12 * 4 + 3, drawTen);
    shoot("reveal_done", 25 + 30 + 12 * 10 + 10, drawTen);
}
