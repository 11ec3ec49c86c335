#pragma once

#include <cstdint>
#include <string>

#include "shared/DataLoader.h"

// One option ability an option cannon can roll: a row of "Datas/qark_optionability".
class CannonOptionAbilityItem {
public:
    int32_t mn_Index = 0;
    int32_t mn_Type = 0;  // an ABILITYTYPE
    std::string mstr_Explain;  // format with one placeholder {0}
    int32_t mn_AppearLevel = 0;
    int32_t mn_AppearPercent = 0;
    int32_t mn_ValueMin = 0;  // values are drawn from [min, max)
    int32_t mn_ValueMax = 0;
    int32_t mn_AbilityMax = 0;  // cap reached through merges

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0});
        io.column("Type", mn_Type, {0, 20});
        io.column("Explain", mstr_Explain);
        io.column("AppearLevel", mn_AppearLevel, {0});
        io.column("Weight", mn_AppearPercent, {0});
        io.column("ValueMin", mn_ValueMin, {0});
        io.column("ValueMax", mn_ValueMax, {1});
        io.column("AbilityMax", mn_AbilityMax, {1});
    }
};
