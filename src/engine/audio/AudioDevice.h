#pragma once

#include <string_view>

namespace engine {

// What an audio backend must provide: voices that play a named clip of the SoundBank. The state the game
// observes (playing, paused, position) is kept by AudioSource itself, so every backend behaves the same.
class AudioDevice {
  public:
    using Voice = int;
    static constexpr Voice kNoVoice = -1;

    virtual ~AudioDevice() = default;

    // Starts the clip from its beginning; kNoVoice when no voice is free (the source then plays silently).
    virtual Voice start(std::string_view clip, bool loop, float gain) = 0;
    virtual void pause(Voice voice) = 0;
    virtual void resume(Voice voice) = 0;
    virtual void stop(Voice voice) = 0;
    virtual void setGain(Voice voice, float gain) = 0;

    // The device sources play on: the silent one until a backend is installed with use().
    static AudioDevice& current();
    static void use(AudioDevice* device);
};

}  // namespace engine
