#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/MainLoop.h"
#include "engine/SceneManager.h"
#include "engine/Summary.h"
#include "engine/window/Input.h"
#include "ui/SceneTitle.h"

namespace {

struct Parsed {
    bool ok;
    bool help;
    engine::MainLoopOptions options;
    std::string message;
};

Parsed parse(std::vector<const char*> args) {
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

    p = parse({"--seconds", "2.5"});
    ASSERT_TRUE(p.ok) << p.message;
    EXPECT_FALSE(p.options.headless);
    EXPECT_EQ(p.options.seconds, 2.5);
    EXPECT_FALSE(p.options.seed);

    p = parse({"--help"});
    EXPECT_FALSE(p.ok);
    EXPECT_TRUE(p.help);
    EXPECT_NE(p.message.find("--headless"), std::string::npos);
}

TEST(MainLoopOptions, RefusesBadValues) {
    const std::vector<std::vector<const char*>> bad = {{"--frames"},
                                                       {"--frames", "0"},
                                                       {"--frames", "12x"},
                                                       {"--frames", "-3"},
                                                       {"--seconds", "soon"},
                                                       {"--seconds", "-1"},
                                                       {"--seconds", "nan"},
                                                       {"--seed", "-1"},
                                                       {"--screenshot"},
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

class TitleRun : public ::testing::Test {
  protected:
    TitleRun() { engine::SceneManager::add("SceneTitle", SceneTitle::build); }
    ~TitleRun() override { engine::SceneManager::clear(); }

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
    EXPECT_EQ(line.rfind("summary: frames=90 seconds=3.00 ", 0), 0u) << line;
    EXPECT_NE(line.find(" scene=SceneTitle bgm=TITLE bgm_time=3.00 stars=60 blocks=19 seed=3 "),
              std::string::npos)
        << line;
    // Every star, block and cannon dot, the sparks alive, and the three texts were drawn.
    EXPECT_GE(std::stoi(engine::Summary::get("drawn_images")), 60 + 19 * 2) << line;
    EXPECT_EQ(engine::Summary::get("drawn_texts"), "3");
    EXPECT_EQ(run(options), line) << "the same seed runs the same";
}

TEST_F(TitleRun, SecondsLimitStepsThirtyFramesASecond) {
    engine::MainLoopOptions options;
    options.seconds = 1.5;
    EXPECT_EQ(run(options).rfind("summary: frames=45 seconds=1.50 ", 0), 0u);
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
    EXPECT_EQ(line.rfind("summary: frames=11 ", 0), 0u) << line;
}

TEST_F(TitleRun, UnknownSceneFails) {
    engine::MainLoopOptions options;
    options.headless = true;
    std::ostringstream out;
    EXPECT_EQ(engine::MainLoop::run(options, "NoSuchScene", out), 1);
    EXPECT_EQ(out.str().rfind("summary: frames=0 ", 0), 0u);
}

}  // namespace
