#include "engine/MainLoop.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <random>
#include <thread>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Summary.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/render/Font.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/window/Input.h"
#include "engine/window/Window.h"

namespace engine {

namespace {

template <class T>
bool parseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string MainLoop::usage(std::string_view program) {
    return std::string("usage: ") + std::string(program) +
           " [--headless] [--frames N | --seconds S] [--seed N] [--screenshot FILE.bmp] [--window WxH]\n"
           "  --headless    no window, no sound; 1/30 s per frame; ends with a summary line\n"
           "                (chosen by itself when there is no display; runs " +
           std::to_string(kDefaultFrames) +
           " frames unless told)\n"
           "  --frames N    stop after N frames\n"
           "  --seconds S   stop after S seconds of play\n"
           "  --seed N      seed of the random numbers (headless default 0)\n"
           "  --screenshot  write the last frame of a window run to a BMP file\n"
           "  --window WxH  the window's size in pixels; the portrait screen is letterboxed in it\n";
}

bool MainLoop::parseOptions(int argc, const char* const* argv, MainLoopOptions& options, std::string& message,
                            bool& wantsHelp) {
    wantsHelp = false;
    const std::string program = argc > 0 ? argv[0] : "karbel";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            wantsHelp = true;
            message = usage(program);
            return false;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (!value(v) || !parseNumber(v, options.frames) || options.frames <= 0) {
                message = "--frames needs a whole number above 0";
                return false;
            }
        } else if (arg == "--seconds") {
            if (!value(v) || !parseNumber(v, options.seconds) || !std::isfinite(options.seconds) || options.seconds <= 0) {
                message = "--seconds needs a number above 0";
                return false;
            }
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            if (!value(v) || !parseNumber(v, seed)) {
                message = "--seed needs a whole number of 0 or more";
                return false;
            }
            options.seed = seed;
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) {
                message = "--screenshot needs a file name";
                return false;
            }
            options.screenshot = v;
        } else if (arg == "--window") {
            const size_t x = value(v) ? v.find('x') : std::string_view::npos;
            if (x == std::string_view::npos || !parseNumber(v.substr(0, x), options.windowWidth) ||
                !parseNumber(v.substr(x + 1), options.windowHeight) || options.windowWidth < 1 ||
                options.windowHeight < 1 || options.windowWidth > 16384 || options.windowHeight > 16384) {
                message = "--window needs a size such as 540x960";
                return false;
            }
        } else {
            message = "unknown option " + std::string(arg) + "\n" + usage(program);
            return false;
        }
    }
    if (options.frames > 0 && options.seconds > 0) {
        message = "give --frames or --seconds, not both";
        return false;
    }
    return true;
}

bool MainLoop::displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

int MainLoop::run(const MainLoopOptions& options, std::string_view firstScene, std::ostream& out) {
    Summary::clear();
    // These lead the line; their values are filled in at the end.
    Summary::set("frames", 0);
    Summary::set("seconds", 0.0);
    Application::reset();
    Input::reset();

    bool headless = options.headless || !displayAvailable();
    std::unique_ptr<Window> window;
    if (!headless) {
        window = Window::open("카르벨", options.windowWidth, options.windowHeight);
        if (!window) {
            logWarn("no window could be opened: running headless");
            headless = true;
        }
    }
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<SdlAudioDevice> sound;
    if (window) {
        renderer = std::make_unique<SdlRenderer>(window->sdlRenderer());
        sound = SdlAudioDevice::open();
    } else {
        renderer = std::make_unique<HeadlessRenderer>();
    }
    AudioDevice::use(sound.get());

    const uint64_t seed = options.seed.value_or(headless ? 0 : std::random_device{}());
    Random::seed(seed);

    int limit = options.frames;
    if (options.seconds > 0) limit = static_cast<int>(std::lround(options.seconds / kFixedStep));
    if (headless && limit <= 0) limit = kDefaultFrames;
    const bool stepped = headless || limit > 0;
    SteppedClock steppedClock(kFixedStep);
    RealClock realClock;
    Time::reset();
    Time::useClock(stepped ? static_cast<Clock&>(steppedClock) : static_cast<Clock&>(realClock));

    int frames = 0;
    int code = 0;
    const auto started = std::chrono::steady_clock::now();
    {
        World world;
        World::Scope scope(world);
        if (!SceneManager::loadNow(world, firstScene)) {
            code = 1;
        } else {
            auto next = std::chrono::steady_clock::now();
            while (!Application::quitRequested()) {
                Input::newFrame();
                if (options.beforeFrame) options.beforeFrame(frames);
                if (window) {
                    const Window::Events events = window->pumpEvents();
                    if (events.pauseChanged) Application::pause(events.paused);
                    if (events.quit) {
                        Application::quit();
                        break;
                    }
                }
                world.tick();
                ++frames;
                RenderSystem::render(world, *renderer);
                const bool last = limit > 0 && frames >= limit;
                if (last && !options.screenshot.empty() && !renderer->saveScreenshot(options.screenshot))
                    code = 1;
                renderer->endFrame();
                if (last) break;
                if (window) {
                    // Keep to the frame rate: the fixed step, or the game's target frame rate.
                    const int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
                    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(stepped ? kFixedStep : 1.0 / fps));
                    const auto now = std::chrono::steady_clock::now();
                    if (next > now)
                        std::this_thread::sleep_until(next);
                    else
                        next = now;  // fell behind: do not race to catch up
                }
            }
            // Every run ends as a quitting application does, so components report and save.
            if (!Application::quitRequested()) Application::quit();
        }
    }
    AudioDevice::use(nullptr);
    Time::reset();
    Font::closeAll();

    Summary::set("frames", frames);
    Summary::set("seconds",
                 stepped ? frames * kFixedStep
                         : std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    Summary::set("seed", seed);
    Summary::set("drawn_images", renderer->stats().images);
    Summary::set("drawn_texts", renderer->stats().texts);
    out << Summary::line() << std::endl;
    return code;
}

}  // namespace engine
