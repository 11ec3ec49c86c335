// One engine frame with 10,000 live objects.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

constexpr int kObjects = 10000;

namespace {
void runFrames(benchmark::State& state, World& world) {
    world.tick();  // start() of everything
    long before = bench::g_allocations;
    for (auto _ : state) world.tick();
    state.counters["allocs_per_frame"] = double(bench::g_allocations - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// A bullet-like mover: a few float operations on its own transform.
struct Mover : Component {
    void update() override {
        GameObject* o = gameObject();
        Vec2 p = o->localPosition() + m_Velocity * Time::deltaTime();
        if (p.x > 100 || p.x < -100) m_Velocity.x = -m_Velocity.x;
        o->setLocalPosition(p);
    }
    Vec2 m_Velocity{1, 0.5f};
};

// A block of a base: reads its world position (through its parents) every frame.
struct WorldReader : Component {
    void update() override { mf_Sum += gameObject()->position().x; }
    float mf_Sum = 0;
};

// Components that only react to events (no per-frame hook) cost nothing per frame.
struct Passive : Component {};

struct Fixture {
    SteppedClock clock{1.0 / 30.0};
    World world;
    World::Scope scope{world};
    Fixture() {
        Time::reset();
        Time::useClock(clock);
    }
    ~Fixture() { Time::reset(); }
};

void BM_FlatObjects(benchmark::State& state) {
    Fixture f;
    for (int i = 0; i < kObjects; ++i) {
        GameObject* o = f.world.create("bullet");
        o->setLocalPosition({float(i % 200 - 100), float(i / 200)});
        o->addComponent<Mover>();
        o->addComponent<Passive>();
    }
    runFrames(state, f.world);
}
BENCHMARK(BM_FlatObjects)->Unit(benchmark::kMicrosecond);

// 100 bases of 25 blocks with 3 cannons each under a turning root: 10,000 objects, depth 4.
void BM_NestedWorldReads(benchmark::State& state) {
    Fixture f;
    int made = 0;
    for (int b = 0; b < 100; ++b) {
        GameObject* base = f.world.create("base");
        base->setLocalRotation(float(b * 7));
        base->setLocalScale({1.5f, 1.5f});
        base->addComponent<Mover>();
        ++made;
        for (int k = 0; k < 25 && made < kObjects; ++k) {
            GameObject* block = f.world.create("block", base);
            block->setLocalPosition({float(k % 5), float(k / 5)});
            block->setLocalRotation(60);
            block->addComponent<WorldReader>();
            ++made;
            for (int c = 0; c < 3 && made < kObjects; ++c) {
                GameObject* cannon = f.world.create("cannon", block);
                cannon->setLocalPosition({0.2f * float(c), 0.3f});
                cannon->addComponent<WorldReader>();
                ++made;
            }
        }
    }
    while (made < kObjects) {
        f.world.create("filler")->addComponent<WorldReader>();
        ++made;
    }
    runFrames(state, f.world);
}
BENCHMARK(BM_NestedWorldReads)->Unit(benchmark::kMicrosecond);

// 10,000 pooled objects of which half are parked (inactive): the parked ones must cost next to nothing.
void BM_HalfPooled(benchmark::State& state) {
    Fixture f;
    for (int i = 0; i < kObjects; ++i) {
        GameObject* o = f.world.create("effect");
        o->addComponent<Mover>();
        if (i % 2) o->setActive(false);
    }
    runFrames(state, f.world);
}
BENCHMARK(BM_HalfPooled)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
