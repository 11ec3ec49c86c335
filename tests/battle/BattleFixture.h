#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Font.h"

// A world of its own with physics, stepped 1/30 s a frame, random numbers seeded, and a settings
// folder of this process (the battle autosaves every 10 s of play).
class BattleFixture : public ::testing::Test {
protected:
    BattleFixture() : scope(world) {
        engine::Time::reset();
        engine::Time::useClock(clock);
        engine::Random::seed(7);
        engine::Settings::useFolder(mstr_Folder);
    }
    ~BattleFixture() override {
        engine::Time::reset();
        engine::Font::closeAll();  // gold labels and numbers measured their text: the font library's caches go
        std::error_code ec;
        std::filesystem::remove_all(mstr_Folder, ec);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick();
    }
    // Runs frames until `seconds` of clock time have passed.
    void seconds(double s) { frames(int(s * 30 + 0.5)); }

    std::filesystem::path mstr_Folder =
        std::filesystem::temp_directory_path() / ("karbel-battle-" + std::to_string(::getpid()));
    engine::SteppedClock clock{1.0 / 30.0};
    engine::World world;
    engine::World::Scope scope;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::of(world);
};
