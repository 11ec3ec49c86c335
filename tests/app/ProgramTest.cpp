#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Result {
    // Stays -1 when the pipe cannot be opened, and is -1 when the shell ends by a signal.
    int code = -1;
    std::string output;
};

Result runProgram(const std::string& arguments, const std::string& environment = "") {
    Result r;
    // The environment text comes first, so it can be a shell assignment or a whole prefix command
    // such as env -u. Error output is dropped and never reaches output.
    const std::string command = environment + " " + KARBEL_BINARY + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Trailing newlines are skipped first: "a\nb\n" has its last other character at 2 and the newline
// before it at 1, which gives "b". Text of newlines only gives an empty string.
std::string lastLine(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(Program, HeadlessRunPrintsOneSummaryLine) {
    // Three frames: still in the lobby, playing the title.
    const Result r = runProgram("--headless --frames 3 --seed 5");
    EXPECT_EQ(r.code, 0);
    const std::string line = lastLine(r.output);
    EXPECT_EQ(line.rfind("summary: frames=3 seconds=0.10 scene=SceneLobby bgm=TITLE ", 0), 0u) << r.output;
    EXPECT_NE(line.find(" seed=5 "), std::string::npos) << line;
}

TEST(Program, WithoutADisplayItRunsHeadlessByItself) {
    // Both display variables are removed, so the result is the same on a desktop, and --headless
    // is left out on purpose.
    const Result r = runProgram("--frames 3", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(lastLine(r.output).rfind("summary: frames=3 seconds=0.10 ", 0), 0u) << r.output;
}

// A server named on the command line replaces the game's own: no database is made in the data folder,
// and a server that does not answer leaves the lobby retrying, never crashing.
TEST(Program, ANamedServerReplacesTheGamesOwn) {
    const std::string home = std::string(std::getenv("KARBEL_HOME")) + "/named-server";
    const Result r = runProgram("--headless --frames 20 --server http://127.0.0.1:1/", "KARBEL_HOME='" + home + "'");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(lastLine(r.output).rfind("summary: frames=20 ", 0), 0u) << r.output;
    EXPECT_FALSE(std::filesystem::exists(home + "/karbel-server.db"));
    EXPECT_EQ(runProgram("--server ftp://example.com/").code, 2);
}

TEST(Program, BadOptionsExitWithUsage) {
    EXPECT_EQ(runProgram("--frames none").code, 2);
    const Result help = runProgram("--help");
    EXPECT_EQ(help.code, 0);
    const std::string usage = help.output.substr(0, help.output.find('\n'));
    EXPECT_EQ(usage.rfind("usage: ", 0), 0u) << help.output;
    for (const char* option : {"--headless", "--frames", "--seconds", "--seed", "--home", "--screenshot", "--window",
                               "--stats", "--server", "--bot", "--report", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option << " missing from: " << usage;
}

// --seconds counts seconds of battle, as the help says: the lobby before it is on top of them.
TEST(Program, SecondsCountTheBattleNotTheLobby) {
    const std::string home = std::string(std::getenv("KARBEL_HOME")) + "/seconds";
    const Result r = runProgram("--headless --seconds 2 --seed 1", "KARBEL_HOME='" + home + "'");
    EXPECT_EQ(r.code, 0);
    const std::string line = lastLine(r.output);
    EXPECT_NE(line.find(" play_seconds=2.00 "), std::string::npos) << line;
    EXPECT_EQ(line.find(" seconds=2.00 "), std::string::npos) << "the lobby's time came off the battle's: " << line;
    EXPECT_NE(line.find(" kills="), std::string::npos) << "it reached the battle: " << line;
}

// --bot-days takes a whole number of days, goes with --bot and a day's --seconds, and moves the game's own
// server only (a game's own server keeps the real clock); a good run writes its report's rows with the day each
// minute was played on.
TEST(Program, BotDaysAreCheckedAndARunOfTwoDaysReportsBoth) {
    const std::string home = std::string(std::getenv("KARBEL_HOME")) + "/bot-days";
    for (const char* wrong : {"--bot --bot-days 0 --seconds 60", "--bot --bot-days 2x --seconds 60",
                              "--bot --bot-days 366 --seconds 60", "--bot --bot-days --seconds 60",
                              "--bot-days 2 --seconds 60", "--bot --bot-days 2", "--bot --bot-days 2 --seconds 90000",
                              "--bot --bot-days 2 --seconds 60 --server http://127.0.0.1:1/"}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(runProgram(std::string("--headless ") + wrong, "KARBEL_HOME='" + home + "'").code, 2);
    }
    std::filesystem::remove_all(home);  // a fresh player and server each time
    std::filesystem::create_directories(home);
    const std::string report = home + "/report.csv";
    const Result r = runProgram("--headless --bot --bot-days 2 --seconds 120 --seed 0 --report '" + report +
                                    "' --bot-home '" + home + "/bot'",
                                "KARBEL_HOME='" + home + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    // The run's clock starts at 01:00 of 2027-01-04 on the server (UTC+9); the second day is the next.
    constexpr int64_t kRunStart = 1798992000;
    int64_t serverTime = 0;
    std::ifstream(home + "/bot/server-clock") >> serverTime;
    EXPECT_GE(serverTime, kRunStart + 86400) << "the bot's server moved on to the next day";
    EXPECT_LT(serverTime, kRunStart + 2 * 86400 - 3600);
    EXPECT_EQ(runProgram("--headless --frames 30", "KARBEL_HOME='" + home + "/game'").code, 0);
    EXPECT_TRUE(std::filesystem::exists(home + "/game/karbel-server.db"));
    EXPECT_FALSE(std::filesystem::exists(home + "/game/server-clock")) << "a game's own server keeps the real clock";
    EXPECT_NE(lastLine(r.output).find(" play_seconds=240.00 "), std::string::npos) << lastLine(r.output);
    std::ifstream in(report);
    std::string header, row;
    std::getline(in, header);
    EXPECT_EQ(header.substr(header.rfind(',') + 1), "day");
    std::vector<std::string> days;
    while (std::getline(in, row)) days.push_back(row.substr(row.rfind(',') + 1));
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(days.front(), "1");
    EXPECT_EQ(days.back(), "2") << "the second day's battle went on with the same report";
}

// A screenshot that cannot be written is a failed run, whatever else went well.
TEST(Program, AScreenshotThatCannotBeWrittenFailsTheRun) {
    const std::string home = std::string(std::getenv("KARBEL_HOME")) + "/shot";
    for (const char* path : {"/nonexistent-folder/shot.bmp", "/dev/full", "/"}) {
        SCOPED_TRACE(path);
        const Result r =
            runProgram("--headless --frames 3 --screenshot '" + std::string(path) + "'", "KARBEL_HOME='" + home + "'");
        EXPECT_NE(r.code, 0);
        EXPECT_EQ(lastLine(r.output).rfind("summary: frames=3 ", 0), 0u) << r.output;
    }
}

}  // namespace
