/*
 * Turns clock readings into the game's frame times. Time::beginFrame measures the gap since the
 * last reading, caps and scales it, and stores the deltas in s_Frame, where the header's inline
 * getters read them; totals and settings live in one TimeState made on first use.
 */
#include "engine/Time.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace engine {

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

namespace {
struct TimeState {
    Clock* clock = nullptr;
    double start = 0;      // clock reading at reset / useClock
    double lastFrame = 0;  // clock reading of the previous frame
    double time = 0, unscaledTime = 0;
    float maxDelta = 1.0f / 3.0f;
    int targetFrameRate = -1;
    int sleepTimeout = Time::kSleepSystem;
};

RealClock& realClock() {
    static RealClock c;
    return c;
}

TimeState& state() {
    static TimeState s = [] {
        TimeState t;
        t.clock = &realClock();
        t.start = t.lastFrame = t.clock->now();
        return t;
    }();
    return s;
}
}  // namespace

void Time::setTimeScale(float scale) { s_Frame.scale = std::max(0.0f, scale); }
float Time::time() { return float(state().time); }
double Time::timeAsDouble() { return state().time; }
float Time::unscaledTime() { return float(state().unscaledTime); }
double Time::realtimeSinceStartup() { return state().clock->now() - state().start; }
// The floor keeps the step above zero: World::runFixedSteps subtracts it until the stored time is
// used up and also divides by it.
void Time::setFixedDeltaTime(float seconds) { s_Frame.fixedDelta = std::max(0.0001f, seconds); }
float Time::maximumDeltaTime() { return state().maxDelta; }
void Time::setMaximumDeltaTime(float seconds) { state().maxDelta = std::max(0.0001f, seconds); }
int Time::targetFrameRate() { return state().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { state().targetFrameRate = fps; }
int Time::sleepTimeout() { return state().sleepTimeout; }
void Time::setSleepTimeout(int value) { state().sleepTimeout = value; }
Clock& Time::clock() { return *state().clock; }

void Time::useClock(Clock& clock) {
    TimeState& s = state();
    s.clock = &clock;
    // Both marks move to the new clock's reading, so the next frame never measures a gap between
    // two unrelated clocks. The summed times carry on.
    s.start = s.lastFrame = clock.now();
}

void Time::reset() {
    TimeState& s = state();
    // This leaves the clock pointer null until useClock below sets it.
    s = TimeState{};
    s_Frame = Frame{};
    useClock(realClock());
}

void Time::beginFrame() {
    TimeState& s = state();
    s.clock->beginFrame();
    double now = s.clock->now();
    double raw = std::max(0.0, now - s.lastFrame);
    s.lastFrame = now;
    s_Frame.unscaledDelta = raw;
    s.unscaledTime += raw;
    // Only the scaled delta is capped: a 0.5 s frame at scale 1 and a cap of 1/3 gives delta 0.333
    // but unscaledDelta 0.5.
    s_Frame.delta = std::min(raw, double(s.maxDelta)) * s_Frame.scale;
    s.time += s_Frame.delta;
    ++s_Frame.frames;
}

}  // namespace engine
