// The full field with intruders: the start wave round the player's base of 19 blocks in 5x overhit, and
// eight intruding bases of 19 blocks each, made from layout strings as a battle makes them and flown by
// their automatic control, one frame at a time. Beside it, in the same run, the same bodies and shapes
// on a bare Box2D world stepped alone. A frame lasts one physics step (1/50 s) in both.
#include <benchmark/benchmark.h>

#include <random>

#include "BareBox2D.h"
#include "HexBase.h"
#include "battle/BattleScene.h"
#include "battle/EnemyManager.h"
#include "battle/SceneGame.h"
#include "battle/Unit.h"
#include "battle/UnitLayout.h"
#include "battle/UnitManager.h"
#include "engine/Clock.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "progression/CannonManager.h"
#include "server/GeneratedBases.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 50;
constexpr int kIntruders = 8;

struct IntruderField {
    SteppedClock clock{kStep};
    World world;
    World::Scope scope{world};
    EnemyManager* enemies = nullptr;
    UnitManager* units = nullptr;
    int blocks = 0;

    IntruderField() {
        bench::startBattleWorld(world, clock, kStep);
        BattleScene::registerTemplates();
        SceneGame* game = world.create("SceneGame")->addComponent<SceneGame>();
        units = world.create("UnitManager")->addComponent<UnitManager>();
        units->mList_Units = world.create("Units");
        enemies = world.create("EnemyManager")->addComponent<EnemyManager>();

        Unit* player = bench::makeHexBase(world, 1000000, CannonManager::getInstance().getCannonInfo(0, 10));
        game->setPlayerUnit(player->gameObject());
        player->msv_OverHit5xTime.set(1e9f);

        // Every slot filled: seven main cannons and twelve option cannons.
        std::mt19937 random(1);
        const std::string layout = server::GeneratedBases::make(1.0, random).mstr_SetInfo;
        for (int i = 0; i < kIntruders; ++i) {
            GameObject* base = units->MakeUnit();
            Unit* unit = base->getComponent<Unit>();
            unit->makeString(layout);
            unit->setSide(UNITSIDE_OTHERPLAYER);
            unit->apply();
            unit->AI_Active(true);
            base->setPosition(Vec2{0, 12}.rotated(360.0f * float(i) / kIntruders));
            blocks += int(unit->mlst_SubBlocks.size());
        }

        enemies->makeStart();
        for (int i = 0; i < 30; ++i) world.tick();  // wave made, arrivals over, first volleys out
    }
    ~IntruderField() { Time::reset(); }
};

void BM_IntruderFieldFrame(benchmark::State& state) {
    IntruderField field;
    for (auto _ : state) field.world.tick();
    state.counters["intruder_blocks"] = double(field.blocks);
    state.counters["intruders"] = double(field.units->countOtherPlayer());
    state.counters["objects"] = double(field.world.objectCount());
}
BENCHMARK(BM_IntruderFieldFrame)->Unit(benchmark::kMicrosecond);

void BM_IntruderFieldBareBox2D(benchmark::State& state) {
    IntruderField field;
    bench::BareBox2D bare(field.world);
    // Put back every second of flight: bullets the game would have ended do not fly on out of the crowd.
    int steps = 0;
    for (auto _ : state) {
        bare.world.Step(kStep, 8, 3);
        if (++steps % 50 == 0) {
            state.PauseTiming();
            bare.rewind();
            state.ResumeTiming();
        }
    }
    state.counters["bodies"] = double(bare.world.GetBodyCount());
    state.counters["fixtures"] = double(bare.fixtures);
}
BENCHMARK(BM_IntruderFieldBareBox2D)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
