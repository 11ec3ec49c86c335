#pragma once

#include <cstdint>

#include "core/SVInt.h"

class CannonInfo;
class CannonOptionInfoItem;

// One option cannon the player owns: an instance of an option-cannon kind with its own level.
class CannonOptionItem {
public:
    SVInt msv_Level;
    CannonOptionInfoItem* mp_Info = nullptr;
    int32_t mn_UnitIndex = 0;

    int32_t getLevel() const { return msv_Level.get(); }
    void setLevel(int32_t n) { msv_Level.set(n); }
    int32_t getUnitIndex() const { return mn_UnitIndex; }
    void setUnitIndex(int32_t n) { mn_UnitIndex = n; }
    void setInfo(CannonOptionInfoItem* pInfo) { mp_Info = pInfo; }
    // The kind's cannon data, or null without a kind.
    const CannonInfo* getCannonInfo() const;
};
