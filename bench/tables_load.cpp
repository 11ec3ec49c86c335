// Loading every game table from the built files, as the game does at start.
#include <benchmark/benchmark.h>

#include "battle/EnemyInfo.h"
#include "battle/ItemInfo.h"
#include "battle/Item_LevelUpReward.h"
#include "shared/DataLoader.h"
#include "progression/CannonManager.h"
#include "progression/SkinGroup.h"
#include "progression/SkinItem.h"
#include "shared/StarItem.h"
#include "shared/ShopItemRow.h"

namespace {

// Reads one table into a vector made fresh for this call, so no rows carry over between iterations
// and freeing them is part of the measured time. The row count gives the caller a result to keep.
template <class Record>
size_t load(const char* path) {
    std::vector<Record> rows;
    DataLoader::readTable(path, rows);
    return rows.size();
}

void BM_LoadEveryTable(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state) {
        CannonManager::getInstance().load();
        // Assigns where the later lines add, so each iteration starts the total again. This term
        // counts cannon groups, not rows.
        rows = CannonManager::getInstance().mdic_CannonGroups.size();
        rows += load<EnemyInfo>("Datas/qark_enemy");
        rows += load<ItemInfo>("Datas/qark_items");
        rows += load<Item_LevelUpReward>("Datas/qark_levelupitem");
        rows += load<SkinGroup>("Datas/qark_skinlist");
        rows += load<SkinItem>("Datas/qark_skindata");
        rows += load<StarItem>("Datas/qark_stars");
        rows += load<ShopItemRow>("Datas\\qark_shop");
        benchmark::DoNotOptimize(rows);
    }
    // Tests the last iteration's total, outside the timed loop: 19 is reported as an error, 20
    // passes.
    if (rows < 20) {
        state.SkipWithError("tables missing: build the tables first");
    }
}
BENCHMARK(BM_LoadEveryTable)->Unit(benchmark::kMicrosecond);

void BM_LoadCannonTable(benchmark::State& state) {
    for (auto _ : state) {
        // Parses the cannon rows directly, without going through CannonManager.
        benchmark::DoNotOptimize(load<CannonInfo>("Datas/qark_cannon"));
    }
}
BENCHMARK(BM_LoadCannonTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
