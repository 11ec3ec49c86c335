/*
 * Checks the sound bank's clips by their samples, and the mixer's conversion from decibels to
 * gain. Each clip is reduced to a row of 33 numbers, and the rows are compared pair by pair, so
 * two names that yield nearly the same sound fail the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"

namespace engine {
namespace {

// Loudness and brightness (zero crossings) over 16 stretches of the clip, with its length: two clips
// whose prints are close would be heard as the same sound.
std::array<float, 33> fingerprint(std::string_view name) {
    const std::vector<int16_t>& s = SoundBank::instance().samples(name);
    std::array<float, 33> print{};
    // At least 1, so a clip under 16 samples doesn't cause a division by zero; its unused
    // stretches stay 0. Up to 15 samples at the end are left out: 1000 samples give stretches of
    // 62 and skip the last 8.
    const size_t part = std::max<size_t>(1, s.size() / 16);
    for (size_t k = 0; k < 16; ++k) {
        double energy = 0;
        int crossings = 0;
        for (size_t i = k * part; i < std::min(s.size(), (k + 1) * part); ++i) {
            energy += static_cast<double>(s[i]) * s[i];
            // Zero counts as positive. The first sample has no predecessor; later stretches
            // compare theirs with the last one of the stretch before.
            if (i > 0 && (s[i] >= 0) != (s[i - 1] >= 0)) ++crossings;
        }
        // Root mean square over full scale, so between 0 and 1.
        print[k] = static_cast<float>(std::sqrt(energy / part) / 32768.0);
        // Crossings per sample, times 10 to weigh in beside loudness: one every 20 samples gives
        // 0.5.
        print[16 + k] = static_cast<float>(crossings) / part * 10.f;
    }
    // In seconds, so half a second's difference in length adds 0.5 to the distance by itself.
    print[32] = SoundBank::instance().length(name);
    return print;
}

TEST(SoundBank, EveryNameTheGamePlaysExistsAndSoundsDistinct) {
    const std::vector<std::string> played = {"TITLE",
                                             "INGAME",
                                             "MENU",
                                             "BUTTON",
                                             "NEGATIVE",
                                             "BUY",
                                             "SELL",
                                             "EQUIP",
                                             "UNEQUIP",
                                             "MERGE",
                                             "TOUCH",
                                             "GAMESTART",
                                             "ITEMGET",
                                             "DEAD",
                                             "DEADUNIT",
                                             "ARTEFACT",
                                             "LEVELUPREWARD_START",
                                             "LEVELUPREWARD_RESULT",
                                             "OVERHIT2XON",
                                             "OVERHIT5XON",
                                             "OVERHITOFF",
                                             "VOICE_START",
                                             "VOICE_PAUSE",
                                             "VOICE_STORE",
                                             "VOICE_UPGRADE",
                                             "VOICE_LEVELUP",
                                             "VOICE_OVERHIT",
                                             "VOICE_GAMEOVER"};
    const auto& known = SoundBank::knownNames();
    std::vector<std::array<float, 33>> prints;
    for (const std::string& name : played) {
        // An assertion, not an expectation: it ends the test at an unlisted name, so prints keeps
        // the same indices as played for the comparison below.
        ASSERT_NE(std::find(known.begin(), known.end(), name), known.end()) << name;
        const float length = SoundBank::instance().length(name);
        if (SoundBank::isMusic(name))
            EXPECT_GE(length, 4.f) << name;
        else
            EXPECT_LT(length, 2.f) << name;
        const auto& samples = SoundBank::instance().samples(name);
        // A last part sample is rounded up: a length worth 100.2 samples needs 101.
        EXPECT_EQ(samples.size(), static_cast<size_t>(std::ceil(length * SoundBank::kSampleRate))) << name;
        // About a quarter of the 16-bit peak of 32767.
        EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 8000) << name << " is (nearly) silent";
        prints.push_back(fingerprint(name));
    }
    for (size_t a = 0; a < played.size(); ++a) {
        // Starting at a + 1 visits each pair once and never compares a clip with itself, whose
        // distance would be 0.
        for (size_t b = a + 1; b < played.size(); ++b) {
            float distance = 0;
            for (size_t k = 0; k < prints[a].size(); ++k) distance += std::abs(prints[a][k] - prints[b][k]);
            EXPECT_GT(distance, 0.5f) << played[a] << " sounds like " << played[b];
        }
    }
}

TEST(SoundBank, TableNamesWithoutARecipeGetTheirOwnBlip) {
    SoundBank& bank = SoundBank::instance();
    const auto& a = bank.samples("FIRE_LASER");
    const auto& b = bank.samples("HIT_LASER");
    EXPECT_GT(bank.length("FIRE_LASER"), 0.f);
    EXPECT_NE(a, b);
    // Compares addresses, not contents: the reference taken first must still be the bank's own
    // after another clip was made.
    EXPECT_EQ(&bank.samples("FIRE_LASER"), &a) << "made once, then kept";
}

TEST(Mixer, ExposesTheTwoVolumesInDecibels) {
    // A mixer of its own, so the shared instance keeps its volumes.
    Mixer mixer;
    float dB = 1;
    EXPECT_TRUE(mixer.getFloat("BGMVOLUME", dB));
    EXPECT_EQ(dB, 0.f);
    EXPECT_TRUE(mixer.setFloat("BGMVOLUME", -80));
    // Exactly 0, though the plain formula 10^(dB/20) would give 0.0001 at -80: the bottom of the
    // range is cut to silence.
    EXPECT_EQ(mixer.groupGain(MixerGroup::BGM), 0.f);
    EXPECT_EQ(mixer.groupGain(MixerGroup::EFFECT), 1.f);
    EXPECT_TRUE(mixer.setFloat("EFFECTVOLUME", -6));
    // 10^(-6/20) is about 0.501.
    EXPECT_NEAR(mixer.groupGain(MixerGroup::EFFECT), 0.501f, 0.001f);
    EXPECT_FALSE(mixer.setFloat("MASTER", 0));
    dB = 5;
    EXPECT_FALSE(mixer.getFloat("MASTER", dB));
    EXPECT_EQ(dB, 5.f) << "an unknown name leaves the output alone";
}

}  // namespace
}  // namespace engine
