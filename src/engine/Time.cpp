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
    double delta = 0, unscaledDelta = 0;
    double time = 0, unscaledTime = 0;
    float scale = 1;
    float fixedDelta = 1.0f / 50.0f;
    float maxDelta = 1.0f / 3.0f;
    int64_t frames = 0;
    bool inFixed = false;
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

float Time::deltaTime() { return state().inFixed ? state().fixedDelta : float(state().delta); }
float Time::unscaledDeltaTime() { return state().inFixed ? state().fixedDelta : float(state().unscaledDelta); }
float Time::timeScale() { return state().scale; }
void Time::setTimeScale(float scale) { state().scale = std::max(0.0f, scale); }
float Time::time() { return float(state().time); }
double Time::timeAsDouble() { return state().time; }
float Time::unscaledTime() { return float(state().unscaledTime); }
double Time::realtimeSinceStartup() { return state().clock->now() - state().start; }
float Time::fixedDeltaTime() { return state().fixedDelta; }
void Time::setFixedDeltaTime(float seconds) { state().fixedDelta = std::max(0.0001f, seconds); }
float Time::maximumDeltaTime() { return state().maxDelta; }
void Time::setMaximumDeltaTime(float seconds) { state().maxDelta = std::max(0.0001f, seconds); }
int64_t Time::frameCount() { return state().frames; }
bool Time::inFixedStep() { return state().inFixed; }
int Time::targetFrameRate() { return state().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { state().targetFrameRate = fps; }
int Time::sleepTimeout() { return state().sleepTimeout; }
void Time::setSleepTimeout(int value) { state().sleepTimeout = value; }
Clock& Time::clock() { return *state().clock; }
void Time::setInFixedStep(bool inside) { state().inFixed = inside; }

void Time::useClock(Clock& clock) {
    TimeState& s = state();
    s.clock = &clock;
    s.start = s.lastFrame = clock.now();
}

void Time::reset() {
    TimeState& s = state();
    s = TimeState{};
    useClock(realClock());
}

void Time::beginFrame() {
    TimeState& s = state();
    s.clock->beginFrame();
    double now = s.clock->now();
    double raw = std::max(0.0, now - s.lastFrame);
    s.lastFrame = now;
    s.unscaledDelta = raw;
    s.unscaledTime += raw;
    s.delta = std::min(raw, double(s.maxDelta)) * s.scale;
    s.time += s.delta;
    ++s.frames;
}

}  // namespace engine
