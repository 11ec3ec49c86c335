#pragma once

#include <string_view>

namespace engine {

enum class MixerGroup { BGM, EFFECT };

// The audio mixer: two groups, music and effects, each with a volume exposed by name in decibels
// ("BGMVOLUME", "EFFECTVOLUME"): 0 dB is normal, -80 dB is silence.
class Mixer {
  public:
    static constexpr float kSilentDb = -80.f;

    static Mixer& instance();

    // False (and nothing changes) for a name the mixer does not expose.
    bool setFloat(std::string_view name, float dB);
    bool getFloat(std::string_view name, float& dB) const;

    float groupGain(MixerGroup group) const;
    void reset();

    static float decibelsToGain(float dB);

  private:
    float* parameter(std::string_view name);

    float mf_BgmDb = 0;
    float mf_EffectDb = 0;
};

}  // namespace engine
