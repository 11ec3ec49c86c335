#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace {

// The summary line's key=value pairs.
std::map<std::string, std::string> keysOf(const std::string& line) {
    std::map<std::string, std::string> keys;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        if (size_t at = word.find('='); at != std::string::npos) keys[word.substr(0, at)] = word.substr(at + 1);
    return keys;
}

std::string lastLine(FILE* pipe) {
    std::array<char, 4096> buffer;
    std::string line;
    while (fgets(buffer.data(), buffer.size(), pipe))
        if (std::string(buffer.data()) != "\n") line = buffer.data();
    return line;
}

// Nobody steers: the title goes on into the battle by itself; the base holds still and its cannons fight.
TEST(BattleRun, AHeadlessBattleKillsEnemiesAndEndsTheSameForTheSameSeed) {
    // Both runs at once (the test takes the time of one), each a new player in a data folder of its own.
    auto command = [](const char* home) {
        return "KARBEL_HOME=\"$KARBEL_HOME/" + std::string(home) + "\" " + std::string(KARBEL_BINARY) +
               " --headless --seconds 60 --seed 3 2>/dev/null";
    };
    FILE* first = popen(command("first").c_str(), "r");
    FILE* second = popen(command("second").c_str(), "r");
    ASSERT_TRUE(first && second);
    const std::string line = lastLine(first), again = lastLine(second);
    EXPECT_EQ(pclose(first), 0);
    EXPECT_EQ(pclose(second), 0);

    auto keys = keysOf(line);
    // The 60 s are of battle; the lobby and the loading screen before it come on top.
    EXPECT_GT(std::stoi(keys["frames"]), 1800) << line;
    EXPECT_EQ(keys["play_seconds"], "60.00") << line;
    for (const char* key : {"kills", "gold", "level", "exp", "peak_objects", "intruders", "intruders_destroyed"}) EXPECT_TRUE(keys.count(key)) << key << ": " << line;
    EXPECT_GT(std::stoi(keys["kills"]), 0) << line;
    EXPECT_GT(std::stoull(keys["gold"]), 0u) << line;
    EXPECT_GT(std::stoi(keys["peak_objects"]), 170) << line;
    EXPECT_EQ(again, line) << "the same seed plays the same battle";
}

// Runs that continue one data folder meet what a returning player meets (the package offer at the battle's
// start, among others); none of it holds a run without a window: every run fights.
TEST(BattleRun, HeadlessRunsOnOneDataFolderEachFight) {
    const std::string command = "KARBEL_HOME=\"$KARBEL_HOME/continued\" " + std::string(KARBEL_BINARY) +
                                " --headless 2>/dev/null";
    int answered = 0;
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE(run);
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        const std::string line = lastLine(pipe);
        EXPECT_EQ(pclose(pipe), 0);
        auto keys = keysOf(line);
        EXPECT_GT(std::stoi(keys["kills"]), 0) << line;
        ASSERT_TRUE(keys.count("answered")) << line;
        answered += std::stoi(keys["answered"]);
    }
    EXPECT_GT(answered, 0) << "a continued save met something to answer";
}

}  // namespace
