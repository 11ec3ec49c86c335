/*
 * Checks option parsing, the switch of the data folder and whole headless runs of the title scene,
 * all inside the test process. The parsing tests turn an argument list into options, a message and
 * a help flag and compare those. The run tests share a fixture that registers the scene by name,
 * and they judge a run by its return value, its printed text and the screenshot it leaves. Scene
 * registry, summary figures, key input and the KARBEL_HOME variable are reached without an object,
 * so they are shared across the process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <cstring>
#include <string>
#include <vector>

#include "../engine/TempDir.h"
#include "engine/MainLoop.h"
#include "engine/SceneManager.h"
#include "engine/Summary.h"
#include "engine/window/Input.h"
#include "ui/SceneTitle.h"

namespace {

// What one parse gave back; message holds the usage text after --help and the reason after a
// refused option.
struct Parsed {
    bool ok;
    bool help;
    engine::MainLoopOptions options;
    std::string message;
};

Parsed parse(std::vector<const char*> args) {
    // The first argv entry is the program's name, so the arguments under test start at index 1.
    args.insert(args.begin(), "karbel");
    Parsed p;
    p.ok = engine::MainLoop::parseOptions(static_cast<int>(args.size()), args.data(), p.options, p.message,
                                          p.help);
    return p;
}

TEST(MainLoopOptions, ReadsTheRunsLimitsAndSeed) {
    Parsed p = parse(
        {"--headless", "--frames", "12", "--seed", "7", "--screenshot", "a.bmp", "--window", "800x600"});
    ASSERT_TRUE(p.ok) << p.message;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 12);
    EXPECT_EQ(p.options.seed, 7u);
    EXPECT_EQ(p.options.screenshot, "a.bmp");
    EXPECT_EQ(p.options.windowWidth, 800);
    EXPECT_EQ(p.options.windowHeight, 600);
    EXPECT_FALSE(p.options.stats);
    EXPECT_TRUE(p.options.home.empty());

    p = parse({"--home", "/tmp/fresh", "--stats"});
    ASSERT_TRUE(p.ok) << p.message;
    EXPECT_EQ(p.options.home, "/tmp/fresh");
    EXPECT_TRUE(p.options.stats);

    p = parse({"--seconds", "2.5"});
    ASSERT_TRUE(p.ok) << p.message;
    EXPECT_FALSE(p.options.headless);
    EXPECT_EQ(p.options.seconds, 2.5);
    EXPECT_FALSE(p.options.seed);

    // Parsing reports --help as not ok as well, so a caller has to look at help to tell it from a
    // bad option.
    p = parse({"--help"});
    EXPECT_FALSE(p.ok);
    EXPECT_TRUE(p.help);
    EXPECT_NE(p.message.find("--headless"), std::string::npos);
}

TEST(MainLoopOptions, RefusesBadValues) {
    // Each list breaks one rule: a missing or empty value, zero or less, text after the number
    // (12x), no number at all, an unknown option, or both limits together. Two are easy to let
    // through: nan compares false with everything, so a plain "less than or equal to zero" check
    // misses it, and the C library's unsigned conversions accept -1 and wrap it to a huge seed.
    const std::vector<std::vector<const char*>> bad = {{"--frames"},
                                                       {"--frames", "0"},
                                                       {"--frames", "12x"},
                                                       {"--frames", "-3"},
                                                       {"--seconds", "soon"},
                                                       {"--seconds", "-1"},
                                                       {"--seconds", "nan"},
                                                       {"--seed", "-1"},
                                                       {"--screenshot"},
                                                       {"--home"},
                                                       {"--home", ""},
                                                       {"--frames", "5", "--seconds", "1"},
                                                       {"--fast"},
                                                       {"--window", "800"},
                                                       {"--window", "0x600"},
                                                       {"--window", "800x"},
                                                       {"--window", "axb"}};
    for (const auto& args : bad) {
        const Parsed p = parse(args);
        EXPECT_FALSE(p.ok) << args[0];
        EXPECT_FALSE(p.help);
        EXPECT_FALSE(p.message.empty());
    }
}

TEST(MainLoopHome, TheFolderIsMadeAndBecomesThisProcesssDataFolder) {
    const TempDir dir;
    // Copied into a string because useHome changes the variable, and a pointer from getenv need
    // not survive that. The last line sets the variable from this copy.
    const std::string before = std::getenv("KARBEL_HOME") ? std::getenv("KARBEL_HOME") : "";
    engine::MainLoopOptions options;
    std::string message;
    EXPECT_TRUE(engine::MainLoop::useHome(options, message)) << "no --home: nothing changes";
    EXPECT_EQ(std::getenv("KARBEL_HOME"), before);

    // Two levels below the temporary folder, so the missing parent has to be made too.
    options.home = (dir.path() / "new" / "home").string();
    ASSERT_TRUE(engine::MainLoop::useHome(options, message)) << message;
    EXPECT_TRUE(std::filesystem::is_directory(options.home));
    EXPECT_EQ(std::getenv("KARBEL_HOME"), options.home);

    // A file where the folder should be is refused with the reason.
    std::ofstream(dir.path() / "file") << "x";
    options.home = (dir.path() / "file").string();
    EXPECT_FALSE(engine::MainLoop::useHome(options, message));
    EXPECT_NE(message.find("cannot use"), std::string::npos) << message;
    ::setenv("KARBEL_HOME", before.c_str(), 1);
}

// Registers the title scene before each test and clears the registry afterwards, so no test
// depends on scenes left by another.
class TitleRun : public ::testing::Test {
  protected:
    TitleRun() { engine::SceneManager::add("SceneTitle", SceneTitle::build); }
    ~TitleRun() override { engine::SceneManager::clear(); }

    // Forces headless on its own copy of the options and expects a return value of 0; tests of
    // failing runs therefore call MainLoop::run directly.
    std::string run(engine::MainLoopOptions options) {
        options.headless = true;
        std::ostringstream out;
        EXPECT_EQ(engine::MainLoop::run(options, "SceneTitle", out), 0);
        return out.str();
    }
};

TEST_F(TitleRun, HeadlessRunEndsWithItsSummary) {
    engine::MainLoopOptions options;
    options.frames = 90;
    options.seed = 3;
    const std::string line = run(options);
    // A run steps 30 frames a second, so 90 frames make 3.00 seconds. rfind with position 0
    // matches only at the very start of the text.
    EXPECT_EQ(line.rfind("summary: frames=90 seconds=3.00 ", 0), 0u) << line;
    EXPECT_NE(line.find(" scene=SceneTitle bgm=TITLE bgm_time=3.00 stars=60 blocks=19 seed=3 "),
              std::string::npos)
        << line;
    // Every star, block and cannon dot, the sparks alive, and the four texts were drawn.
    EXPECT_GE(std::stoi(engine::Summary::get("drawn_images")), 60 + 19 * 2) << line;
    // The figures are read through a static call after the run has returned, and before the second
    // run below can replace them.
    EXPECT_EQ(engine::Summary::get("drawn_texts"), "4");
    EXPECT_EQ(run(options), line) << "the same seed runs the same";
}

TEST_F(TitleRun, SecondsLimitStepsThirtyFramesASecond) {
    engine::MainLoopOptions options;
    // 1.5 seconds at 30 frames a second gives 45 frames.
    options.seconds = 1.5;
    EXPECT_EQ(run(options).rfind("summary: frames=45 seconds=1.50 ", 0), 0u);
    // A negative value, which the command line refuses, sets no limit here; the headless run then
    // falls back to ten seconds, 300 frames.
    options.seconds = -1;
    EXPECT_EQ(run(options).rfind("summary: frames=300 seconds=10.00 ", 0), 0u)
        << "a headless run ends by itself";
}

TEST_F(TitleRun, BackKeyQuits) {
    engine::MainLoopOptions options;
    options.frames = 100;
    options.beforeFrame = [](int frame) {
        if (frame == 10) engine::Input::releaseBackKey();
    };
    const std::string line = run(options);
    // The count is one more than the frame number at which the key was released: 10 gives 11, far
    // below the limit of 100.
    EXPECT_EQ(line.rfind("summary: frames=11 ", 0), 0u) << line;
}

// BMP header: width at byte 18, height at byte 22 (negative when the rows run top down).
std::pair<int, int> bmpSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // 26 bytes reach exactly to the end of the height field (bytes 22 to 25). A shorter file, or
    // one without the BM mark, gives {0, 0}, which matches no expected size.
    char header[26] = {};
    if (!in.read(header, sizeof header) || header[0] != 'B' || header[1] != 'M') return {0, 0};
    int32_t w = 0, h = 0;
    // Copied rather than cast, because offset 18 is not aligned for a 32-bit read. The bytes are
    // taken in the machine's own order, which has to be little-endian like the format.
    std::memcpy(&w, header + 18, 4);
    std::memcpy(&h, header + 22, 4);
    return {w, h < 0 ? -h : h};
}

TEST_F(TitleRun, AHeadlessScreenshotIsDrawnWithoutADisplayAndChangesNothing) {
    const TempDir dir;
    engine::MainLoopOptions options;
    options.frames = 20;
    options.seed = 2;
    const std::string plain = run(options);
    options.screenshot = (dir.path() / "title.bmp").string();
    EXPECT_EQ(run(options), plain) << "the picture is drawn beside the run, not instead of it";
    EXPECT_EQ(bmpSize(options.screenshot), std::make_pair(540, 960));
    // Three bytes for each of the 540 x 960 pixels make 1,555,200; the header must come on top, so
    // a file cut short in its pixels fails.
    EXPECT_GT(std::filesystem::file_size(options.screenshot), 540u * 960u * 3u);
}

TEST_F(TitleRun, ARunQuitBeforeItsLimitStillSavesItsScreenshot) {
    const TempDir dir;
    engine::MainLoopOptions options;
    options.frames = 100;
    options.screenshot = (dir.path() / "quit.bmp").string();
    options.beforeFrame = [](int frame) {
        if (frame == 5) engine::Input::releaseBackKey();
    };
    const std::string line = run(options);
    EXPECT_EQ(line.rfind("summary: frames=6 ", 0), 0u) << line;
    // The 100 frames are never reached, so saving must not depend on arriving at the last planned
    // frame.
    EXPECT_EQ(bmpSize(options.screenshot), std::make_pair(540, 960));
}

TEST_F(TitleRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
    engine::MainLoopOptions options;
    options.headless = true;
    options.frames = 3;
    options.screenshot = "/nonexistent-folder/shot.bmp";
    std::ostringstream out;
    // The run itself can finish its three frames; the unwritable picture alone has to turn the
    // result into 1.
    EXPECT_EQ(engine::MainLoop::run(options, "SceneTitle", out), 1);
}

TEST_F(TitleRun, StatsPrintTheFrameTimesBeforeTheSummary) {
    engine::MainLoopOptions options;
    options.frames = 10;
    options.stats = true;
    std::ostringstream out;
    options.headless = true;
    ASSERT_EQ(engine::MainLoop::run(options, "SceneTitle", out), 0);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("frame_ms: frames=10 p50=", 0), 0u) << text;
    // The leading newline proves that the summary starts a line of its own after the frame times.
    EXPECT_NE(text.find("\nsummary: frames=10 "), std::string::npos) << text;
}

TEST_F(TitleRun, UnknownSceneFails) {
    engine::MainLoopOptions options;
    options.headless = true;
    std::ostringstream out;
    EXPECT_EQ(engine::MainLoop::run(options, "NoSuchScene", out), 1);
    // Even a run that never starts a scene prints its summary, with zero frames, so a reader of
    // the output still finds that line.
    EXPECT_EQ(out.str().rfind("summary: frames=0 ", 0), 0u);
}

}  // namespace
