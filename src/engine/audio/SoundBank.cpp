/*
 * Builds the game's sounds from code: a name is looked up in the recipe table, or hashed into a
 * blip when it is not there, and the resulting list of notes is rendered to 16-bit mono samples.
 * Recipes are made anew on each request, which is how length() answers without rendering;
 * samples() renders a name once and keeps the result. Times are in seconds and pitches in Hz up to
 * the renderer, which works in samples.
 */
#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace engine {

namespace {

enum class Wave { Sine, Square, Triangle, Saw, Noise, Voice };

struct Note {
    float at = 0, len = 0.1f;    // seconds
    float hz = 440, toHz = 440;  // the pitch glides linearly over the note
    Wave wave = Wave::Sine;
    float gain = 0.5f;
    float decay = 1.f;  // envelope shape: (1 - t/len)^decay after a short attack
    float formant = 0;  // Voice: centre of the vowel's formant in Hz
    float vibrato = 0;  // depth as a fraction of the pitch, at 6 Hz
};

// The length sets the size of the rendered buffer: a note running past it is cut, or wrapped to
// the start when loop is set. Code that adds notes must keep length up to date.
struct Recipe {
    float length = 0;
    bool loop = false;
    std::vector<Note> notes;
};

// Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
float midi(float m) {
    return 440.f * std::pow(2.f, (m - 69.f) / 12.f);
}

Note tone(float at, float len, float hz, float toHz, Wave wave, float gain, float decay = 1.f) {
    Note n;
    n.at = at, n.len = len, n.hz = hz, n.toHz = toHz, n.wave = wave, n.gain = gain, n.decay = decay;
    return n;
}

// ---- music ---------------------------------------------------------------------------------------------

struct Song {
    float bpm;
    std::vector<int> roots;  // one chord root (MIDI) per bar
    // Parallel to roots: compose() reads one entry per bar from both, so it needs at least as
    // many.
    std::vector<bool> minor;
    std::vector<int> melody;  // scale steps over the chord per eighth note, -1 rests; repeats per bar pair
    Wave lead, pad;
    bool drums, drive;
};

// Lays pad, bass, lead and optional drums on a grid of four-beat bars. At 84 bpm a beat is about
// 0.714 s, so four bars last about 11.43 s. The length is exactly that grid, which keeps the loop
// in time.
Recipe compose(const Song& s) {
    Recipe r;
    r.loop = true;
    const float beat = 60.f / s.bpm, eighth = beat / 2;
    const int bars = static_cast<int>(s.roots.size());
    r.length = bars * 4 * beat;
    for (int bar = 0; bar < bars; ++bar) {
        const float t0 = bar * 4 * beat;
        const int root = s.roots[bar];
        const int third = s.minor[bar] ? 3 : 4;
        const int tones[4] = {0, third, 7, 12};
        // Pad: the chord held over the bar.
        for (int k = 0; k < 3; ++k)
            r.notes.push_back(
                tone(t0, 4 * beat, midi(root + tones[k]), midi(root + tones[k]), s.pad, 0.10f, 0.4f));
        // Bass: roots an octave down, driving eighths or calm half notes.
        if (s.drive) {
            for (int e = 0; e < 8; ++e)
                r.notes.push_back(tone(t0 + e * eighth, eighth * 0.9f, midi(root - 12), midi(root - 12),
                                       Wave::Saw, 0.16f, 1.5f));
        } else {
            for (int h = 0; h < 2; ++h)
                r.notes.push_back(tone(t0 + h * 2 * beat, 2 * beat, midi(root - 12), midi(root - 12),
                                       Wave::Sine, 0.22f, 0.8f));
        }
        // Lead: the melody's steps walk the chord's tones up and down.
        for (int e = 0; e < 8; ++e) {
            // Even bars read entries 0 to 7 and odd bars 8 to 15, so a song of two or more bars
            // needs 16 entries.
            const int step = s.melody[(bar % 2) * 8 + e];
            if (step < 0) continue;
            // Every four steps climb one octave: over root 57, step 4 gives 57 + 12 + 0 + 12 = 81,
            // which is 880 Hz.
            const int m = root + 12 + tones[step % 4] + 12 * (step / 4);
            r.notes.push_back(tone(t0 + e * eighth, eighth * 0.95f, midi(m), midi(m), s.lead, 0.14f, 1.2f));
        }
        if (s.drums) {
            for (int b = 0; b < 4; ++b) {
                const float tb = t0 + b * beat;
                r.notes.push_back(tone(tb, 0.14f, 130, 40, Wave::Sine, 0.5f, 2.f));  // kick
                if (b % 2 == 1)
                    r.notes.push_back(tone(tb, 0.12f, 3000, 1500, Wave::Noise, 0.25f, 2.f));       // snare
                r.notes.push_back(tone(tb + eighth, 0.04f, 9000, 9000, Wave::Noise, 0.10f, 3.f));  // hat
            }
        }
    }
    return r;
}

Recipe title() {
    return compose({84,
                    {57, 53, 48, 55},
                    {true, false, false, false},
                    {0, 1, 2, 3, 2, 1, 0, -1, 2, 3, 4, 3, 2, 1, 2, -1},
                    Wave::Sine,
                    Wave::Triangle,
                    false,
                    false});
}
Recipe ingame() {
    return compose({138,
                    {52, 48, 50, 47},
                    {true, false, false, true},
                    {0, 2, 4, 2, 5, 4, 2, 1, 0, 2, 4, 6, 5, 4, 2, 0},
                    Wave::Square,
                    Wave::Saw,
                    true,
                    true});
}
Recipe menu() {
    return compose({100,
                    {48, 57, 53, 55},
                    {false, true, false, false},
                    {4, -1, 2, -1, 3, -1, 1, -1, 2, -1, 0, -1, 1, 2, 0, -1},
                    Wave::Triangle,
                    Wave::Sine,
                    true,
                    false});
}

// ---- effects -------------------------------------------------------------------------------------------

Recipe notes(std::vector<Note> list) {
    Recipe r;
    // The latest end counts, not the last entry's, since notes may overlap; an empty list gives
    // length 0.
    for (const Note& n : list) r.length = std::max(r.length, n.at + n.len);
    r.notes = std::move(list);
    return r;
}

// Starts a note every step seconds, whatever len is, so notes ring into each other when len is
// larger. BUY has notes at 0 and 0.07 s, each 0.25 s long, and lasts 0.32 s.
Recipe arpeggio(std::initializer_list<float> semis, float base, float step, float len, Wave wave,
                float gain) {
    std::vector<Note> list;
    float at = 0;
    for (float s : semis) {
        list.push_back(tone(at, len, midi(base + s), midi(base + s), wave, gain, 1.2f));
        at += step;
    }
    return notes(std::move(list));
}

// A chirped "voice": syllables of a buzzing tone through one vowel formant each, with a pitch contour.
struct Syllable {
    float len, fromHz, toHz, formant;
};
// Syllables follow each other with a 0.03 s gap. The gap after the last is not counted, as the
// length comes from the notes: 0.18 + 0.03 + 0.25 gives VOICE_PAUSE 0.46 s.
Recipe voice(std::initializer_list<Syllable> syllables) {
    std::vector<Note> list;
    float at = 0;
    for (const Syllable& s : syllables) {
        Note n = tone(at, s.len, s.fromHz, s.toHz, Wave::Voice, 0.6f, 0.7f);
        n.formant = s.formant;
        n.vibrato = 0.02f;
        list.push_back(n);
        at += s.len + 0.03f;
    }
    return notes(std::move(list));
}

Recipe explosion(float len, float fromHz, float rumbleHz, float gain) {
    return notes({tone(0, len, fromHz, 120, Wave::Noise, gain, 1.6f),
                  tone(0, len * 0.8f, rumbleHz, rumbleHz * 0.5f, Wave::Sine, gain * 0.8f, 1.3f)});
}

const std::map<std::string, std::function<Recipe()>, std::less<>>& recipes() {
    using W = Wave;
    // The table holds functions, so a recipe is built only when asked for. The transparent
    // std::less<> lets a string_view be looked up without making a string.
    static const std::map<std::string, std::function<Recipe()>, std::less<>> table = {
        {"TITLE", title},
        {"INGAME", ingame},
        {"MENU", menu},
        {"BUTTON", [] { return notes({tone(0, 0.05f, 1400, 1000, W::Sine, 0.7f, 2.f)}); }},
        {"NEGATIVE",
         [] {
             return notes({tone(0, 0.13f, 233, 220, W::Square, 0.4f, 0.6f),
                           tone(0.16f, 0.2f, 185, 175, W::Square, 0.4f, 0.8f)});
         }},
        {"BUY",
         [] {
             return arpeggio({0, 5}, 83, 0.07f, 0.25f, W::Square, 0.35f);
         }},
        {"SELL",
         [] {
             return arpeggio({5, 0, -5}, 83, 0.06f, 0.16f, W::Triangle, 0.5f);
         }},
        {"EQUIP",
         [] {
             return notes({tone(0, 0.14f, 400, 900, W::Triangle, 0.55f, 0.8f),
                           tone(0.14f, 0.04f, 2500, 2500, W::Noise, 0.3f, 2.f)});
         }},
        {"UNEQUIP", [] { return notes({tone(0, 0.16f, 900, 380, W::Triangle, 0.55f, 0.8f)}); }},
        {"MERGE",
         [] {
             Recipe r = arpeggio({0, 4, 7, 12}, 72, 0.06f, 0.2f, W::Sine, 0.45f);
             r.notes.push_back(tone(0.2f, 0.3f, 6000, 9000, W::Noise, 0.12f, 1.5f));
             // The arpeggio alone ends at 3 * 0.06 + 0.2 = 0.38 s; without this the noise, which
             // ends at 0.5 s, would be cut.
             r.length = std::max(r.length, 0.5f);
             return r;
         }},
        {"TOUCH", [] { return notes({tone(0, 0.03f, 7000, 5000, W::Noise, 0.5f, 2.f)}); }},
        {"GAMESTART",
         [] {
             return arpeggio({0, 4, 7, 12, 16}, 60, 0.09f, 0.3f, W::Square, 0.3f);
         }},
        {"ITEMGET",
         [] {
             return notes({tone(0, 0.06f, midi(88), midi(88), W::Sine, 0.5f),
                           tone(0.06f, 0.12f, midi(95), midi(95), W::Sine, 0.5f)});
         }},
        {"DEAD", [] { return explosion(0.6f, 2500, 90, 0.7f); }},
        {"DEADUNIT", [] { return explosion(1.3f, 1200, 55, 0.9f); }},
        {"ARTEFACT",
         [] {
             Recipe r = arpeggio({0, 7, 12, 19, 24, 19}, 76, 0.07f, 0.35f, W::Triangle, 0.35f);
             for (Note& n : r.notes) n.vibrato = 0.01f;
             return r;
         }},
        {"LEVELUPREWARD_START",
         [] {
             // A drum roll that speeds up.
             std::vector<Note> list;
             float at = 0, gap = 0.12f;
             while (at < 0.9f) {
                 list.push_back(tone(at, 0.05f, 1800, 1200, W::Noise, 0.35f + at * 0.3f, 2.f));
                 at += gap;
                 // The gap shrinks by 15% a hit but not below 0.035 s. That floor also ends the
                 // loop: without it the hits would close in on 0.12 / 0.15 = 0.8 s and never reach
                 // 0.9.
                 gap = std::max(0.035f, gap * 0.85f);
             }
             return notes(std::move(list));
         }},
        {"LEVELUPREWARD_RESULT",
         [] {
             return notes({tone(0, 0.7f, midi(60), midi(60), W::Saw, 0.25f, 1.f),
                           tone(0, 0.7f, midi(64), midi(64), W::Saw, 0.25f, 1.f),
                           tone(0, 0.7f, midi(67), midi(67), W::Saw, 0.25f, 1.f),
                           tone(0, 0.12f, 4000, 2000, W::Noise, 0.3f, 2.f)});
         }},
        {"OVERHIT2XON", [] { return notes({tone(0, 0.4f, 200, 800, W::Saw, 0.45f, 0.7f)}); }},
        {"OVERHIT5XON",
         [] {
             return notes({tone(0, 0.55f, 200, 1600, W::Saw, 0.4f, 0.6f),
                           tone(0, 0.55f, 300, 2400, W::Square, 0.2f, 0.6f)});
         }},
        {"OVERHITOFF", [] { return notes({tone(0, 0.45f, 800, 150, W::Saw, 0.45f, 0.9f)}); }},
        {"VOICE_START",
         [] {
             return voice({{0.12f, 190, 220, 700}, {0.12f, 220, 250, 500}, {0.2f, 250, 320, 900}});
         }},
        {"VOICE_PAUSE",
         [] {
             return voice({{0.18f, 260, 230, 400}, {0.25f, 230, 170, 800}});
         }},
        {"VOICE_STORE",
         [] {
             return voice({{0.14f, 240, 240, 2200}, {0.14f, 240, 210, 600}, {0.22f, 210, 260, 350}});
         }},
        {"VOICE_UPGRADE",
         [] {
             return voice({{0.1f, 200, 200, 800},
                           {0.1f, 230, 230, 1200},
                           {0.1f, 260, 260, 500},
                           {0.25f, 300, 380, 900}});
         }},
        {"VOICE_LEVELUP",
         [] {
             return voice({{0.15f, 300, 300, 1800}, {0.3f, 300, 450, 800}});
         }},
        {"VOICE_OVERHIT",
         [] {
             return voice({{0.08f, 280, 300, 900}, {0.08f, 300, 320, 900}, {0.35f, 340, 420, 700}});
         }},
        {"VOICE_GAMEOVER",
         [] {
             return voice({{0.25f, 220, 200, 700}, {0.25f, 200, 170, 500}, {0.45f, 170, 110, 400}});
         }},
    };
    return table;
}

// The pitch, length and sweep of an unnamed blip follow from a hash of its name.
Recipe blip(std::string_view name) {
    // std::hash promises equal results only within one run, so a name keeps its blip while the
    // program runs but may sound different in another build.
    const size_t h = std::hash<std::string_view>{}(name);
    // The ranges are 300 to 1999 Hz for the start, 0.3 to 2.28 times that for the end, and 0.06 to
    // 0.25 s for the length.
    const float from = 300.f + static_cast<float>(h % 1700);
    const float to = from * (0.3f + static_cast<float>((h >> 12) % 100) / 50.f);
    const float len = 0.06f + static_cast<float>((h >> 20) % 20) / 100.f;
    const Wave waves[] = {Wave::Square, Wave::Saw, Wave::Triangle, Wave::Noise};
    return notes({tone(0, len, from, to, waves[(h >> 28) % 4], 0.5f, 1.5f)});
}

Recipe recipeFor(std::string_view name) {
    const auto& table = recipes();
    auto it = table.find(name);
    return it != table.end() ? it->second() : blip(name);
}

// Adds each note sample by sample into one float buffer, then scales the sum by its peak and
// converts it to 16 bits. Overlapping notes may exceed 1 in the sum, as the final scaling prevents
// clipping.
std::vector<int16_t> synthesise(const Recipe& r) {
    const float sr = SoundBank::kSampleRate;
    // At least one sample, so the result is never empty and the modulo below never divides by
    // zero.
    const size_t total = std::max<size_t>(1, static_cast<size_t>(std::ceil(r.length * sr)));
    std::vector<float> mix(total, 0.f);
    uint32_t noise = 0x12345u;  // fixed seed: every run makes the same sound
    constexpr float twoPi = 2.f * std::numbers::pi_v<float>;
    for (const Note& n : r.notes) {
        const size_t start = static_cast<size_t>(n.at * sr);
        const size_t count = static_cast<size_t>(n.len * sr);
        // The rise takes 8 ms, or a fifth of the note when it is shorter than 40 ms; starting at
        // full level would click.
        const float attack = std::min(0.008f, n.len * 0.2f);
        // Phase is counted in cycles and summed step by step. Computing it as hz * t would give
        // the wrong pitch whenever a glide or vibrato changes hz.
        double phase = 0;
        float low = 0;
        for (size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / sr;
            const float u = t / n.len;
            float hz = n.hz + (n.toHz - n.hz) * u;
            if (n.vibrato > 0) hz *= 1.f + n.vibrato * std::sin(twoPi * 6.f * t);
            phase += hz / sr;
            const float frac = static_cast<float>(phase - std::floor(phase));
            float v = 0;
            switch (n.wave) {
                case Wave::Sine:
                    v = std::sin(twoPi * frac);
                    break;
                case Wave::Square:
                    v = frac < 0.5f ? 0.7f : -0.7f;
                    break;
                case Wave::Triangle:
                    v = 4.f * std::abs(frac - 0.5f) - 1.f;
                    break;
                case Wave::Saw:
                    v = (2.f * frac - 1.f) * 0.7f;
                    break;
                case Wave::Noise: {
                    // Unsigned overflow wraps by definition, so this step is well defined. The
                    // state runs on from note to note, so a second noise note continues the
                    // sequence instead of repeating it.
                    noise = noise * 1664525u + 1013904223u;
                    const float white = static_cast<float>(noise >> 8) / 8388608.f - 1.f;
                    low += (1.f - std::exp(-twoPi * hz / sr)) * (white - low);  // pitch = low-pass cutoff
                    v = low;
                    break;
                }
                case Wave::Voice: {
                    float sum = 0, weight = 0;
                    // Ten harmonics of the pitch, loudest near the formant: at 250 Hz with a
                    // formant of 500, the second has weight 1 + 0.125 and the fourth about 0.19.
                    // The 0.25 / k share keeps the low harmonics present when the formant is far
                    // away.
                    for (int k = 1; k <= 10; ++k) {
                        const float off = (k * hz - n.formant) / 350.f;
                        const float w = std::exp(-off * off) + 0.25f / k;
                        sum += w * std::sin(twoPi * static_cast<float>(k * phase - std::floor(k * phase)));
                        weight += w;
                    }
                    // Dividing by the total weight keeps v within -1 and 1 wherever the formant
                    // lies.
                    v = sum / weight;
                    break;
                }
            }
            // Decay bends the fall: halfway through, 1 gives 0.5 and 2 gives 0.25. The clamp keeps
            // pow from a negative base, which would give NaN with a fractional exponent.
            const float env = std::min(1.f, t / attack) * std::pow(std::max(0.f, 1.f - u), n.decay);
            // A loop's tail wraps to its start so the loop has no seam.
            size_t at = start + i;
            if (at >= total) {
                if (!r.loop) break;
                at %= total;
            }
            mix[at] += v * env * n.gain;
        }
    }
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    // A mix's peak is brought to 0.85, or 0.6 for loops, so note gains only set the balance within
    // one recipe. An all-zero mix gets scale 0 instead of a division by zero.
    const float scale = peak > 0 ? (r.loop ? 0.6f : 0.85f) / peak : 0.f;
    std::vector<int16_t> out(total);
    for (size_t i = 0; i < total; ++i) out[i] = static_cast<int16_t>(std::lround(mix[i] * scale * 32767.f));
    return out;
}

}  // namespace

SoundBank& SoundBank::instance() {
    static SoundBank bank;
    return bank;
}

const std::vector<std::string>& SoundBank::knownNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& [name, make] : recipes()) list.push_back(name);
        return list;
    }();
    return names;
}

// These are the names whose recipes loop; a new song counts as music only once it is added here
// too.
bool SoundBank::isMusic(std::string_view name) {
    return name == "TITLE" || name == "INGAME" || name == "MENU";
}

float SoundBank::length(std::string_view name) const {
    return recipeFor(name).length;
}

const std::vector<int16_t>& SoundBank::samples(std::string_view name) {
    auto it = mdic_Samples.find(name);
    if (it == mdic_Samples.end())
        it = mdic_Samples.emplace(std::string(name), synthesise(recipeFor(name))).first;
    return it->second;
}

}  // namespace engine
