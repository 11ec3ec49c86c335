#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "battle/BattleScene.h"
#include "engine/MainLoop.h"
#include "engine/SceneManager.h"
#include "engine/platform/LinkOpener.h"
#include "support/StandInOpener.h"

using namespace engine;

namespace {

// A run with a window opens the pages the game asks for with the desktop's opener; the same run without
// a window only logs them.
TEST(WindowUI, AWindowRunOpensLinksWithTheDesktopOpener) {
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";
    StandInOpener opener;
    SceneManager::add("SceneGame", BattleScene::build);
    const std::string page = "https://example.com/community";
    for (bool window : {true, false}) {
        SCOPED_TRACE(window ? "window" : "headless");
        MainLoopOptions options;
        options.headless = !window;
        options.frames = 12;
        options.beforeFrame = [&](int frame) {
            if (frame == 10) LinkOpener::open(page);
        };
        std::ostringstream out;
        ASSERT_EQ(MainLoop::run(options, "SceneGame", out), 0);
        EXPECT_EQ(opener.given(), window ? "1\n" + page + "\n" : "");
    }
}

}  // namespace
