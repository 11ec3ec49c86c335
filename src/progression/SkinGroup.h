#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "data/DataLoader.h"
#include "progression/SkinItem.h"

enum SKINABILITYTYPE : int32_t {
    SKINABILITYTYPE_DEFENSE_UP = 0,
    SKINABILITYTYPE_MORE_HP = 1,
    SKINABILITYTYPE_MORE_EXP = 2,
    SKINABILITYTYPE_CANNONSPEED_UP = 3,
    SKINABILITYTYPE_MOVESPEED_UP = 4,
    SKINABILITYTYPE_GOLD_UP = 5,
    SKINABILITYTYPE_MAX = 6,
};

// One skin: a row of "Datas/qark_skinlist" with its blocks keyed by track x 100 + number.
class SkinGroup {
public:
    int32_t mn_Index = 0;  // equals the row's position
    int32_t mn_Type = 0;   // picture set
    std::string mstr_Name;
    std::string mstr_Explain;
    SKINABILITYTYPE mn_AbilityType = SKINABILITYTYPE_DEFENSE_UP;
    int32_t mn_AbilityBasic = 0;  // for wearing it
    int32_t mn_Ability = 0;       // extra when every block is owned
    int32_t mn_AbilityOne = 0;    // per owned block
    int32_t mn_Price = 0;         // gems for the whole skin
    int32_t mn_OpenCount = 0;     // owned blocks over all skins at which it shows; 0 = from the start
    std::map<int32_t, SkinItem> mdic_Items;

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0});
        io.column("Pictures", mn_Type, {0});
        io.column("Name", mstr_Name);
        io.column("Explain", mstr_Explain);
        io.column("AbilityType", mn_AbilityType, {0, SKINABILITYTYPE_MAX - 1});
        io.column("AbilityBasic", mn_AbilityBasic, {0});
        io.column("AbilityAll", mn_Ability, {0});
        io.column("AbilityOne", mn_AbilityOne, {0});
        io.column("Price", mn_Price, {1});
        io.column("OpenCount", mn_OpenCount, {0});
    }
};
