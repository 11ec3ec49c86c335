#pragma once

#include <cstdint>
#include <string>

#include "core/SVBool.h"
#include "core/SVInt.h"
#include "core/SVULong.h"
#include "data/DataLoader.h"

enum CANNONTYPE : int32_t {
    CANNONTYPE_MAINCANNON = 0,
    CANNONTYPE_ADDCANNON = 1,
};

class CannonInfo;
class CannonOptionItem;

// One mount point of the base: a row of "Datas/qark_slots" and the player's state of it.
class CannonSlot {
public:
    int32_t mn_Index = 0;
    int32_t mn_Track = 0;
    int32_t mn_SubIndex = 0;
    CANNONTYPE mn_CannonType = CANNONTYPE_MAINCANNON;
    std::string mstr_Name;
    std::string mstr_Explain;
    int32_t mn_CannonGroupIndex = 0;
    SVBool msv_Open;
    SVULong msv_Price;  // gold to open the slot
    SVInt msv_Level;  // level of the main cannon, a row of its kind
    int32_t mn_AddCannonIndex = -1;

    void setOpen(int32_t value) { msv_Open.set(value > 0); }
    void setOpen(bool value) { msv_Open.set(value); }
    bool getOpen() const { return msv_Open.get(); }
    void setPrice(uint64_t gold) { msv_Price.set(gold); }
    uint64_t getPrice() const { return msv_Price.get(); }
    std::string getPriceString() const;
    void setLevel(int32_t n) { msv_Level.set(n); }
    int32_t getLevel() const { return msv_Level.get(); }
    // On a closed slot, opens it at level 0: buying a slot and levelling it are one operation.
    void addLevel(int32_t n);
    bool canLevelUp() const;
    int32_t getAddCannonIndex() const { return mn_AddCannonIndex; }
    void setAddCannonIndex(int32_t n) { mn_AddCannonIndex = n; }
    // The main cannon's row at the slot's level, or the mounted option cannon's cannon data.
    const CannonInfo* getCannonInfo() const;
    CannonOptionItem* getOptionCannonItem() const;

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0});
        io.column("Track", mn_Track, {0, 9});
        io.column("Number", mn_SubIndex, {0, 59});
        io.column("CannonType", mn_CannonType, {0, 1});
        io.column("Name", mstr_Name);
        io.column("Explain", mstr_Explain);
        io.column("CannonKind", mn_CannonGroupIndex, {-1});
        io.column("Open", msv_Open, DataLoader::Flag::Positive);
        io.column("Price", msv_Price, {0});
    }
};
