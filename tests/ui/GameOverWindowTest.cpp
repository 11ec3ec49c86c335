#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "BattleShot.h"
#include "battle/BattleScene.h"
#include "battle/SceneGame.h"
#include "data/GameData.h"
#include "engine/Application.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/MainLoop.h"
#include "engine/SceneManager.h"
#include "engine/platform/AdService.h"
#include "engine/ui/UILabel.h"
#include "ui/PopupManager.h"
#include "ui/TavAdManager.h"
#include "ui/UIManager.h"
#include "ui/UI_GameOver.h"

using namespace engine;

namespace {

void gameOver() { sendCommand(SceneGame::getInstance()->getPlayerUnit(), "GameOver"); }

}  // namespace

// The battle's repair and intrusion buttons with the banner, the game-over screen counting down to its restart, the advert stand-in's panel, and the short-of-gems
// popup with its package offer, each on the real battle in a window.
TEST(WindowUI, GameOverAdvertAndPackageOffer) {
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";
    Localization::instance().setLanguage("ko");
    SceneManager::add("SceneGame", BattleScene::build);
    GameData& data = GameData::getInstance();
    data.setAutoStart(false);
    data.setCash(12);

    shoot("battle_repair_recall_banner", 45, [] {});
    shoot("game_over_countdown", 90, [] { gameOver(); });

    AdService::instance().setWatchedToday(0);
    AdService::instance().setLength(5);
    shoot("advert_panel", 70, [] {
        gameOver();
        sendCommand(UIManager::getInstance()->getUI(UI_GameOver::kName), "cmd_Continue_Ad");
    });
    AdService::instance().reset();
    TavAdManager::getInstance().reset();

    data.setCash(0);
    shoot("popup_package_offer", 45, [] {
        gameOver();
        sendCommand(UIManager::getInstance()->getUI(UI_GameOver::kName), "cmd_Continue_Cash");
        EXPECT_TRUE(PopupManager::getInstance()->mp_PopupYESNO->find("PackageAD/btnBuy")->activeInHierarchy());
    });
}

// The window losing its focus takes the game to the background, and getting it back returns it.
TEST(WindowUI, LosingFocusIsTheBackground) {
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";
    SceneManager::add("SceneGame", BattleScene::build);
    std::vector<bool> paused;
    MainLoopOptions options;
    options.frames = 20;
    options.seed = 1;
    options.beforeFrame = [&](int frame) {
        auto focus = [](Uint8 event) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = event;
            SDL_PushEvent(&e);
        };
        if (frame == 5) focus(SDL_WINDOWEVENT_FOCUS_LOST);
        if (frame == 8) paused.push_back(Application::isPaused());
        if (frame == 10) focus(SDL_WINDOWEVENT_FOCUS_GAINED);
        if (frame == 13) paused.push_back(Application::isPaused());
    };
    std::ostringstream out;
    EXPECT_EQ(MainLoop::run(options, "SceneGame", out), 0);
    EXPECT_EQ(paused, (std::vector<bool>{true, false}));
}
