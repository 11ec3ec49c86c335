// The lobby's screens and the loading screen in a real window, each saved as a screenshot after the
// clicks and typing that reach it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "battle/BattleScene.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/MainLoop.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "support/WindowShot.h"
#include "ui/SceneLoading.h"
#include "ui/SceneLobby.h"
#include "ui/UIManager.h"
#include "ui/UI_Term.h"
#include "ui/WindowInput.h"

using namespace engine;

namespace {

// One run of a scene under a screenshot's name. The script gets the frame number before each
// frame, so a step tied to one number happens once in a run; keep that number below frames, or the
// step is never reached.
struct Shot {
    const char* name;
    const char* scene;
    int frames;
    std::function<void(int)> script;
};

// The fixed seed keeps random choices the same from run to run, so a screenshot changes when the
// code does and not by chance. A failed shot is an EXPECT, so the shots after it still run, and
// the trace puts the shot's name on the failure.
void shoot(const Shot& s) {
    SCOPED_TRACE(s.name);
    MainLoopOptions options;
    options.frames = s.frames;
    options.seed = 1;
    options.beforeFrame = s.script;
    EXPECT_TRUE(runAndShoot(s.name, s.scene, options));
}

// Queues one SDL text event. SDL copies it, so the local may go out of scope, and SDL_strlcpy cuts
// a text that is longer than the event's fixed buffer. SDL_PushEvent returns 1 on success and 0
// when a filter drops the event. The ASSERT leaves this helper only; the calling script goes on.
void pushText(Uint32 type, const char* utf8) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT) {
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    } else {
        SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
        e.edit.length = 1;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// A panel that does not exist counts as not shown, so a missing screen fails the expectation and
// does not crash the script.
bool shown(const char* panel) {
    GameObject* o = UIManager::getInstance()->getUI(panel);
    return o && o->activeSelf();
}

}  // namespace

TEST(WindowUI, LobbyScreensTakeClicksAndHangulTyping) {
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";
    Localization::instance().setLanguage("ko");
    // The player state belongs to the process, so whatever an earlier test left in it is wiped
    // before the first scene reads it.
    GameData::getInstance() = GameData();
    SceneManager::add("SceneLobby", SceneLobby::build);
    SceneManager::add("SceneLoading", SceneLoading::build);
    SceneManager::add("SceneGame", BattleScene::build);

    bool titleReady = false;
    shoot({"lobby_title", "SceneLobby", 40, [&](int frame) {
               // Frame 39 of a 40-frame run gives the title as long as possible to finish.
               if (frame == 39) titleReady = SceneLobby::getInstance()->titleReady();
           }});
    EXPECT_TRUE(titleReady) << "signed in at once: the title played";

    bool checked = false;
    shoot({"lobby_terms", "SceneLobby", 30, [&](int frame) {
               if (frame == 3) SceneLobby::getInstance()->cmd_ShowTerms();
               // Press and release go to separate frames, so the UI sees the button held and then
               // let go.
               if (frame == 6) pushClick({-250, -150}, true);  // the first agreement's box
               if (frame == 7) pushClick({-250, -150}, false);
               if (frame == 10) {
                   auto* term = UIManager::getInstance()->getUI("UI_Terms")->getComponent<UI_Term>();
                   // Checking that the second box stays off shows that the click reached the first
                   // box and not a switch for both.
                   checked = term->mObj_Term1->activeSelf() && !term->mObj_Term2->activeSelf();
               }
           }});
    EXPECT_TRUE(checked);

    float speed = 0;
    shoot({"lobby_story", "SceneLobby", 150, [&](int frame) {
               if (frame == 3) SceneLobby::getInstance()->cmd_StoryStart();
               if (frame == 40) pushClick({0, 0}, true);  // a tap plays the story faster
               if (frame == 41) pushClick({0, 0}, false);
               // Read four frames after the release, while the story still runs; the tap is
               // expected to raise the time scale to exactly 4.
               if (frame == 45) speed = Time::timeScale();
           }});
    EXPECT_EQ(speed, 4);

    std::string typed, shownText;
    shoot({"lobby_name", "SceneLobby", 30, [&](int frame) {
               if (frame == 3) UIManager::getInstance()->showUI("UI_Nickname");
               if (frame == 5) pushClick({0, -10}, true);  // the name field
               if (frame == 6) pushClick({0, -10}, false);
               // Typed through the window's text events, as the system's Hangul input sends them.
               if (frame == 8) pushText(SDL_TEXTINPUT, "카르벨");
               // Text being composed is not committed yet: it may appear in the label but must not
               // enter the field's value.
               if (frame == 9) pushText(SDL_TEXTEDITING, "기");
               if (frame == 12) {
                   typed = SceneLobby::getInstance()->mlbl_Nickname->value();
                   shownText = SceneLobby::getInstance()->mlbl_Nickname->gameObject()->find("Label")->getComponent<UILabel>()->text();
               }
           }});
    EXPECT_EQ(typed, "카르벨");
    // rfind from position 0 is a prefix test, so the label may hold more after the composed
    // syllable, such as a caret.
    EXPECT_EQ(shownText.rfind("카르벨기", 0), 0u) << "the syllable being composed shows after the value";

    bool canReceiveDay4 = false;
    shoot({"lobby_mode", "SceneLobby", 30, [&](int frame) {
               if (frame == 2) {
                   // Set one frame before the panel opens. With a count of 3 and a last day of 41
                   // against today's 42, the fourth day is the one expected to be ready.
                   GameData& data = GameData::getInstance();
                   data.mn_Attention.set(3);
                   data.mn_AttentionLast.set(41);
                   data.mn_Today = 42;
               }
               if (frame == 3) UIManager::getInstance()->showUI("UI_GameMode");
               if (frame == 10) {
                   GameObject* day4 = UIManager::getInstance()->getUI("UI_GameMode")->find("Window/Day4");
                   canReceiveDay4 = shown("UI_GameMode") && day4 && day4->find("CanReceive")->activeSelf();
               }
           }});
    EXPECT_TRUE(canReceiveDay4);

    bool battleMode = false;
    shoot({"lobby_battle_mode", "SceneLobby", 20, [&](int frame) {
               if (frame == 3) UIManager::getInstance()->showUI("UI_GameMode");
               // Opened while UI_GameMode is still up, as a second panel over the first.
               if (frame == 5) UIManager::getInstance()->showUI("UI_Pvp");
               if (frame == 10) battleMode = shown("UI_Pvp");
           }});
    EXPECT_TRUE(battleMode) << "the lobby holds the battle-mode screen";

    float fill = 0;
    shoot({"loading", "SceneLoading", 20, [&](int frame) {
               // The bar is read late in a short run: it must have passed 0.2 but not reached 1,
               // which shows it filling over time and not jumping to full.
               if (frame == 19) {
                   GameObject* loading = World::current().find("SceneLoading");
                   fill = loading->getComponent<SceneLoading>()->mp_LoadingBar->fillAmount();
               }
           }});
    EXPECT_GT(fill, 0.2f);
    EXPECT_LT(fill, 1.f);
}
