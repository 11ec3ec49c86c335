#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct MainLoopOptions {
    bool headless = false;
    int frames = -1;      // stop after this many frames; -1: no limit (headless then runs kDefaultFrames)
    double seconds = -1;  // stop after this many seconds of play; -1: no limit
    // The scene whose frames are play: only they count towards `seconds` (empty: every frame does). A run
    // that spends kMaxWaitSeconds on end outside it stops, as a failed one.
    std::string playScene;
    std::optional<uint64_t> seed;
    std::string screenshot;                 // a BMP of the last frame
    std::string home;                       // the data folder of this run; empty: the usual one
    bool stats = false;                     // print the frame times' percentiles at the end
    int windowWidth = 0, windowHeight = 0;  // 0: the screen's size, fitted to the display
    // Called at the start of each frame, before the window's events: tests script input here.
    std::function<void(int frame)> beforeFrame;
};

// The frame loop of a program: events → world tick → render → present, in a window or headless.
// A run with a frame or time limit steps a fixed clock of 1/30 s per frame (headless runs always do), so
// it plays out the same every time for the same seed; a window run without a limit follows real time at
// the target frame rate. The run ends by Application::quit(), by closing the window or at the limit, and
// prints the summary line. The screenshot shows the last frame however the run ended; a run without a
// window draws it through SDL's software renderer.
class MainLoop {
  public:
    static constexpr double kFixedStep = 1.0 / 30.0;
    static constexpr int kDefaultFrames = 300;
    static constexpr double kMaxWaitSeconds = 600;

    // False, with what to tell the user in message, for a bad option or for --help (then wantsHelp).
    static bool parseOptions(int argc, const char* const* argv, MainLoopOptions& options,
                             std::string& message, bool& wantsHelp, std::string_view moreUsage = {});
    // `more` lists the program's own options on the usage line, after the loop's.
    static std::string usage(std::string_view program, std::string_view more = {});
    // Makes options.home (when given) the data folder of everything this process runs, creating it.
    // False, with the reason in message, when it cannot be made.
    static bool useHome(const MainLoopOptions& options, std::string& message);
    // Whether a window could be shown at all (a display server is named in the environment).
    static bool displayAvailable();

    // Runs the scene until the end; returns the process exit code.
    static int run(const MainLoopOptions& options, std::string_view firstScene, std::ostream& out);
};

}  // namespace engine
