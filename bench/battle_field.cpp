// The full field (bench/FullField.h), one frame at a time, against its floor: the same bodies and
// motion replayed on a bare Box2D world. Both in one run, over the same stretch of play, so the ratio
// is like for like; also the field's heap allocations per steady frame, and what the enemies' radar
// sensors cost the bare step.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "FullField.h"

using namespace engine;

namespace {

constexpr int kRecordedFrames = 250;  // five seconds: bullets live about one

void BM_FieldFrame(benchmark::State& state) {
    bench::FullField field;
    // Twenty seconds of play: the pools have grown to what the field needs, so what a frame still
    // allocates is what every frame would.
    for (int i = 0; i < 1000; ++i) field.world.tick();
    bench::FrameAllocations allocations;
    for (auto _ : state) allocations.frame([&] { field.world.tick(); });
    allocations.report(state);
    state.counters["enemies"] = double(field.enemyCount());
    state.counters["objects"] = double(field.world.objectCount());
    state.counters["bodies"] = double(PhysicsWorld::of(field.world).bodyCount());
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

// The floor: the recorded stretch replayed in bare Box2D, step by step; the game's own frame over the
// same stretch (timed while recording) beside it. Arg 1 leaves the enemies' radar shapes out.
void BM_FieldFloor(benchmark::State& state) {
    bench::FullField field;
    for (int i = 0; i < 50; ++i) field.world.tick();
    const bench::FieldRecording recording(field, kRecordedFrames);
    const uint16_t radar = uint16_t(maskOf(Layer::RADER_ENEMY));
    const bool withoutRadars = state.range(0) == 1;
    bench::FieldReplay replay(recording, [&](uint16_t category) { return !(withoutRadars && category == radar); });
    bench::measureFloor(state, recording, replay);
}
BENCHMARK(BM_FieldFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
