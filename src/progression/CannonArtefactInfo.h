#pragma once

#include <cstdint>
#include <string>

#include "core/SVInt.h"
#include "data/DataLoader.h"

enum ARTEFACTTYPE : int32_t {
    ARTEFACTTYPE_ITEM_APPEARTIME = 0,
    ARTEFACTTYPE_ITEM_ABILITYTIME = 1,
    ARTEFACTTYPE_ITEM_PERCENT_UP = 2,
    ARTEFACTTYPE_CANNON_HP_REGEN = 3,
    ARTEFACTTYPE_ITEM_MAGNETIC = 4,
    ARTEFACTTYPE_OPTIONSLOT_ADD = 5,
    ARTEFACTTYPE_CANNON_SELL_PRICE_UP = 6,
    ARTEFACTTYPE_OVERHIT2X_TIME_UP = 7,
    ARTEFACTTYPE_OVERHIT5X_TIME_UP = 8,
    ARTEFACTTYPE_MOVESPEED_UP = 9,
    ARTEFACTTYPE_CANNONSPEED_UP = 10,
    ARTEFACTTYPE_MONSTERMOVE_DOWN = 11,
    ARTEFACTTYPE_OVERHIT_GOLD_UP = 12,
    ARTEFACTTYPE_OVERHIT_ATTACK_UP = 13,
    ARTEFACTTYPE_CANNONOPTION_COMBINE_UP = 14,
    ARTEFACTTYPE_MAX = 15,
};

// One artefact, a permanent bonus with levels: a row of "Datas/qark_artefact" (row i is the
// artefact of type i) and the player's level of it.
class CannonArtefactInfo {
public:
    int32_t mn_Index = 0;
    std::string mstr_Prefab;  // name of its image
    std::string mstr_Name;
    std::string mstr_Explain;  // format with one placeholder {0}
    int32_t mn_ValueDefault = 0;
    int32_t mn_ValueLevel1 = 0;
    int32_t mn_ValueLevel2 = 0;
    int32_t mn_LevelMax = 0;
    int32_t mn_AppearPercent = 0;  // weight in random draws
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

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0, ARTEFACTTYPE_MAX - 1});
        io.column("Prefab", mstr_Prefab);
        io.column("Name", mstr_Name);
        io.column("Explain", mstr_Explain);
        io.column("Value", mn_ValueDefault, {0});
        io.column("ValueStep1", mn_ValueLevel1, {0});
        io.column("ValueStep2", mn_ValueLevel2, {0});
        io.column("LevelMax", mn_LevelMax, {1, 1000});
        io.column("Weight", mn_AppearPercent, {0});
    }
};
