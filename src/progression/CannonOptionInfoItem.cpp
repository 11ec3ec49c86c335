/*
 * Looks up the cannon row on first use and again while none is found.
 */
#include "progression/CannonOptionInfoItem.h"

#include "progression/CannonManager.h"

const CannonInfo* CannonOptionInfoItem::getInfo() {
    if (!mp_Info) {
        mp_Info = CannonManager::getInstance().getCannonInfo(mn_CannonIndex, 0);
    }
    return mp_Info;
}
