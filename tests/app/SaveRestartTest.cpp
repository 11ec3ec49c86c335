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
int play(const std::filesystem::path& home, int frames, const std::string& options = "") {
    const std::string command = "KARBEL_HOME='" + home.string() + "' " + KARBEL_BINARY +
                                " --headless --seed 3 --frames " + std::to_string(frames) + " " + options +
                                " >/dev/null 2>&1";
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

// A battle is played (the headless lobby plays itself into it), the program quits; started again, it
// comes back with every figure as it was and saves it unchanged when it quits once more.
TEST(SaveRestart, AQuitBattleComesBackExactlyOnTheNextStart) {
    const auto home = std::filesystem::temp_directory_path() / ("karbel-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);

    ASSERT_EQ(play(home, 30 * 90), 0);  // the lobby, the loading screen and about ninety seconds of battle
    const auto first = savedState(home);
    ASSERT_TRUE(first.is_object());
    EXPECT_NE(first["GOLD"], 0) << "the battle paid something";

    // Just into the battle and out: too short for anything to happen, long enough to save again. A
    // returning player's lobby and loading screen take 53 frames (headless runs wait for each answer in
    // its frame, so this holds on every run).
    ASSERT_EQ(play(home, 53 + 2), 0);
    auto second = savedState(home);
    ASSERT_TRUE(second.is_object());
    // Saved twice: by the lobby after the synchronisation and by the battle when it quits.
    EXPECT_EQ(second["SAVECNT"].get<int>(), first["SAVECNT"].get<int>() + 2);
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

    ASSERT_EQ(play(home, 53 + 30 * 10), 0);  // the returning player's lobby and loading screen, ten seconds of battle
    const auto after = savedState(home);
    ASSERT_TRUE(after.is_object());
    for (auto [key, bought] : {std::pair{"FORCEOVERHIT", 600.0}, std::pair{"FORCEGOLD2X", 450.0}}) {
        const double left = after[key].get<double>();
        EXPECT_LT(left, bought) << key << " counted down in the battle";
        EXPECT_GE(left, bought - 10.5) << key << " lost no more than the battle's time";
    }
    std::filesystem::remove_all(home);
}

// A worn skin and its blocks, as the shop leaves them in the local save, are worn again after a restart
// and go into the base the battle builds (pictured as screenshots/skin_battle.bmp: all seven main
// cannons, three of them under the skin).
TEST(SaveRestart, AWornSkinIsStillWornAfterARestart) {
    const auto home = std::filesystem::temp_directory_path() / ("karbel-skin-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    ASSERT_EQ(play(home, 152), 0);
    auto state = savedState(home);
    ASSERT_TRUE(state.is_object());
    // Version 1, skin 1 worn, skins 0 and 1 shown, one skin listed: skin 1 with its centre and two ring
    // blocks.
    const std::string skin =
        "1|1|2|0|1|1|1|" + TavText::Base64Encode("7|0|1|100|1|101|0|102|1|103|0|104|0|105|0");
    state["SKIN_DATA"] = skin;
    std::string cannons = "1|19";
    for (int slot = 0; slot < 19; ++slot) cannons += slot < 7 ? "|1|2|-1" : slot == 7 ? "|1|0|-1" : "|0|0|-1";
    state["CANNON_DATA"] = cannons;
    storeState(home, state);

    std::filesystem::create_directories("screenshots");
    ASSERT_EQ(play(home, 53 + 45, "--screenshot screenshots/skin_battle.bmp"), 0);
    const auto after = savedState(home);
    ASSERT_TRUE(after.is_object());
    const std::string saved = after["SKIN_DATA"].get<std::string>();
    EXPECT_EQ(saved.substr(0, 2), "1|");
    EXPECT_EQ(saved.substr(2, 2), "1|") << "skin 1 is worn: " << saved;
    EXPECT_NE(saved.find(TavText::Base64Encode("7|0|1|100|1|101|0|102|1|103|0|104|0|105|0")),
              std::string::npos)
        << saved;
    std::filesystem::remove_all(home);
}

}  // namespace
