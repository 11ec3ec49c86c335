#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every sound of the game, synthesised rather than loaded: music loops and effects are made from a short
// recipe of notes per name. Names without a recipe of their own (the firing and hit sounds the cannon tables
// name) get a short blip whose pitch and shape follow from the name, so two names never sound alike.
class SoundBank {
  public:
    static constexpr int kSampleRate = 44100;

    static SoundBank& instance();

    // Names with a recipe of their own: the music tracks and the effects the game plays.
    static const std::vector<std::string>& knownNames();
    static bool isMusic(std::string_view name);

    // Length in seconds, known without synthesising.
    float length(std::string_view name) const;
    // Mono 16-bit samples at kSampleRate; made on first request and kept.
    const std::vector<int16_t>& samples(std::string_view name);

  private:
    std::map<std::string, std::vector<int16_t>, std::less<>> mdic_Samples;
};

}  // namespace engine
