// A full field: the start wave of 170 enemies (their pools, radars and states) round the player's
// base of 19 blocks whose cannons fire in 5x overhit, one frame at a time; beside it the physics of
// the same world stepped by itself (no game updates), so the ratio is the game's share of a frame.
// A frame lasts one physics step (1/50 s) in both.
#include <benchmark/benchmark.h>

#include "battle/BattleLayers.h"
#include "battle/BulletPrefabs.h"
#include "battle/Cannon.h"
#include "battle/CannonPrefabs.h"
#include "battle/EffectPrefabs.h"
#include "battle/EnemyManager.h"
#include "battle/EnemyPrefabs.h"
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
        Time::reset();
        Time::useClock(clock);
        Time::setFixedDeltaTime(kStep);
        Random::seed(1);
        GameData::getInstance() = GameData();
        BattleLayers::apply(PhysicsWorld::of(world).layerCollisionMatrix());
        BulletPrefabs::add();
        CannonPrefabs::add();
        EffectPrefabs::add();
        EnemyPrefabs::add();
        NumberPrefabs::add();

        SceneGame* game = world.create("SceneGame")->addComponent<SceneGame>();
        UnitManager* units = world.create("UnitManager")->addComponent<UnitManager>();
        enemies = world.create("EnemyManager")->addComponent<EnemyManager>();

        GameObject* base = world.create("PlayerUnit");
        base->setTag("Player");
        base->addComponent<Rigidbody>()->setLinearDrag(1);
        Unit* unit = base->addComponent<Unit>();
        unit->setSide(UNITSIDE_PLAYER);
        CannonInfo* row = CannonManager::getInstance().getCannonInfo(0, 10);
        for (int ring = 0; ring <= 2; ++ring)
            for (int i = 0; i < (ring == 0 ? 1 : 6 * ring); ++i) {
                GameObject* b = world.create("UnitSubBlock");
                b->setLayer(Layer::PLAYER);
                unit->addBlock(b);
                b->setLocalPosition(Vec2{0, 0.866f * float(ring)}.rotated(360.0f * float(i) / float(6 * ring + (ring == 0))));
                b->addComponent<CircleCollider>(0.45f)->setIsTrigger(true);
                auto* block = b->addComponent<UnitSubBlock>();
                block->setHPMax(1000000);
                block->setHP(1000000);
                GameObject* gun = instantiate("Cannon_Rapid", b->position(), 0, b);
                Cannon* cannon = gun->getComponent<Cannon>();
                cannon->mpt_Info = row;
                cannon->mpt_Unit = unit;
            }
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

}  // namespace

BENCHMARK_MAIN();
