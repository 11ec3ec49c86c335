#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/WindowShot.h"

// Runs the battle in a window, calls `at` on frame 30 and saves the last frame as screenshots/<name>.bmp.
inline std::string shoot(const std::string& name, int frames, const std::function<void()>& at) {
    engine::MainLoopOptions options;
    options.frames = frames;
    options.seed = 1;
    options.beforeFrame = [&](int frame) {
        if (frame == 30) at();
    };
    EXPECT_TRUE(runAndShoot(name, "SceneGame", options)) << name;
    return std::string(KARBEL_SCREENSHOTS) + "/" + name + ".bmp";
}
