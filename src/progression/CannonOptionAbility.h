#pragma once

#include "core/SVInt.h"

class CannonOptionAbilityItem;

// One ability of an option cannon: its row and the value rolled for it.
class CannonOptionAbility {
public:
    SVInt msv_Value = 0;
    const CannonOptionAbilityItem* mp_Item = nullptr;

    // Sets the row and draws the value from [mn_ValueMin, mn_ValueMax).
    void setItem(const CannonOptionAbilityItem* item);
    void setValue(int nValue) { msv_Value.set(nValue); }
    int getValue() const { return msv_Value.get(); }
    int getType() const;
};
