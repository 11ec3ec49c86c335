/*
 * Builds an item's image name and its localised message from its table row.
 */
#include "battle/ItemInfo.h"

#include <algorithm>

#include "shared/UIFormat.h"
#include "util/TavLocal.h"

std::string ItemInfo::getItemImageName() const { return "img_Item_" + std::to_string(mn_Prefab); }

std::string ItemInfo::getItemExplain(int64_t nValue1, int64_t nValue2) const {
    // With a row value 2 of 20, the arguments (500, -1) show 500 and 20. Other negative numbers
    // show as 0.
    if (nValue1 == -1) nValue1 = getItemValue1();
    if (nValue2 == -1) nValue2 = getItemValue2();
    // Amounts are shown unsigned: nothing here is owed back.
    const std::string v1 = std::to_string(uint64_t(std::max<int64_t>(nValue1, 0)));
    const std::string v2 = std::to_string(uint64_t(std::max<int64_t>(nValue2, 0)));
    return fillFormat(TavLocal::get(mstr_Explain), {v1, v2});
}
