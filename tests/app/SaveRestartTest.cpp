#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Settings.h"
#include "util/TavText.h"

namespace {

// Runs the game headless for `frames` frames with its save under `home`.
int play(const std::filesystem::path& home, int frames) {
    const std::string command = "KARBEL_HOME='" + home.string() + "' " + KARBEL_BINARY +
                                " --headless --seed 3 --frames " + std::to_string(frames) + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The local save the last run left, read through the protected layer as the game reads it.
nlohmann::ordered_json savedState(const std::filesystem::path& home) {
    engine::Settings::useFolder(home);
    const auto text = TavText::Base64Decode(engine::ProtectedSettings::getString("DATA"));
    return nlohmann::ordered_json::parse(text.value_or(""), nullptr, false);
}

// Puts a changed local save in place, as the game would have written it.
void storeState(const std::filesystem::path& home, const nlohmann::ordered_json& state) {
    engine::Settings::useFolder(home);
    ASSERT_TRUE(engine::ProtectedSettings::setString("DATA", TavText::Base64Encode(state.dump())));
}

// A battle is played (the title goes on into it by itself), the program quits; started again, it
// comes back with every figure as it was and saves it unchanged when it quits once more.
TEST(SaveRestart, AQuitBattleComesBackExactlyOnTheNextStart) {
    const auto home = std::filesystem::temp_directory_path() / ("karbel-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);

    ASSERT_EQ(play(home, 150 + 30 * 90), 0);  // five idle seconds on the title, then ninety of battle
    const auto first = savedState(home);
    ASSERT_TRUE(first.is_object());
    EXPECT_NE(first["GOLD"], "0") << "the battle paid something";

    // Just into the battle and out: too short for anything to happen, long enough to save again.
    ASSERT_EQ(play(home, 152), 0);
    auto second = savedState(home);
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["SAVECNT"].get<int>(), first["SAVECNT"].get<int>() + 1);
    second["SAVECNT"] = first["SAVECNT"];
    for (const char* key : {"GOLD", "CASH", "USER_LEVEL", "USER_EXP", "ITEM_BOMB", "ITEM_ELECTRO", "ITEM_OVERHIT",
                            "OPTION_DATA", "OPTION_SEQ", "CANNON_DATA", "LEVELUP_REWARD"})
        EXPECT_EQ(second[key], first[key]) << key;
    EXPECT_EQ(second, first);
    std::filesystem::remove_all(home);
}

// Both paid boosts bought just before the game was closed run on after the next start, from where they
// stood, and count down only while the battle runs.
TEST(SaveRestart, PaidBoostsRunOnAfterARestart) {
    const auto home = std::filesystem::temp_directory_path() / ("karbel-boosts-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    ASSERT_EQ(play(home, 152), 0);
    auto state = savedState(home);
    ASSERT_TRUE(state.is_object());
    state["FORCEOVERHIT"] = 600.0;
    state["FORCEGOLD2X"] = 450.0;
    storeState(home, state);

    ASSERT_EQ(play(home, 150 + 30 * 10), 0);  // ten seconds of battle
    const auto after = savedState(home);
    ASSERT_TRUE(after.is_object());
    for (auto [key, bought] : {std::pair{"FORCEOVERHIT", 600.0}, std::pair{"FORCEGOLD2X", 450.0}}) {
        const double left = after[key].get<double>();
        EXPECT_LT(left, bought) << key << " counted down in the battle";
        EXPECT_GE(left, bought - 10.5) << key << " lost no more than the battle's time";
    }
    std::filesystem::remove_all(home);
}

}  // namespace
