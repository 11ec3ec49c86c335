#pragma once

#include <cstdint>

#include "server/DailyPackages.h"

namespace server {

// The planet stages of "Datas\qark_stars": a push may develop the planet only within them.
struct StarStages {
    int64_t mn_Count = 0;  // 0 when the table could not be read: the planet then never develops

    static StarStages load();
};

// What the server reads of the game's own tables, once at start.
struct GameTables {
    DailyPackages daily;
    StarStages stars;

    static GameTables load() { return {DailyPackages::load(), StarStages::load()}; }
};

}  // namespace server
