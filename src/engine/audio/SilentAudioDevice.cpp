/*
 * Hands out increasing voice ids without sound, and holds the installed device pointer, falling
 * back to the silent device while it is null.
 */
#include "engine/audio/SilentAudioDevice.h"

namespace engine {

AudioDevice::Voice SilentAudioDevice::start(std::string_view, bool, float) {
    return mn_NextVoice++;
}

namespace {
AudioDevice* g_device = nullptr;
}

AudioDevice& AudioDevice::current() {
    static SilentAudioDevice silent;
    return g_device ? *g_device : silent;
}

void AudioDevice::use(AudioDevice* device) {
    g_device = device;
}

}  // namespace engine
