#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

// The window build's backend on SDL2_mixer: each voice is a mixer channel playing a chunk made from the
// SoundBank's samples. A voice id carries its channel and a generation, so a channel that was freed and
// reused by a later sound is never paused or stopped by the earlier owner.
class SdlAudioDevice : public AudioDevice {
  public:
    // Opens the sound card; nullptr (with a logged reason) when there is none.
    static std::unique_ptr<SdlAudioDevice> open();
    ~SdlAudioDevice() override;

    Voice start(std::string_view clip, bool loop, float gain) override;
    void pause(Voice voice) override;
    void resume(Voice voice) override;
    void stop(Voice voice) override;
    void setGain(Voice voice, float gain) override;

  private:
    SdlAudioDevice() = default;
    Mix_Chunk* chunk(std::string_view clip);
    int channelOf(Voice voice) const;

    static constexpr int kChannels = 32;
    static constexpr int kLoopChannels = 6;
    static constexpr int kEffectGroup = 1;
    std::map<std::string, std::pair<std::vector<int16_t>, Mix_Chunk*>, std::less<>> mdic_Chunks;
    std::vector<int> mlst_Generation = std::vector<int>(kChannels, 0);
};

}  // namespace engine
