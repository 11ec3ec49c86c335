#pragma once

#include <cstdint>
#include <string>

#include "data/DataLoader.h"

class CannonInfo;

// One option-cannon kind: a row of "Datas/qark_optioncannon".
class CannonOptionInfoItem {
public:
    int32_t mn_Index = 0;
    std::string mstr_Name;
    std::string mstr_Explain;
    int32_t mn_Star = 0;
    int32_t mn_AppearLevel = 0;    // lowest player level at which the kind is drawn
    int32_t mn_AppearPercent = 0;  // draw weight
    int32_t mn_ComposeMin = 0;
    int32_t mn_ComposeMax = 0;
    int32_t mn_AbilityMin = 0;
    int32_t mn_AbilityMax = 0;
    int32_t mn_CannonIndex = 0;  // cannon kind whose level-0 row is this kind's cannon data

    // The level-0 row of kind mn_CannonIndex, looked up once.
    const CannonInfo* getInfo();

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0});
        io.column("Name", mstr_Name);
        io.column("Explain", mstr_Explain);
        io.column("Star", mn_Star, {1, 10});
        io.column("AppearLevel", mn_AppearLevel, {0});
        io.column("Weight", mn_AppearPercent, {0});
        io.column("ComposeMin", mn_ComposeMin, {0});
        io.column("ComposeMax", mn_ComposeMax, {0});
        io.column("AbilityMin", mn_AbilityMin, {0});
        io.column("AbilityMax", mn_AbilityMax, {0});
        io.column("CannonKind", mn_CannonIndex, {0});
    }

private:
    const CannonInfo* mp_Info = nullptr;
};
