// The planet in a real window: the title's planet, the mode screen's summary and the planet screen, each
// saved as a screenshot, with the planet part filled and the develop button reached by a click.
#include <gtest/gtest.h>

#include <functional>

#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/MainLoop.h"
#include "engine/SceneManager.h"
#include "engine/ui/UILabel.h"
#include "progression/StarManager.h"
#include "support/WindowShot.h"
#include "ui/PopupManager.h"
#include "ui/SceneLobby.h"
#include "ui/UIManager.h"
#include "ui/UI_Stars.h"
#include "ui/WindowInput.h"

using namespace engine;

namespace {

// Runs the lobby scene for a fixed number of frames with a fixed seed and hands each frame's
// number to the script before that frame. The script is where a test changes data, opens panels
// and reads labels while the scene is alive. The trace adds the shot's name to a failure, since
// several shots share one test.
void shoot(const char* name, int frames, const std::function<void(int)>& script) {
    SCOPED_TRACE(name);
    MainLoopOptions options;
    options.frames = frames;
    options.seed = 1;
    options.beforeFrame = script;
    EXPECT_TRUE(runAndShoot(name, "SceneLobby", options));
}

// A developed planet, 2½ hours into its accumulation.
void developedPlanet() {
    GameData& data = GameData::getInstance();
    // The whole record is replaced first, so nothing left by an earlier shot or by the scene's
    // start mixes with the values set below.
    data = GameData();
    data.setGold(123456);
    data.setServerTime(1767225600);
    StarManager& stars = StarManager::getInstance();
    stars.setLevel(4);
    // The start is placed relative to the server time set above, so the two have to change
    // together. At level 4, shown as stage 5, 2.5 hours at 23,425 make 58,562.5, which is
    // displayed as 58,562.
    stars.mn_StarTime = 1767225600 - 9000;
}

std::string labelText(const char* panel, const char* path) {
    return UIManager::getInstance()->getUI(panel)->find(path)->getComponent<UILabel>()->text();
}

}  // namespace

TEST(WindowUI, PlanetScreensShowThePlanetAndItsGold) {
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";
    Localization::instance().setLanguage("ko");
    // The name has to match the one shoot passes to runAndShoot.
    SceneManager::add("SceneLobby", SceneLobby::build);

    std::string percent;
    // The data is set one frame before the panel opens, so the panel is filled from the developed
    // planet. The label is read much later, after the panel has had frames to update.
    shoot("planet_mode", 30, [&](int frame) {
        if (frame == 2) developedPlanet();
        if (frame == 3) UIManager::getInstance()->showUI("UI_GameMode");
        if (frame == 29) percent = labelText("UI_GameMode", "Window/Stars/lblPercent");
    });
    // Stage 5 makes 23,425 an hour up to 187,400: 9,000 s give 58,562 gold.
    EXPECT_EQ(percent, "31.25%");

    std::string stat, reward;
    shoot("planet_screen", 20, [&](int frame) {
        if (frame == 2) developedPlanet();
        if (frame == 3) UIManager::getInstance()->showUI(UI_Stars::kName);
        if (frame == 10) {
            stat = labelText(UI_Stars::kName, "Window/lblStat");
            reward = labelText(UI_Stars::kName, "Window/lblCurrentReward");
        }
    });
    EXPECT_EQ(stat, "LV.5 - 시간당 23,425골드 생성 / 최대 187,400골드");
    EXPECT_EQ(reward, "31.25% 58,562골드");

    bool asked = false;
    shoot("planet_develop", 30, [&](int frame) {
        if (frame == 2) developedPlanet();
        if (frame == 3) UIManager::getInstance()->showUI(UI_Stars::kName);
        // Press and release go in on separate frames, so the button sees the pointer held down
        // before it is let go.
        if (frame == 12) pushClick({145, -210}, true);  // the develop button
        if (frame == 13) pushClick({145, -210}, false);
        if (frame == 20) {
            const PopupManager* popup = PopupManager::getInstance();
            // The popup type is checked as well, because a plain notice would also count as shown.
            // Only a yes/no popup proves that the button asks before it spends.
            asked = popup->isShow() && popup->m_PopupType == POPUPTYPE_YESNO;
        }
    });
    EXPECT_TRUE(asked) << "the develop button asks first";

    shoot("planet_title", 45, [&](int frame) {
        if (frame == 1) developedPlanet();
    });
    // StarManager outlives the test, so the developed planet is cleared for whichever test runs
    // next.
    StarManager::getInstance().load();
    StarManager::getInstance().mn_StarTime = 0;
}
