#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/SdlAudioDevice.h"

namespace engine {
namespace {

// On SDL's dummy sound driver: the mixer runs as with a card, nothing is heard.
TEST(SdlAudioDevice, VoicesOnMixerChannels) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open();
    ASSERT_NE(device, nullptr);
    const AudioDevice::Voice music = device->start("TITLE", true, 0.5f);
    const AudioDevice::Voice click = device->start("BUTTON", false, 1.f);
    const AudioDevice::Voice shot = device->start("FIRE_WITHOUT_RECIPE", false, 1.f);
    EXPECT_NE(music, AudioDevice::kNoVoice);
    EXPECT_NE(click, AudioDevice::kNoVoice);
    EXPECT_NE(shot, AudioDevice::kNoVoice);
    EXPECT_NE(music % 32, click % 32) << "each voice on a channel of its own";
    device->pause(music);
    device->setGain(music, 0);
    device->resume(music);
    device->stop(click);
    // A stopped voice's channel is taken by the next sound; the old voice no longer reaches it.
    const AudioDevice::Voice next = device->start("BUY", false, 1.f);
    device->stop(click);
    device->pause(AudioDevice::kNoVoice);
    EXPECT_NE(next, click);
    // More effects than channels: the newest still plays, in the place of the oldest.
    for (int i = 0; i < 40; ++i) EXPECT_NE(device->start("TOUCH", false, 1.f), AudioDevice::kNoVoice) << i;
    EXPECT_NE(device->start("MENU", true, 1.f), AudioDevice::kNoVoice) << "loops keep channels of their own";
    device.reset();
    EXPECT_NE(SdlAudioDevice::open(), nullptr) << "opens again after closing";
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine
