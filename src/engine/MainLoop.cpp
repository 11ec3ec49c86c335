/*
 * Turns the command line into options and drives one complete run of a scene. The caller parses
 * the options, applies the data folder with useHome(), then calls run(). That picks window or
 * headless output, seeds the random numbers, chooses a stepped or real clock, and loops over
 * input, tick, draw and present until a limit or a quit. Afterwards it quits the application,
 * hashes the end state and prints the summary. Settings, clock, audio and summary are
 * process-wide, so run() resets them around each run and two runs must not overlap.
 */
#include "engine/MainLoop.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <thread>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/FrameStats.h"
#include "shared/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Sha256.h"
#include "engine/Summary.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/platform/LinkOpener.h"
#include "engine/render/Font.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/window/Input.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

namespace engine {

namespace {

// The last frame as a picture: the window's own, or without a window the frame drawn once more through
// the software renderer (the headless renderer keeps only counts). Says why when it cannot.
bool saveScreenshot(World& world, Renderer& renderer, bool headless, const std::string& path) {
    // Reads back what the window renderer has just drawn, so the call must come before endFrame()
    // presents the frame.
    if (!headless) return renderer.saveScreenshot(path);
    std::string error;
    std::unique_ptr<OffscreenRenderer> offscreen = OffscreenRenderer::create(error);
    if (!offscreen) {
        logError("screenshot: no software renderer to draw " + path + " (" + error + ")");
        return false;
    }
    // Draws the world again without ticking it, so the picture shows the same state the counted
    // frame had.
    RenderSystem::render(world, offscreen->renderer());
    return offscreen->renderer().saveScreenshot(path);
}

// The frame counter at the left edge, below the battle's top bars, over everything else.
void drawCounter(Renderer& renderer, const FrameStats& stats) {
    const std::string text = stats.counterText();
    TextDraw draw;
    draw.text = text;
    draw.fontSize = 20;
    draw.color = Color::rgb(0xFFFF00);
    draw.position = {8, static_cast<float>(Screen::height() - 160)};
    draw.anchor = {0, 1};
    draw.alignment = TextAlignment::Left;
    renderer.drawText(draw);
}

template <class T>
bool parseNumber(std::string_view text, T& out) {
    // The whole text must be used up: for an int, "12x" and "1.5" stop early and are refused, as
    // are empty text, a leading space or a plus sign. A number too large for T is reported through
    // ec.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string MainLoop::usage(std::string_view program, std::string_view more) {
    return std::string("usage: ") + std::string(program) +
           " [--headless] [--frames N | --seconds S] [--seed N] [--home DIR] [--screenshot FILE.bmp]"
           " [--window WxH] [--stats]" +
           (more.empty() ? std::string() : " " + std::string(more)) +
           "\n"
           "  --headless    no window, no sound; 1/30 s per frame; ends with a summary line\n"
           "                (chosen by itself when there is no display; runs " +
           std::to_string(kDefaultFrames) +
           " frames unless told)\n"
           "  --frames N    stop after N frames\n"
           "  --seconds S   stop after S seconds of play\n"
           "  --seed N      seed of the random numbers (headless default 0)\n"
           "  --home DIR    the data folder of this run (made when missing). Without it a run continues\n"
           "                the local save ($KARBEL_HOME, else $XDG_DATA_HOME/karbel, else\n"
           "                ~/.local/share/karbel), so the same seed gives another summary each time;\n"
           "                an empty folder starts as a new player\n"
           "  --screenshot  write the last frame to a BMP file when the run ends, however it ends\n"
           "                (headless runs draw it without a display)\n"
           "  --window WxH  the window's size in pixels; the portrait screen is letterboxed in it\n"
           "  --stats       print the frame times (p50, p99, max) at the end; F3 shows a frame counter\n";
}

bool MainLoop::useHome(const MainLoopOptions& options, std::string& message) {
    if (options.home.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(options.home, error);
    // The error_code overload reports failure without throwing. The second test makes sure that
    // what stands at the path really is a folder.
    if (error || !std::filesystem::is_directory(options.home)) {
        message = "--home: cannot use " + options.home + " as the data folder" +
                  (error ? " (" + error.message() + ")" : std::string(" (not a folder)"));
        return false;
    }
    // Everything in the process (settings, the save, the local server's files) finds its folder here.
    ::setenv("KARBEL_HOME", std::filesystem::absolute(options.home).c_str(), 1);
    return true;
}

// Values are written into options as they are read, so after a false return the options before the
// bad one have already been changed. Callers should drop the struct then.
bool MainLoop::parseOptions(int argc, const char* const* argv, MainLoopOptions& options, std::string& message,
                            bool& wantsHelp, std::string_view moreUsage) {
    wantsHelp = false;
    const std::string program = argc > 0 ? argv[0] : "karbel";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the following argument and moves i past it, so the loop does not read it as an
        // option. It does not look at the content: in "--home --stats" the folder is named
        // "--stats".
        const auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            wantsHelp = true;
            message = usage(program, moreUsage);
            return false;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (!value(v) || !parseNumber(v, options.frames) || options.frames <= 0) {
                message = "--frames needs a whole number above 0";
                return false;
            }
        } else if (arg == "--seconds") {
            // from_chars also accepts "inf" and "nan" for a double. NaN would pass the <= 0 test,
            // since comparisons with it are false, so isfinite is needed.
            if (!value(v) || !parseNumber(v, options.seconds) || !std::isfinite(options.seconds) || options.seconds <= 0) {
                message = "--seconds needs a number above 0";
                return false;
            }
        } else if (arg == "--seed") {
            // Parsed into a local so options.seed stays unset on failure. The unsigned type makes
            // from_chars refuse a minus sign.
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
        } else if (arg == "--home") {
            if (!value(v) || v.empty()) {
                message = "--home needs a folder";
                return false;
            }
            options.home = v;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--window") {
            // For "540x960" x is 3, giving "540" and "960". A missing value is turned into npos so
            // that it shares the error below, and a missing half such as "540x" fails in
            // parseNumber.
            const size_t x = value(v) ? v.find('x') : std::string_view::npos;
            if (x == std::string_view::npos || !parseNumber(v.substr(0, x), options.windowWidth) ||
                !parseNumber(v.substr(x + 1), options.windowHeight) || options.windowWidth < 1 ||
                options.windowHeight < 1 || options.windowWidth > 16384 || options.windowHeight > 16384) {
                message = "--window needs a size such as 540x960";
                return false;
            }
        } else {
            message = "unknown option " + std::string(arg) + "\n" + usage(program, moreUsage);
            return false;
        }
    }
    // Checked after the loop so the order of the two options does not matter. An option not given
    // keeps its default of -1 and does not count.
    if (options.frames > 0 && options.seconds > 0) {
        message = "give --frames or --seconds, not both";
        return false;
    }
    return true;
}

bool MainLoop::displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 && *x11) || (wayland && *wayland);
}

