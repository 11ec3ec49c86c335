// Growth-curve lookups: the player's level from experience walks the cached levels from 0.
#include "data/MakeNumber.h"

#include <benchmark/benchmark.h>

namespace {

MakeNumber playerCurve() {
    MakeNumber curve;
    curve.setValue(299, 150, 1.12f, 55.0f);
    return curve;
}

// A warm curve, amounts spread over every level: the common case in battle (one lookup per kill).
void BM_GetLevel_Warm(benchmark::State& state) {
    const MakeNumber curve = playerCurve();
    const uint64_t amount = curve.getValue(static_cast<int>(state.range(0)) - 1);
    for (auto _ : state) benchmark::DoNotOptimize(curve.getLevel(amount));
}
BENCHMARK(BM_GetLevel_Warm)->Arg(0)->Arg(50)->Arg(150)->Arg(299);

void BM_GetValue_Warm(benchmark::State& state) {
    const MakeNumber curve = playerCurve();
    curve.getValue(299);
    int level = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.getValue(level));
        level = (level + 37) % 300;
    }
}
BENCHMARK(BM_GetValue_Warm);

// The first lookup on a new curve fills the cache.
void BM_GetLevel_Cold(benchmark::State& state) {
    for (auto _ : state) {
        const MakeNumber curve = playerCurve();
        benchmark::DoNotOptimize(curve.getLevel(~uint64_t{0}));
    }
}
BENCHMARK(BM_GetLevel_Cold);

}  // namespace

BENCHMARK_MAIN();
