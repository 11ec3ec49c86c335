#pragma once
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/MainLoop.h"

// Runs `scene` in a window as `options` say and saves its last frame as screenshots/<name>.bmp, in place of
// an older shot of that name. True when the run ended well and the shot is there.
inline bool runAndShoot(const std::string& name, const std::string& scene, engine::MainLoopOptions options) {
    std::filesystem::create_directories(KARBEL_SCREENSHOTS);
    const std::string shot = std::string(KARBEL_SCREENSHOTS) + "/" + name + ".bmp";
    std::filesystem::remove(shot);
    options.screenshot = shot;
    std::ostringstream out;
    return engine::MainLoop::run(options, scene, out) == 0 && std::filesystem::exists(shot);
}
