// The end state of a seeded battle on a fresh data folder, held as a hash: any change in how a battle
// plays (a rule, a table, the physics, the order of updates) changes it, so such a change is a decision.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// When a change is meant to alter how the battle plays, run
//   build/debug/src/karbel --headless --seconds 120 --seed 7 --home "$(mktemp -d)"
// and put the state= value of its summary line here (the test's failure prints it too). The run starts in
// the lobby, which plays itself through as a new player and leads through the loading screen into the battle.
constexpr const char* kGoldenState = "5be4ac831d952197";

std::string lastLine(FILE* pipe) {
    std::array<char, 4096> buffer;
    std::string line;
    while (fgets(buffer.data(), buffer.size(), pipe))
        if (std::string(buffer.data()) != "\n") line = buffer.data();
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

TEST(GoldenBattle, ASeededTwoMinuteBattleOnAFreshHomeEndsInTheHeldState) {
    std::string folder = (std::filesystem::temp_directory_path() / "karbel-golden-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(folder.data()));
    const std::string command =
        std::string(KARBEL_BINARY) + " --headless --seconds 120 --seed 7 --home '" + folder + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    const std::string line = lastLine(pipe);
    EXPECT_EQ(pclose(pipe), 0);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    const size_t at = line.find(" state=");
    ASSERT_NE(at, std::string::npos) << line;
    const std::string state = line.substr(at + 7);
    EXPECT_EQ(state, kGoldenState)
        << "The seeded battle now ends differently:\n  " << line
        << "\nIf the change in play is intended, set kGoldenState in tests/app/GoldenBattleTest.cpp to \"" << state
        << "\"; if not, something changed how a battle plays.";
}

}  // namespace