int MainLoop::run(const MainLoopOptions& options, std::string_view firstScene, std::ostream& out) {
    // Summary keeps what earlier code in the process put there, so it is emptied before the first
    // key is set.
    Summary::clear();
    // These lead the line; their values are filled in at the end.
    Summary::set("frames", 0);
    Summary::set("seconds", 0.0);
    const bool countsPlay = !options.playScene.empty() && options.seconds > 0;
    if (countsPlay) Summary::set("play_seconds", 0.0);
    Application::reset();
    Input::reset();

    // Why a run that did not ask for it has no window: told in one line once its length is known.
    std::string whyHeadless;
    if (!options.headless && !displayAvailable()) whyHeadless = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    bool headless = options.headless || !whyHeadless.empty();
    // Declared before the renderer, which is built on the window's SDL renderer: locals are
    // destroyed in reverse order, so the renderer goes first.
    std::unique_ptr<Window> window;
    if (!headless) {
        window = Window::open("카르벨", options.windowWidth, options.windowHeight);
        if (!window) {
            whyHeadless = "no window could be opened on this display";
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
    // Without a window, sound is still null here, so this selects no device.
    AudioDevice::use(sound.get());
    // A player at a window can read the pages the game opens; without one they are only logged.
    LinkOpener::setHeadless(!window);

    // A run that fell back to headless also gets 0, while a window run draws a fresh seed. Either
    // way the seed goes into the summary, so the run can be repeated with --seed.
    const uint64_t seed = options.seed.value_or(headless ? 0 : std::random_device{}());
    Random::seed(seed);

    int limit = options.frames;
    // With a time limit only the frames of play count; the others are waited through, up to a point.
    int playLimit = 0, playFrames = 0, waitFrames = 0;
    // 600 s at 1/30 s per frame is 18000 frames. lround absorbs the error of 1/30, which has no
    // exact binary value.
    const int maxWait = static_cast<int>(std::lround(kMaxWaitSeconds / kFixedStep));
    // For example, --seconds 10 becomes 300 frames of play.
    if (options.seconds > 0) playLimit = static_cast<int>(std::lround(options.seconds / kFixedStep));
    // Without this a headless run with no limit would have no window to close and could end only
    // if the game quits.
    if (headless && limit <= 0 && playLimit <= 0) limit = kDefaultFrames;
    if (!whyHeadless.empty())
        logWarn(format("{}: playing {} frames headless, with no window and no sound. Start it in a desktop session "
                       "to play in a window, or pass --headless to ask for a headless run.",
                       whyHeadless, playLimit > 0 ? playLimit : limit));
    // A window run with a limit is stepped too, so its game time does not depend on how fast the
    // machine draws.
    const bool stepped = headless || limit > 0 || playLimit > 0;
    // Both clocks are locals of this function while Time is global, so Time::reset() must run
    // before the return.
    SteppedClock steppedClock(kFixedStep);
    RealClock realClock;
    Time::reset();
    Time::useClock(stepped ? static_cast<Clock&>(steppedClock) : static_cast<Clock&>(realClock));

    int frames = 0;
    int code = 0;
    FrameStats frameStats;
    bool showCounter = false;
    std::string objectsState;
    const auto started = std::chrono::steady_clock::now();
    {
        // The inner block ends the world's life before the audio device is detached and the fonts
        // are closed below.
        World world;
        World::Scope scope(world);
        // The world is not ticking yet, so the scene is built at once instead of being left
        // pending. On failure the loop, the screenshot and the quit are skipped, but the summary
        // is still printed.
        if (!SceneManager::loadNow(world, firstScene)) {
            code = 1;
        } else {
            bool screenshotTaken = false;
            auto next = std::chrono::steady_clock::now();
            auto frameStart = next;
            while (!Application::quitRequested()) {
                // Kept so the statistics can measure from one frame's start to the next, sleep
                // included. Both start out equal, so the first interval is close to zero.
                const auto previousStart = frameStart;
                frameStart = std::chrono::steady_clock::now();
                // Comes before beforeFrame, so input scripted there belongs to the frame about to
                // tick. The callback gets 0 on the first pass.
                Input::newFrame();
                if (options.beforeFrame) options.beforeFrame(frames);
                if (window) {
                    const Window::Events events = window->pumpEvents();
                    if (events.pauseChanged) Application::pause(events.paused);
                    if (events.counterToggled) showCounter = !showCounter;
                    if (events.quit) {
                        Application::quit();
                        // Leaves before the tick, so this pass is not counted as a frame. The code
                        // after the loop then handles the screenshot.
                        break;
                    }
                }
                world.tick();
                ++frames;
                RenderSystem::render(world, *renderer);
                if (showCounter) drawCounter(*renderer, frameStats);
                // Judged after the tick, so the scene active at the end of the frame decides
                // whether it counts as play.
                const bool playing =
                    options.playScene.empty() || SceneManager::activeSceneName() == options.playScene;
                // Counts waiting frames in a row: a single frame of play sets it back to 0, so
                // long menus between battles do not add up.
                waitFrames = playing ? 0 : waitFrames + 1;
                if (playing) ++playFrames;
                if (playLimit > 0) {
                    if (waitFrames >= maxWait) {
                        logError("the run never came to play (" + options.playScene + ") in " +
                                 std::to_string(static_cast<int>(kMaxWaitSeconds)) + " s");
                        code = 1;
                    }
                }
                // Both counters already include this frame, so --frames 10 ends on the tenth pass.
                // The last condition repeats the wait test above, so a run that failed to reach
                // play still gets its screenshot and leaves normally.
                const bool last = (limit > 0 && frames >= limit) || (playLimit > 0 && playFrames >= playLimit) ||
                                  (playLimit > 0 && waitFrames >= maxWait);
                if (last && !options.screenshot.empty()) {
                    // Set before the attempt, so a failed save is not tried again after the loop.
                    screenshotTaken = true;
                    if (!saveScreenshot(world, *renderer, headless, options.screenshot)) code = 1;
                }
                renderer->endFrame();
                // Taken before the sleep below: the first figure is the work of this frame, the
                // second the distance between the last two frame starts.
                if (options.stats || window) {
                    const auto now = std::chrono::steady_clock::now();
                    frameStats.record(std::chrono::duration<double>(now - frameStart).count(),
                                      std::chrono::duration<double>(frameStart - previousStart).count());
                }
                // Placed after presenting and recording, so the last frame is complete, and before
                // the sleep, which would only delay the end.
                if (last) break;
                // Headless runs skip the pacing and go as fast as the machine allows.
                if (window) {
                    // Keep to the frame rate: the fixed step, or the game's target frame rate.
                    const int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
                    // Moves on from the previous deadline, not from now, so waking a little late
                    // does not add up to drift. With a 33.3 ms step, a frame that took 20 ms
                    // sleeps about 13 ms.
                    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(stepped ? kFixedStep : 1.0 / fps));
                    const auto now = std::chrono::steady_clock::now();
                    if (next > now)
                        std::this_thread::sleep_until(next);
                    else
                        next = now;  // fell behind: do not race to catch up
                }
            }
            // Closed by the user or quit by the game: what was presented cannot be read back, so the
            // state it ended in is drawn once more for the picture.
            if (!options.screenshot.empty() && !screenshotTaken) {
                // Happens when the window is closed during the first pass or a quit was requested
                // before it.
                if (frames == 0) {
                    logError("screenshot: the run ended before its first frame, nothing to save");
                    code = 1;
                } else {
                    // The window's renderer needs the frame drawn anew before it can be read. A
                    // headless run skips this because saveScreenshot() draws the world itself.
                    if (!headless) RenderSystem::render(world, *renderer);
                    if (!saveScreenshot(world, *renderer, headless, options.screenshot)) code = 1;
                    if (!headless) renderer->endFrame();
                }
            }
            // Every run ends as a quitting application does, so components report and save.
            if (!Application::quitRequested()) Application::quit();
            // Taken after the quit, so changes that components make while quitting are part of the
            // hash, and inside the block, while the world still exists.
            objectsState = world.stateHash();
        }
    }
    // sound is destroyed when this function returns, so the global pointer to it must be cleared
    // first.
    AudioDevice::use(nullptr);
    LinkOpener::setHeadless(true);
    Time::reset();
    Font::closeAll();

    Summary::set("frames", frames);
    // A stepped run reports game time, however long it really took: 300 frames give 10 s. A
    // real-time run reports the time measured since before the scene was loaded.
    Summary::set("seconds",
                 stepped ? frames * kFixedStep
                         : std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    if (countsPlay) Summary::set("play_seconds", playFrames * kFixedStep);
    Summary::set("seed", seed);
    Summary::set("drawn_images", renderer->stats().images);
    Summary::set("drawn_texts", renderer->stats().texts);
    // Last on the line: the end state, the objects' and every figure before it together.
    Summary::set("state", Sha256::hex(Sha256::hash(objectsState + Summary::line())).substr(0, 16));
    // Printed first so that the summary stays the last line of the output.
    if (options.stats) out << frameStats.line() << "\n";
    out << Summary::line() << std::endl;
    return code;
}

}  // namespace engine
