/*
 * Answers for a mount point which cannon it carries and whether it can grow. A main cannon is
 * looked up by group and slot level, an option cannon by its unit index, both through
 * CannonManager at each call.
 */
#include "progression/CannonSlot.h"

#include "progression/CannonManager.h"
#include "util/TavText.h"

std::string CannonSlot::getPriceString() const { return TavText::getIntToString(getPrice()); }

void CannonSlot::addLevel(int32_t n) {
    // The opening call ignores n: addLevel(3) on a closed slot gives level 0.
    if (getOpen()) {
        msv_Level.add(n);
    } else {
        setOpen(true);
        setLevel(0);
    }
}

bool CannonSlot::canLevelUp() const {
    if (mn_CannonType != CANNONTYPE_MAINCANNON || !getOpen()) {
        return false;
    }
    const CannonInfoGroup* group = CannonManager::getInstance().getCannonGroup(mn_CannonGroupIndex);
    // Levels are rows from 0, so with 10 rows level 8 can still rise and level 9 cannot.
    return group && getLevel() + 1 < group->count();
}

const CannonInfo* CannonSlot::getCannonInfo() const {
    if (mn_CannonType == CANNONTYPE_MAINCANNON) {
        return CannonManager::getInstance().getCannonInfo(mn_CannonGroupIndex, getLevel());
    }
    const CannonOptionItem* option = getOptionCannonItem();
    return option ? option->getCannonInfo() : nullptr;
}

CannonOptionItem* CannonSlot::getOptionCannonItem() const {
    if (mn_AddCannonIndex < 0) {
        return nullptr;
    }
    return CannonManager::getInstance().getCannonOptionsUnitIndex(mn_AddCannonIndex);
}
