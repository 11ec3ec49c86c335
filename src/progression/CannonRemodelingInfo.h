#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/SVInt.h"
#include "data/DataLoader.h"

class MakeNumber;

enum REMODELINGTYPE : int32_t {
    REMODELINGTYPE_MORE_GOLD_FIX = 0,
    REMODELINGTYPE_DEFENSE_UP = 1,
    REMODELINGTYPE_MORE_CRITICAL = 2,
    REMODELINGTYPE_MORE_CRITICALATTACK = 3,
    REMODELINGTYPE_ITEM_GOLDCOIN_UP = 4,
    REMODELINGTYPE_ITEM_POWER_UP = 5,
    REMODELINGTYPE_ITEM_CANNON_LEVELUP = 6,
    REMODELINGTYPE_ITEM_MORE_GOLD = 7,
    REMODELINGTYPE_ITEM_DEATH = 8,
    REMODELINGTYPE_ITEM_BOMBPOWER = 9,
    REMODELINGTYPE_ITEM_ELECTROPOWER = 10,
    REMODELINGTYPE_MAX = 11,
};

// One remodelling line, a permanent stat upgrade bought with gold: a row of
// "Datas/qark_remodeling" (row i is the line of type i) and the player's level on it.
class CannonRemodelingInfo {
public:
    int32_t mn_Index = 0;
    bool mbln_Enable = false;
    std::string mstr_Prefab;
    std::string mstr_Name;
    std::string mstr_Explain;  // format with one placeholder {0}
    int32_t mn_ValueDefault = 0;
    int32_t mn_ValueLevel1 = 0;  // growth factor in hundredths
    int32_t mn_ValueLevel2 = 0;  // step weight in hundredths
    uint64_t mn_PriceDefault = 0;
    int32_t mn_PriceLevel1 = 0;
    int32_t mn_PriceLevel2 = 0;
    int32_t mn_LevelMax = 0;
    SVInt msv_Level;
    // Built on first use; shared so that the table tool can hold rows without the curve code.
    std::shared_ptr<MakeNumber> mp_ValueNumber;
    std::shared_ptr<MakeNumber> mp_PriceNumber;

    int32_t getValue(int32_t nLevel);
    uint64_t getPrice(int32_t nLevel);
    uint64_t getPrice() { return getPrice(msv_Level.get()); }
    std::string getPriceString();
    void setLevel(int32_t n) { msv_Level.set(n); }
    int32_t getLevel() const { return msv_Level.get(); }
    void addLevel() { msv_Level.add(1); }
    // The highest level reached is mn_LevelMax - 1.
    bool canLevelUp() const { return msv_Level.get() + 1 < mn_LevelMax; }
    // The localised explanation filled with the value at the current level.
    std::string getExplain();

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0, REMODELINGTYPE_MAX - 1});
        io.column("Prefab", mstr_Prefab);
        io.column("Name", mstr_Name);
        io.column("Explain", mstr_Explain);
        io.column("Value", mn_ValueDefault, {0});
        io.column("ValueFactor", mn_ValueLevel1, {100, 1000});
        io.column("ValueStep", mn_ValueLevel2, {0});
        io.column("LevelMax", mn_LevelMax, {1, 1000});
        io.column("Price", mn_PriceDefault, {1});
        io.column("PriceFactor", mn_PriceLevel1, {100, 1000});
        io.column("PriceStep", mn_PriceLevel2, {0});
        io.column("Enable", mbln_Enable, DataLoader::Flag::One);
    }
};
