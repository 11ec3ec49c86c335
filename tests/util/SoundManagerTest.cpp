/*
 * Plays music and effects through a manager built from its template and checks what its audio
 * sources and the mixer end up doing. SetUp resets time and mixer, registers the template and
 * instantiates it. The tests then find each source by name under the manager's object and advance
 * time with frames(), so positions and delays can be checked by counting ticks. The mixer, the
 * time and the GameData switches are shared by the whole process. TearDown resets the first two,
 * so a test that changes a switch has to mind the third.
 */
#include "util/SoundManager.h"

#include "data/GameData.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

namespace {

// The manager from its template in a world of its own, on the silent device and a stepped clock.
class SoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::Time::useClock(clock);
        engine::Mixer::instance().reset();
        SoundManager::registerTemplate();
        manager = make();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        engine::Mixer::instance().reset();
        // Runs before the fixture's members are destroyed, so time is reset while `clock` still
        // exists.
        engine::Time::reset();
    }

    // Gives null both when the template can't be instantiated and when its object lacks the
    // component, so SetUp can stop with one assertion.
    SoundManager* make() {
        engine::GameObject* object = engine::instantiate(SoundManager::kTemplateName, {}, 0);
        return object ? object->getComponent<SoundManager>() : nullptr;
    }
    // Searches below the current manager. A missing child and a child without an AudioSource both
    // give null.
    engine::AudioSource* source(std::string_view path) {
        engine::GameObject* object = manager->gameObject()->find(path);
        return object ? object->getComponent<engine::AudioSource>() : nullptr;
    }
    // With the clock's step of 0.1, frames(10) is about one second of playback.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick();
    }

    engine::SteppedClock clock{0.1};
    engine::World world;
    // Declared after `world` because it refers to it: members are built in this order and
    // destroyed in reverse, so the scope ends before its world does. It also covers SetUp, where
    // make() instantiates without naming a world.
    engine::World::Scope scope{world};
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, TemplateHasEverySourceTheGameNames) {
    EXPECT_EQ(SoundManager::getInstance(), manager);
    EXPECT_EQ(manager->LIST_BGMS.size(), SoundManager::musicNames().size());
    EXPECT_EQ(manager->LIST_EFFECTS.size(), SoundManager::effectNames().size());
    for (const std::string& name : SoundManager::musicNames()) {
        ASSERT_NE(source(name), nullptr) << name;
        EXPECT_EQ(source(name)->group(), engine::MixerGroup::BGM);
        EXPECT_TRUE(source(name)->loop());
    }
    for (const std::string& name : SoundManager::effectNames()) {
        ASSERT_NE(source(name), nullptr) << name;
        EXPECT_EQ(source(name)->group(), engine::MixerGroup::EFFECT);
    }
    EXPECT_EQ(manager->addSource("BUTTON", false), source("BUTTON"));  // one source per name
    EXPECT_NE(manager->addSource("FIRE_LASER", false), nullptr);       // a name from the cannon tables
    // The repeated BUTTON added no entry and FIRE_LASER added one, hence exactly one more than the
    // named effects.
    EXPECT_EQ(manager->LIST_EFFECTS.size(), SoundManager::effectNames().size() + 1);
}

TEST_F(SoundManagerTest, FirstInstanceSurvivesAndLaterCopiesDestroyThemselves) {
    SoundManager* copy = make();
    // A handle can still be asked after the copy is destroyed, where the raw pointer would dangle.
    const engine::Handle<SoundManager> copyHandle = copy;
    frames(1);
    EXPECT_FALSE(copyHandle.alive());
    EXPECT_EQ(SoundManager::getInstance(), manager);

    world.destroyAllExceptKept();  // what a scene change does
    frames(1);
    EXPECT_EQ(SoundManager::getInstance(), manager);
    manager->PlayEffect("BUTTON");
    // Playing after the scene change shows that the child sources were kept along with the
    // manager.
    EXPECT_TRUE(source("BUTTON")->isPlaying());
}

