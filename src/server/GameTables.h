#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "server/DailyPackages.h"
#include "shared/CannonOptionAbilityItem.h"
#include "shared/CannonRows.h"

namespace server {

// The planet stages of "Datas\qark_stars": a push may develop the planet only within them.
struct StarStages {
    int64_t mn_Count = 0;  // 0 when the table could not be read: the planet then never develops

    static StarStages load();
};

// The cannon rows the server's own bases are built from, read on first use as the game reads them.
struct CannonTables {
    std::map<int32_t, int32_t> mdic_KindLevels;  // levels of each cannon kind
    std::vector<CannonSlotRow> mlst_CannonSlots;
    std::vector<CannonRemodelingRow> mlst_CannonRemodelings;
    std::vector<CannonArtefactRow> mlst_CannonArtefacts;
    std::vector<CannonOptionInfoRow> mlst_CannonOptionInfos;
    std::vector<CannonOptionAbilityItem> mlst_CannonOptionAbilities;

    static const CannonTables& get();
    // The levels of kind n, 0 for a kind the table does not have.
    int32_t levels(int32_t n) const;
};

// What the server reads of the game's own tables, once at start.
struct GameTables {
    DailyPackages daily;
    StarStages stars;

    static GameTables load() { return {DailyPackages::load(), StarStages::load()}; }
};

}  // namespace server
