#pragma once

namespace engine {

// Notices of the application's life to every live component of the current world.
class Application {
public:
    // Going to the background (true) or coming back (false); repeated notices of the same state are
    // dropped. Going to the background also saves the settings store.
    static void pause(bool paused);
    static bool isPaused();
    // Delivers onApplicationQuit once, saves the settings store and asks the main loop to stop.
    static void quit();
    static bool quitRequested();
    static void reset();  // tests
};

}  // namespace engine