TEST_F(SoundManagerTest, MusicSwitchesResumeWhereTheyStopped) {
    manager->PlayBGM("INGAME");
    frames(10);
    const float ingameAt = source("INGAME")->time();
    // Ten steps come to about 1.0, so the bound of 0.5 holds even if a frame more or less is
    // counted.
    EXPECT_GT(ingameAt, 0.5f);

    manager->PlayBGM("MENU");
    EXPECT_TRUE(source("INGAME")->isPaused());
    EXPECT_TRUE(source("MENU")->isPlaying());
    frames(5);
    manager->PlayBGM("INGAME");
    EXPECT_TRUE(source("MENU")->isPaused());
    EXPECT_TRUE(source("INGAME")->isPlaying());
    // Five frames passed while MENU played, yet the paused track must not have moved.
    EXPECT_FLOAT_EQ(source("INGAME")->time(), ingameAt);

    manager->PlayBGM("INGAME", true);  // reset: from the beginning
    EXPECT_FLOAT_EQ(source("INGAME")->time(), 0.0f);
    manager->PlayBGM("NO_SUCH_TRACK");  // pauses the last one and starts nothing
    EXPECT_TRUE(source("INGAME")->isPaused());
}

TEST_F(SoundManagerTest, MusicOffStillPlaysSilently) {
    GameData& data = GameData::getInstance();
    // Both switches are set here because GameData is a singleton and may hold values from earlier
    // tests.
    data.mbln_BGM = false;
    data.mbln_Effect = true;
    manager->ApplySoundState();
    manager->PlayBGM("INGAME");
    frames(10);
    // Switching music off works on the gain and not on playback, so the position keeps advancing.
    EXPECT_TRUE(source("INGAME")->isPlaying());
    EXPECT_FLOAT_EQ(source("INGAME")->gain(), 0.0f);
    const float reached = source("INGAME")->time();

    data.mbln_BGM = true;
    manager->ApplySoundState();
    EXPECT_GT(source("INGAME")->gain(), 0.0f);
    EXPECT_FLOAT_EQ(source("INGAME")->time(), reached);  // audible from the point it reached

    data.mbln_Effect = false;
    manager->ApplySoundState();
    float dB = 0;
    // An assertion, because after a failed read the comparison below would be made on an old `dB`.
    ASSERT_TRUE(engine::Mixer::instance().getFloat("EFFECTVOLUME", dB));
    EXPECT_FLOAT_EQ(dB, engine::Mixer::kSilentDb);
    // Puts the switch back for later tests, as TearDown doesn't touch GameData.
    data.mbln_Effect = true;

    manager->AUDIOMIXER = nullptr;  // no mixer: the switches do nothing
    manager->BGM_Off();
    ASSERT_TRUE(engine::Mixer::instance().getFloat("BGMVOLUME", dB));
    // `dB` held the silent level before this read, so 0 shows that the music volume was left at
    // full.
    EXPECT_FLOAT_EQ(dB, 0.0f);
}

TEST_F(SoundManagerTest, EffectsByName) {
    manager->PlayEffect("NO_SUCH_EFFECT");  // nothing, no failure
    for (const auto& handle : manager->LIST_EFFECTS) EXPECT_FALSE(handle->isPlaying());

    // Two sources with the same name both play.
    engine::GameObject* twin = world.create("BUY", manager->gameObject());
    manager->LIST_EFFECTS.emplace_back(twin->addComponent<engine::AudioSource>("BUY"));
    manager->PlayEffect("BUY");
    EXPECT_TRUE(source("BUY")->isPlaying());
    // Checked through its own pointer, since a lookup by the path "BUY" returns just one of the
    // two.
    EXPECT_TRUE(twin->getComponent<engine::AudioSource>()->isPlaying());

    // A repeated effect starts over.
    manager->PlayEffect("NEGATIVE");
    frames(1);
    EXPECT_GT(source("NEGATIVE")->time(), 0.0f);
    manager->PlayEffect("NEGATIVE");
    EXPECT_FLOAT_EQ(source("NEGATIVE")->time(), 0.0f);

    // A delayed effect waits on battle time.
    manager->PlayEffect("MERGE", 0.5f);
    EXPECT_FALSE(source("MERGE")->isPlaying());
    frames(3);
    EXPECT_FALSE(source("MERGE")->isPlaying());
    frames(3);
    EXPECT_TRUE(source("MERGE")->isPlaying());
}

}  // namespace
