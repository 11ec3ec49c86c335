/*
 * Checks when a scene switch takes effect and what outlives it, and that application notices reach
 * components. Scenes are registered by name with a function that fills the world; a load asked for
 * by name is carried out while frames run, so the tests ask, run frames, then look at the active
 * name and at which objects remain.
 */
#include "engine/SceneManager.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "shared/Log.h"

using namespace engine;

namespace {
struct Notices : Component {
    void onApplicationPause(bool paused) override { mlst_Seen.push_back(paused ? "pause" : "resume"); }
    void onApplicationQuit() override { mlst_Seen.push_back("quit"); }
    std::vector<std::string> mlst_Seen;
};
}  // namespace

class SceneTest : public EngineTest {
protected:
    SceneTest() {
        // The registry is static and outlives a single fixture, so it is emptied before the two
        // scenes are added.
        SceneManager::clear();
        SceneManager::add("SceneLobby", [](World& w) { w.create("lobby"); });
        SceneManager::add("SceneGame", [this](World& w) { w.create("game")->addComponent<Recorder>(&journal, "game"); });
    }
    // The game scene's function captures this fixture, so it must not stay registered once the
    // fixture is gone.
    ~SceneTest() override { SceneManager::clear(); }
};

TEST_F(SceneTest, LoadSwitchesAtEndOfFrameAndKeepsSurvivors) {
    ASSERT_TRUE(SceneManager::loadNow(world, "SceneLobby"));
    GameObject* network = world.create("NetworkManager");
    GameObject* child = world.create("child", network);
    world.dontDestroyOnLoad(child);  // keeps its whole root
    // A handle can still be asked whether its object lives after the switch destroys it; a raw
    // pointer could not.
    Handle<GameObject> lobby = world.find("lobby");
    ASSERT_TRUE(lobby.alive());

    SceneManager::load("SceneGame");
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneLobby") << "the switch waits for the end of the frame";
    // Made after the request but before the switch, so it still belongs to the old scene and goes
    // with it.
    world.create("made-this-frame");
    frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneGame");
    EXPECT_FALSE(lobby.alive());
    EXPECT_EQ(world.find("made-this-frame"), nullptr);
    EXPECT_EQ(world.find("NetworkManager"), network);
    EXPECT_NE(world.find("game"), nullptr);

    LogCapture log;
    SceneManager::load("SceneNowhere");
    frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneGame");
    EXPECT_TRUE(log.contains("SceneNowhere"));
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    ASSERT_TRUE(SceneManager::loadNow(world, "SceneLobby"));
    auto load = SceneManager::loadAsync("SceneGame");
    // Set before any frame runs, or the load could activate first.
    load->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(load->progress(), 0);
    frames(5);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneLobby");
    load->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1);
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneGame");
    EXPECT_EQ(world.find("lobby"), nullptr);
}

TEST_F(SceneTest, ApplicationNoticesReachEveryComponentOnce) {
    Application::reset();
    auto* a = world.create("a")->addComponent<Notices>();
    GameObject* off = world.create("off");
    auto* b = off->addComponent<Notices>();
    // Inactive objects must hear the notices too.
    off->setActive(false);
    Application::pause(true);
    Application::pause(true);
    Application::pause(false);
    Application::quit();
    Application::quit();
    EXPECT_TRUE(Application::quitRequested());
    // Five calls leave three entries: the repeated pause and the repeated quit add nothing.
    EXPECT_EQ(a->mlst_Seen, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_EQ(b->mlst_Seen, a->mlst_Seen);
    Application::reset();
}

TEST_F(SceneTest, ImmediateLoadAskedDuringAFrameWaitsForItsEnd) {
    ASSERT_TRUE(SceneManager::loadNow(world, "SceneLobby"));
    struct Switcher : Component {
        void update() override {
            SceneManager::loadNow(world(), "SceneGame");
            *mp_StillHere = world().find("lobby") != nullptr;
        }
        bool* mp_StillHere = nullptr;
    };
    // Starts false, so the later check also proves that update ran.
    bool stillHere = false;
    Handle<Switcher> h = world.find("lobby")->addComponent<Switcher>();
    h->mp_StillHere = &stillHere;
    frames(1);
    EXPECT_TRUE(stillHere) << "the objects being walked are not torn down under the frame";
    EXPECT_FALSE(h.alive());
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneGame");
    EXPECT_NE(world.find("game"), nullptr);
}
