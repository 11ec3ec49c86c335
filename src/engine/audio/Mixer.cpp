/*
 * Stores one decibel level per group, set and read by name, and turns it into a linear factor when
 * a source asks for its group's gain.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Mixer& Mixer::instance() {
    static Mixer mixer;
    return mixer;
}

float* Mixer::parameter(std::string_view name) {
    if (name == "BGMVOLUME") return &mf_BgmDb;
    if (name == "EFFECTVOLUME") return &mf_EffectDb;
    return nullptr;
}

bool Mixer::setFloat(std::string_view name, float dB) {
    float* p = parameter(name);
    if (!p) return false;
    *p = std::clamp(dB, kSilentDb, 20.f);
    return true;
}

bool Mixer::getFloat(std::string_view name, float& dB) const {
    // The cast lets reading share the name lookup; nothing is written through the pointer.
    const float* p = const_cast<Mixer*>(this)->parameter(name);
    if (!p) return false;
    dB = *p;
    return true;
}

float Mixer::groupGain(MixerGroup group) const {
    return decibelsToGain(group == MixerGroup::BGM ? mf_BgmDb : mf_EffectDb);
}

void Mixer::reset() {
    mf_BgmDb = mf_EffectDb = 0;
}

float Mixer::decibelsToGain(float dB) {
    // -80 dB is the off switch of the sound options: make it truly silent, not a whisper.
    if (dB <= kSilentDb) return 0.f;
    // 20 dB is a factor of 10, so -20 dB gives 0.1 and the upper limit of 20 dB gives 10.
    return std::pow(10.f, dB / 20.f);
}

}  // namespace engine
