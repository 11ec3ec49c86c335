#pragma once
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Font.h"

// A world of its own with physics, stepped 1/30 s a frame, random numbers seeded.
class BattleFixture : public ::testing::Test {
protected:
    BattleFixture() : scope(world) {
        engine::Time::reset();
        engine::Time::useClock(clock);
        engine::Random::seed(7);
    }
    ~BattleFixture() override {
        engine::Time::reset();
        engine::Font::closeAll();  // gold labels and numbers measured their text: the font library's caches go
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick();
    }
    // Runs frames until `seconds` of clock time have passed.
    void seconds(double s) { frames(int(s * 30 + 0.5)); }

    engine::SteppedClock clock{1.0 / 30.0};
    engine::World world;
    engine::World::Scope scope;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::of(world);
};
