#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "engine/MainLoop.h"

// Runs the battle in a window, calls `at` on frame 30 and saves the last frame as screenshots/<name>.bmp.
inline std::string shoot(const std::string& name, int frames, const std::function<void()>& at) {
    std::filesystem::create_directories(KARBEL_SCREENSHOTS);
    const std::string shot = std::string(KARBEL_SCREENSHOTS) + "/" + name + ".bmp";
    std::filesystem::remove(shot);
    engine::MainLoopOptions options;
    options.frames = frames;
    options.seed = 1;
    options.screenshot = shot;
    options.beforeFrame = [&](int frame) {
        if (frame == 30) at();
    };
    std::ostringstream out;
    EXPECT_EQ(engine::MainLoop::run(options, "SceneGame", out), 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
    return shot;
}
