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
#include "ui/UIManager.h"
#include "ui/UI_Artefact.h"

using namespace engine;

namespace {

UI_Artefact* viewer() { return UIManager::getInstance()->getUI("UI_Artefact")->getComponent<UI_Artefact>(); }

// Runs the battle in a portrait window, opens the upgrade screen at frame 20, calls `stage` at frame 25 and
// saves frame `frames` as screenshots/artefact_<name>.bmp.
void shoot(const std::string& name, int frames, const std::function<void()>& stage) {
    GameData& data = GameData::getInstance();
    data = GameData();
    data.setLevel(12);
    data.setCash(480);
    data.setFreeArtefact(2);
    markTutorialsSeen();
    CannonManager::getInstance().load();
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

// Ten results as a ten-draw fills the reveal screen, one artefact twice.
void fillTen() {
    UI_Artefact* v = viewer();
    v->reset();
    v->setBuy();
    v->setRetry(nullptr, "", 185);
    for (int i : {3, 7, 0, 12, 14, 5, 9, 3, 1, 10})
        v->addArtefact("img_Artefact_" + std::to_string(i), CannonManager::getInstance().getArtefact(i)->mstr_Name);
    v->show();
    v->finish();
}

}  // namespace

// The reveal screen of a ten-draw while its cards turn and once they all have, in a real window, for the eye.
TEST(WindowUI, ArtefactRevealShots) {
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";
    useOwnSettingsFolder();
    Localization::instance().setLanguage("ko");
    SceneManager::add("SceneGame", BattleScene::build);
    shoot("reveal_turning", 25 + 30 + 12 * 4 + 3, fillTen);
    shoot("reveal_done", 25 + 30 + 12 * 10 + 10, fillTen);
}
