// The full field (bench/FullField.h) with eight intruding bases of 19 blocks each, made from a layout
// string as a battle makes them and flown by their automatic control, one frame at a time; against its
// floor, the same bodies and motion replayed on a bare Box2D world over the same stretch of play.
#include <benchmark/benchmark.h>

#include <random>

#include "FullField.h"
#include "battle/BattleScene.h"
#include "battle/Unit.h"
#include "battle/UnitManager.h"
#include "server/GeneratedBases.h"

using namespace engine;

namespace {

constexpr int kIntruders = 8;
constexpr int kRecordedFrames = 250;  // five seconds: bullets live about one

// Every slot filled: seven main cannons and twelve option cannons, round the player's base.
int addIntruders(bench::FullField& field) {
    BattleScene::registerTemplates();
    UnitManager* units = UnitManager::getInstance();
    units->mList_Units = field.world.create("Units");
    std::mt19937 random(1);
    const std::string layout = server::GeneratedBases::make(1.0, random).mstr_SetInfo;
    int blocks = 0;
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
    for (int i = 0; i < 50; ++i) field.world.tick();  // the intruders' first volleys out
    return blocks;
}

void BM_IntruderFieldFrame(benchmark::State& state) {
    bench::FullField field;
    const int blocks = addIntruders(field);
    for (auto _ : state) field.world.tick();
    state.counters["intruder_blocks"] = double(blocks);
    state.counters["intruders"] = double(UnitManager::getInstance()->countOtherPlayer());
    state.counters["objects"] = double(field.world.objectCount());
    state.counters["bodies"] = double(PhysicsWorld::of(field.world).bodyCount());
}
BENCHMARK(BM_IntruderFieldFrame)->Unit(benchmark::kMicrosecond);

// The floor: the recorded stretch replayed in bare Box2D, step by step, and the game's own frame over
// the same stretch (timed while recording) beside it.
void BM_IntruderFieldFloor(benchmark::State& state) {
    bench::FullField field;
    addIntruders(field);
    const bench::FieldRecording recording(field, kRecordedFrames);
    bench::FieldReplay replay(recording, [](uint16_t) { return true; });
    bench::measureFloor(state, recording, replay);
}
BENCHMARK(BM_IntruderFieldFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
