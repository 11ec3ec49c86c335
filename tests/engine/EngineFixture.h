#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

// A world of its own on a clock that steps exactly 1/30 s per frame.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        engine::Time::reset();
        engine::Time::useClock(clock);
    }
    ~EngineTest() override { engine::Time::reset(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick();
    }

    // Declared before the world: components still write to it while the world is torn down.
    std::vector<std::string> journal;
    engine::SteppedClock clock{1.0 / 30.0};
    engine::World world;
    engine::World::Scope scope{world};
};

// Writes every lifecycle call it gets into a shared journal as "<name>.<hook>".
struct Recorder : engine::Component {
    explicit Recorder(std::vector<std::string>* journal, std::string name = "r")
        : mp_Journal(journal), mstr_Name(std::move(name)) {}
    void note(const char* hook) { mp_Journal->push_back(mstr_Name + "." + hook); }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    std::vector<std::string>* mp_Journal;
    std::string mstr_Name;
};
