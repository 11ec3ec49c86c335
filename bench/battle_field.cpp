// A full field: the start wave of 170 enemies (their pools, radars and states) round the player's
// base of 19 blocks whose cannons fire in 5x overhit, one frame at a time. Beside it, in the same run:
// the same bodies and shapes copied onto a bare Box2D world and stepped alone (the floor no game can
// go under), and our physics layer stepping the field's world without the game's updates.
// A frame lasts one physics step (1/50 s) in all three.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BareBox2D.h"
#include "HexBase.h"
#include "battle/BattleLayers.h"
#include "battle/BulletPrefabs.h"
#include "battle/Cannon.h"
#include "battle/CannonPrefabs.h"
#include "battle/EffectPrefabs.h"
#include "battle/EnemyManager.h"
#include "battle/EnemyPrefabs.h"
#include "battle/ItemPrefabs.h"
#include "battle/NumberPrefabs.h"
#include "battle/SceneGame.h"
#include "battle/Unit.h"
#include "battle/UnitManager.h"
#include "battle/UnitSubBlock.h"
#include "data/GameData.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "progression/CannonManager.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 50;

struct Field {
    SteppedClock clock{kStep};
    World world;
    World::Scope scope{world};
    EnemyManager* enemies = nullptr;

    Field() {
        bench::startBattleWorld(world, clock, kStep);
        BulletPrefabs::add();
        CannonPrefabs::add();
        EffectPrefabs::add();
        EnemyPrefabs::add();
        NumberPrefabs::add();
        ItemPrefabs::add();

        SceneGame* game = world.create("SceneGame")->addComponent<SceneGame>();
        UnitManager* units = world.create("UnitManager")->addComponent<UnitManager>();
        enemies = world.create("EnemyManager")->addComponent<EnemyManager>();

        Unit* unit = bench::makeHexBase(world, 1000000, CannonManager::getInstance().getCannonInfo(0, 10));
        GameObject* base = unit->gameObject();
        game->setPlayerUnit(base);
        unit->msv_OverHit5xTime.set(1e9f);
        (void)units;

        enemies->makeStart();
        for (int i = 0; i < 30; ++i) world.tick();  // wave made, arrivals over, first volleys out
    }
    ~Field() { Time::reset(); }
};

void BM_FieldFrame(benchmark::State& state) {
    Field field;
    for (auto _ : state) field.world.tick();
    state.counters["enemies"] = double(field.enemies->countEnemy(ENEMYSIZE_SMALL) + field.enemies->countEnemy(ENEMYSIZE_MEDIUM));
    state.counters["objects"] = double(field.world.objectCount());
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

void BM_FieldPhysicsAlone(benchmark::State& state) {
    Field field;
    PhysicsWorld& physics = PhysicsWorld::of(field.world);
    for (auto _ : state) physics.step(kStep);
    state.counters["bodies"] = double(physics.bodyCount());
}
BENCHMARK(BM_FieldPhysicsAlone)->Unit(benchmark::kMicrosecond);

void BM_FieldBareBox2D(benchmark::State& state) {
    Field field;
    bench::BareBox2D bare(field.world);
    // Every this many steps the field is put back as it was (0: never): bullets that the game would
    // have ended fly on out of the crowd, and enemies the game would keep pushing come to rest.
    const int rewindEvery = int(state.range(0));
    int steps = 0;
    for (auto _ : state) {
        bare.world.Step(kStep, 8, 3);
        if (rewindEvery > 0 && ++steps % rewindEvery == 0) {
            state.PauseTiming();
            bare.rewind();
            state.ResumeTiming();
        }
    }
    state.counters["bodies"] = double(bare.world.GetBodyCount());
    state.counters["fixtures"] = double(bare.fixtures);
    state.counters["contacts_per_step"] = double(bare.contacts.count) / double(std::max<int64_t>(state.iterations(), 1));
}
// A second of flight (as long as most bullets live), and flying on for good.
BENCHMARK(BM_FieldBareBox2D)->Arg(50)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
