#pragma once
#include <cstdint>

#include "engine/Clock.h"

namespace engine {

namespace detail {
// What components read every frame, kept where Time reads it without a call; the rest of its state is
// Time.cpp's.
struct FrameTime {
    double delta = 0, unscaledDelta = 0;
    float scale = 1;
    float fixedDelta = 1.0f / 50.0f;
    int64_t frames = 0;
    bool inFixed = false;
};
}  // namespace detail

// Frame time of the running game. Everything is read on the main thread; World::tick advances it.
// Scaled values stop at time scale 0; unscaled ones and the real time since start go on.
class Time {
public:
    // Scaled duration of this frame; inside a fixed step, the fixed step length.
    static float deltaTime() { return s_Frame.inFixed ? s_Frame.fixedDelta : float(s_Frame.delta); }
    static float unscaledDeltaTime() { return s_Frame.inFixed ? s_Frame.fixedDelta : float(s_Frame.unscaledDelta); }
    static float timeScale() { return s_Frame.scale; }
    static void setTimeScale(float scale);  // negative becomes 0
    static float time();                    // scaled seconds since start
    static double timeAsDouble();
    static float unscaledTime();
    static double realtimeSinceStartup();
    static float fixedDeltaTime() { return s_Frame.fixedDelta; }
    static void setFixedDeltaTime(float seconds);
    // Longest frame the scaled time (and the fixed steps) accepts; a longer one is cut to it.
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
    static int64_t frameCount() { return s_Frame.frames; }
    static bool inFixedStep() { return s_Frame.inFixed; }

    // Asked of the main loop; 0 or less means as fast as the display allows.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    // Screen sleep time-out in seconds; kSleepNever keeps the screen on.
    static constexpr int kSleepNever = -1;
    static constexpr int kSleepSystem = -2;
    static int sleepTimeout();
    static void setSleepTimeout(int value);

    // The clock is not owned and must outlive its use.
    static void useClock(Clock& clock);
    static Clock& clock();
    // Back to the start: a real clock, time scale 1, fixed step 1/50, no frames yet.
    static void reset();

    // Called by World::tick.
    static void beginFrame();
    static void setInFixedStep(bool inside) { s_Frame.inFixed = inside; }

private:
    using Frame = detail::FrameTime;
    static inline constinit Frame s_Frame{};
};

}  // namespace engine
