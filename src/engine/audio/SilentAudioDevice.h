#pragma once

#include "engine/audio/AudioDevice.h"

namespace engine {

// The headless backend: plays nothing, counts what it was asked to start.
class SilentAudioDevice : public AudioDevice {
public:
    Voice start(std::string_view clip, bool loop, float gain) override;
    void pause(Voice) override {}
    void resume(Voice) override {}
    void stop(Voice) override {}
    void setGain(Voice, float) override {}

    int startCount() const { return mn_Started; }

private:
    int mn_Started = 0;
};

}  // namespace engine
