#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <sstream>

#include "battle/BattleScene.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/MainLoop.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRoot.h"
#include "engine/window/Screen.h"
#include "ui/IngameUIBuilder.h"
#include "ui/PopupManager.h"
#include "support/Tutorials.h"
#include "ui/UIManager.h"
#include "ui/WindowInput.h"

using namespace engine;


// The battle UI in a real window of several sizes (the portrait screen letterboxed in it): the pause panel
// is open; a click on "계속하기" closes it, a click on the pause button opens it again, and the last frame is
// saved.
TEST(WindowUI, ClicksThroughTheWindowReachTheWidgetsUnderThem) {
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";
    Localization::instance().setLanguage("ko");
    SceneManager::add("UIWindowTest", [](World& world) {
        GameObject* camera = world.create("Main Camera");
        camera->setTag("MainCamera");
        camera->addComponent<Camera>();
        GameObject* scene = world.create("SceneGame");
        IngameUIBuilder::build(world, scene);
        UIManager::getInstance()->showUI("UI_Option");
        UIManager::getInstance()->cmd_UIMessage_Add("[FFC93C]골드[-] +1,250 획득!", "img_Gold");
    });
    std::filesystem::create_directories(KARBEL_SCREENSHOTS);
    struct Size {
        int w, h;
    } sizes[] = {{0, 0}, {1000, 700}, {420, 980}};
    for (Size size : sizes) {
        SCOPED_TRACE(size.w);
        std::string shot = KARBEL_SCREENSHOTS;
        shot.append("/ui_window_").append(std::to_string(size.w)).append(".bmp");
        std::filesystem::remove(shot);
        std::vector<int> shown;  // the open screens, sampled before the clicks and after each
        MainLoopOptions options;
        options.frames = 40;
        options.seed = 1;
        options.windowWidth = size.w;
        options.windowHeight = size.h;
        options.screenshot = shot;
        options.beforeFrame = [&](int frame) {
            UIManager* ui = UIManager::getInstance();
            if (frame == 5) shown.push_back(ui->showUICount());
            if (frame == 6) pushClick({0, -420}, true);  // "계속하기"
            if (frame == 7) pushClick({0, -420}, false);
            if (frame == 10) shown.push_back(ui->showUICount());
            if (frame == 11) pushClick({310, 598}, true);  // the pause button
            if (frame == 12) pushClick({310, 598}, false);
            if (frame == 15) shown.push_back(ui->showUICount());
        };
        std::ostringstream out;
        EXPECT_EQ(MainLoop::run(options, "UIWindowTest", out), 0);
        EXPECT_EQ(shown, (std::vector<int>{1, 0, 1}));
        EXPECT_TRUE(std::filesystem::exists(shot));
    }
}

// The battle itself in a window: Esc on the bare field asks the quit question and holds the battle; a click
// on "아니오" closes it and the battle goes on. The frame with the question open is saved.
TEST(WindowUI, EscapeOnTheFieldAsksToQuitAndHoldsTheBattle) {
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";
    Localization::instance().setLanguage("ko");
    GameData::getInstance().setLevel(0);
    GameData::getInstance().setStar(-1);
    GameData::getInstance().setSaveCnt(0);  // too few saves for the event offer at the start
    markTutorialsSeen();
    SceneManager::add("SceneGame", BattleScene::build);
    std::filesystem::create_directories(KARBEL_SCREENSHOTS);
    const std::string shot = std::string(KARBEL_SCREENSHOTS) + "/battle_quit_question.bmp";
    std::filesystem::remove(shot);

    std::vector<float> timeScale;
    std::vector<bool> popupOpen;
    MainLoopOptions options;
    options.frames = 120;
    options.seed = 1;
    options.screenshot = shot;
    options.beforeFrame = [&](int frame) {
        PopupManager* popup = PopupManager::getInstance();
        auto sample = [&] {
            timeScale.push_back(Time::timeScale());
            popupOpen.push_back(popup->isShow());
        };
        if (frame == 40) sample();
        if (frame == 41) {
            SDL_Event e{};
            e.type = SDL_KEYUP;
            e.key.keysym.sym = SDLK_ESCAPE;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
        if (frame == 45) sample();
        if (frame == 46) pushClick({130, -150}, true);  // "아니오"
        if (frame == 47) pushClick({130, -150}, false);
        if (frame == 50) sample();
        if (frame == 100) {
            SDL_Event e{};
            e.type = SDL_KEYUP;
            e.key.keysym.sym = SDLK_ESCAPE;
            ASSERT_EQ(SDL_PushEvent(&e), 1);  // asked again: the saved frame shows the question
        }
    };
    std::ostringstream out;
    EXPECT_EQ(MainLoop::run(options, "SceneGame", out), 0);
    EXPECT_EQ(popupOpen, (std::vector<bool>{false, true, false}));
    ASSERT_EQ(timeScale.size(), 3u);
    EXPECT_GT(timeScale[0], 0);
    EXPECT_EQ(timeScale[1], 0) << "the question holds the battle";
    EXPECT_GT(timeScale[2], 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
}
