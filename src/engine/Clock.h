#pragma once

namespace engine {

// Source of time for the frame loop. Time reads now() once per frame, after beginFrame().
class Clock {
public:
    virtual ~Clock() = default;
    // Called by Time at the start of every frame.
    virtual void beginFrame() {}
    // Seconds since some fixed point of this clock.
    virtual double now() const = 0;
};

// The machine's monotonic clock.
class RealClock final : public Clock {
public:
    double now() const override;
};

// CPU seconds the calling thread has used: what a piece of work cost, whatever else the machine runs
// (the physics step's share, benchmarks).
double threadCpuSeconds();

// Each frame lasts exactly `step` seconds: tests and headless runs step exact frames.
class SteppedClock final : public Clock {
public:
    explicit SteppedClock(double step = 1.0 / 30.0) : mf_Step(step) {}
    void beginFrame() override { mf_Now += mf_Step; }
    double now() const override { return mf_Now; }

    double step() const { return mf_Step; }
    void setStep(double step) { mf_Step = step; }
    // Moves the clock on outside any frame (a stay in the background); the next frame then lasts
    // this much longer.
    void advance(double seconds) { mf_Now += seconds; }

private:
    double mf_Step;
    double mf_Now = 0;
};

}  // namespace engine
