#pragma once

#include <cstdint>
#include <string>

#include "core/SVInt.h"
#include "shared/CannonRows.h"

// One artefact, a permanent bonus with levels: a row of "Datas/qark_artefact" (row i is the
// artefact of type i) and the player's level of it.
class CannonArtefactInfo : public CannonArtefactRow {
public:
    SVInt msv_Level;

    int32_t getValue(int32_t nLevel) const { return mn_ValueDefault + nLevel * (mn_ValueLevel1 + mn_ValueLevel2); }
    int32_t getValue() const { return getValue(msv_Level.get()); }
    void setLevel(int32_t n) { msv_Level.set(n); }
    int32_t getLevel() const { return msv_Level.get(); }
    void addLevel() { msv_Level.add(1); }
    // Unlike remodelling, an artefact reaches mn_LevelMax itself.
    bool canLevelUp(int32_t nCount) const { return msv_Level.get() + nCount <= mn_LevelMax; }
    // The localised explanation filled with the value at the current level.
    std::string getExplain() const;
};
