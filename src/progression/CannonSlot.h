#pragma once

#include <cstdint>
#include <string>

#include "core/SVInt.h"
#include "shared/CannonRows.h"

class CannonInfo;
class CannonOptionItem;

// One mount point of the base: a row of "Datas/qark_slots" and the player's state of it.
class CannonSlot : public CannonSlotRow {
public:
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
};
