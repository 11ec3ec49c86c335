#pragma once

#include "engine/audio/AudioDevice.h"

namespace engine {

// The headless backend: plays nothing; each start gets a voice id of its own.
class SilentAudioDevice : public AudioDevice {
  public:
    Voice start(std::string_view clip, bool loop, float gain) override;
    void pause(Voice) override {}
    void resume(Voice) override {}
    void stop(Voice) override {}
    void setGain(Voice, float) override {}

  private:
    int mn_NextVoice = 0;
};

}  // namespace engine
