/*
 * Runs AudioSource components frame by frame against a device that writes down its calls, so a
 * test can check both the source's own clock and the exact calls made on the backend. The fixture
 * installs that device and resets the shared mixer around each test. A frame here lasts 1/30 s, so
 * 30 frames move a playing source on by one second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/SoundBank.h"

namespace engine {
namespace {

// Records what a backend is asked, to check what reaches the sound card.
struct DeviceLog : AudioDevice {
    // Calls in order. Gains go through std::to_string, so full gain reads "1.000000"; the loop
    // flag isn't recorded.
    std::vector<std::string> calls;
    // Voices are numbered from 0 in order of starting, which lets tests name them in the expected
    // strings.
    Voice next = 0;
    Voice start(std::string_view clip, bool loop, float gain) override {
        calls.push_back("start " + std::string(clip) + " " + std::to_string(gain));
        return next++;
    }
    void pause(Voice v) override { calls.push_back("pause " + std::to_string(v)); }
    void resume(Voice v) override { calls.push_back("resume " + std::to_string(v)); }
    void stop(Voice v) override { calls.push_back("stop " + std::to_string(v)); }
    void setGain(Voice v, float gain) override {
        calls.push_back("gain " + std::to_string(v) + " " + std::to_string(gain));
    }
};

class AudioTest : public EngineTest {
  protected:
    AudioTest() {
        Mixer::instance().reset();
        AudioDevice::use(&device);
    }
    ~AudioTest() override {
        // The device member is destroyed before the base fixture, so it must be uninstalled here,
        // or teardown could still reach a dead object.
        AudioDevice::use(nullptr);
        Mixer::instance().reset();
    }
    AudioSource* source(const char* clip, MixerGroup group, bool loop) {
        return world.create(clip)->addComponent<AudioSource>(clip, group, loop);
    }
    DeviceLog device;
};

TEST_F(AudioTest, PausedTrackResumesWhereItStopped) {
    AudioSource* ingame = source("INGAME", MixerGroup::BGM, true);
    AudioSource* menu = source("MENU", MixerGroup::BGM, true);
    frames(1);
    ingame->play();
    frames(30);
    EXPECT_NEAR(ingame->time(), 1.f, 1e-4f);
    ingame->pause();
    EXPECT_FALSE(ingame->isPlaying());
    menu->play();
    frames(15);
    menu->pause();
    // The second play() must resume voice 0 rather than start a third voice; three more frames
    // then bring the time to 1 + 3/30 = 1.1.
    ingame->play();
    EXPECT_TRUE(ingame->isPlaying());
    EXPECT_NEAR(ingame->time(), 1.f, 1e-4f) << "the pause kept its place";
    frames(3);
    EXPECT_NEAR(ingame->time(), 1.1f, 1e-4f);
    EXPECT_NEAR(menu->time(), 0.5f, 1e-4f);
    const std::vector<std::string> expected = {"start INGAME 1.000000", "pause 0", "start MENU 1.000000",
                                               "pause 1", "resume 0"};
    EXPECT_EQ(device.calls, expected);
}

TEST_F(AudioTest, PlayingAgainRestartsAndAnEffectEndsByItself) {
    AudioSource* buy = source("BUY", MixerGroup::EFFECT, false);
    frames(1);
    buy->play();
    frames(2);
    buy->play();
    EXPECT_EQ(buy->time(), 0.f);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"start BUY 1.000000", "stop 0", "start BUY 1.000000"}));
    // The cast drops a part frame and the 1 puts a whole one back, so the clip has surely ended:
    // 0.25 s gives 7.5, then 7 + 1 = 8 frames.
    const int framesToEnd = static_cast<int>(SoundBank::instance().length("BUY") * 30) + 1;
    frames(framesToEnd);
    EXPECT_FALSE(buy->isPlaying());
    EXPECT_EQ(buy->time(), 0.f);
}

TEST_F(AudioTest, SilencedGroupStillPlaysAndIsHeardWhereItReached) {
    Mixer::instance().setFloat("BGMVOLUME", Mixer::kSilentDb);
    AudioSource* music = source("INGAME", MixerGroup::BGM, true);
    AudioSource* click = source("BUTTON", MixerGroup::EFFECT, false);
    frames(1);
    music->play();
    click->play();
    EXPECT_EQ(music->gain(), 0.f);
    EXPECT_EQ(click->gain(), 1.f) << "the effects' group is another";
    frames(60);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 2.f, 1e-3f);
    Mixer::instance().setFloat("BGMVOLUME", 0);
    frames(1);
    // Music was started first, so it is voice 0; the mixer change reaches the voice already
    // playing, without a new start.
    EXPECT_EQ(device.calls.back(), "gain 0 1.000000");
    EXPECT_NEAR(music->time(), 2.f + 1 / 30.f, 1e-3f);
}

TEST_F(AudioTest, TimeRunsWhileTheGameIsPausedAndStopsWithTheObject) {
    AudioSource* music = source("TITLE", MixerGroup::BGM, true);
    frames(1);
    music->play();
    Time::setTimeScale(0);
    frames(30);
    EXPECT_NEAR(music->time(), 1.f, 1e-4f);
    // A loop wraps round at its end.
    const float length = SoundBank::instance().length("TITLE");
    // Whole frames of at most one loop: the source comes back to 1 s or just under it. Without the
    // wrap it would stand near length + 1.
    frames(static_cast<int>(length * 30));
    EXPECT_LT(music->time(), 1.1f);
    EXPECT_TRUE(music->isPlaying());
    music->gameObject()->setActive(false);
    EXPECT_FALSE(music->isPlaying());
    // No frame runs after setActive(false), so the voice has to be stopped within that call.
    EXPECT_EQ(device.calls.back(), "stop 0");
}

TEST(SilentAudioDevice, StandsInWhenNoBackendIsInstalled) {
    AudioDevice::use(nullptr);
    EXPECT_NE(dynamic_cast<SilentAudioDevice*>(&AudioDevice::current()), nullptr);
}

}  // namespace
}  // namespace engine
