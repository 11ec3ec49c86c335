/*
 * Rolls an ability's value when its row is set; a null row leaves the value unchanged and gives
 * type -1.
 */
#include "progression/CannonOptionAbility.h"

#include "engine/Random.h"
#include "shared/CannonOptionAbilityItem.h"

void CannonOptionAbility::setItem(const CannonOptionAbilityItem* item) {
    mp_Item = item;
    if (item) setValue(engine::Random::range(item->mn_ValueMin, item->mn_ValueMax));
}

int CannonOptionAbility::getType() const { return mp_Item ? mp_Item->mn_Type : -1; }
