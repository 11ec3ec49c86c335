/*
 * Checks how frame time, scaled time and fixed steps follow a clock the tests move by hand.
 * frames(n) moves the fixture's clock by 1/30 s a frame, unless setStep changes that, and runs the
 * world; clock.advance adds time with no frame run. Static Time then tells what the last frame
 * saw, and fixed steps are counted by a component and by hooks.
 */
#include "engine/Time.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"

using namespace engine;

namespace {
struct Stepper : Component {
    void fixedUpdate() override {
        ++mn_Steps;
        mf_SeenDelta = Time::deltaTime();
    }
    int mn_Steps = 0;
    float mf_SeenDelta = 0;
};
}  // namespace

TEST_F(EngineTest, FrameTimeFollowsClockAndScale) {
    frames(3);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 30);
    EXPECT_NEAR(Time::time(), 0.1f, 1e-6f);
    Time::setTimeScale(1.5f);
    frames(1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.5f / 30);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 30);
    Time::setTimeScale(-1);
    EXPECT_EQ(Time::timeScale(), 0) << "a negative scale is no scale";

    clock.advance(5);  // a stay in the background
    EXPECT_NEAR(Time::realtimeSinceStartup(), 4.0 / 30 + 5, 1e-9);
    Time::setTimeScale(1);
    frames(1);
    // The frame covers the 5 s stay and its own step together.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5 + 1.0f / 30);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime()) << "scaled time jumps at most maximumDeltaTime";
}

TEST_F(EngineTest, FixedStepsAccumulateScaledTime) {
    auto* s = world.create("body")->addComponent<Stepper>();
    std::vector<float> hookSteps;
    world.addFixedStepHook([&](float step) { hookSteps.push_back(step); });
    frames(1);  // start() first; fixed steps of later frames reach it
    int stepsBefore = s->mn_Steps;
    // Four frames have then passed: 4/30 s holds 6 whole steps of 0.02 s, one of them in the first
    // frame, leaving 5 for these three.
    frames(3);  // 0.1 s at 1/50 s per step
    EXPECT_EQ(s->mn_Steps - stepsBefore, 5);
    EXPECT_FLOAT_EQ(s->mf_SeenDelta, 0.02f) << "inside a fixed step the frame time is the step";
    EXPECT_FLOAT_EQ(hookSteps.back(), 0.02f);
    EXPECT_EQ(int(hookSteps.size()), 6) << "the hook runs on every step, first frame included";

    Time::setTimeScale(0);
    int paused = s->mn_Steps;
    frames(30);
    EXPECT_EQ(s->mn_Steps, paused) << "no physics while paused";

    Time::setTimeScale(1);
    clock.setStep(10);  // one huge frame
    frames(1);
    EXPECT_EQ(s->mn_Steps - paused, World::kMaxFixedStepsPerFrame);
    clock.setStep(1.0 / 30);
    int afterHuge = s->mn_Steps;
    frames(3);
    // Three frames are 0.1 s, about 5 steps; paying back the long frame would go far beyond 6.
    EXPECT_LE(s->mn_Steps - afterHuge, 6) << "the dropped rest of the long frame is not paid back later";
}

TEST_F(EngineTest, RemovedFixedStepHookStopsRunning) {
    int calls = 0;
    int id = world.addFixedStepHook([&](float) { ++calls; });
    frames(3);
    EXPECT_GT(calls, 0);
    world.removeFixedStepHook(id);
    int before = calls;
    frames(3);
    EXPECT_EQ(calls, before);
}
