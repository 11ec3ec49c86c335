/*
 * Ranks option cannons by damage per second and trades them through the upgrade screen's own
 * commands. Nothing is cached: due() and sell() ask the same two questions of CannonManager, and
 * sell() asks them again after each sale, so its loops follow the inventory as it shrinks. Swaps
 * come first, then sales that make room.
 */
#include "ui/BalanceBotOptions.h"

#include "data/GameData.h"
#include "progression/CannonManager.h"
#include "progression/CannonOptionItem.h"
#include "ui/CannonOptionItem_Select.h"
#include "ui/UI_Upgrade.h"

namespace {

// Equal strength falls back on hit points: 100 x 2 and 50 x 4 both give 200. A full tie is false
// both ways, so an equal cannon never displaces a mounted one.
bool weaker(const CannonOptionItem* a, const CannonOptionItem* b) {
    const double x = BalanceBotOptions::strength(*a), y = BalanceBotOptions::strength(*b);
    return x != y ? x < y : a->getHP() < b->getHP();
}

// The weakest of the mounted or of the unmounted cannons, or the strongest unmounted one; null for none.
CannonOptionItem* pick(bool mounted, bool strongest) {
    CannonManager& cannons = CannonManager::getInstance();
    CannonOptionItem* found = nullptr;
    for (int k = 0; k < cannons.countCannonOptions(); ++k)
        if (CannonOptionItem* item = cannons.getCannonOptions(k); item->isEquiped() == mounted)
            if (!found || (strongest ? weaker(found, item) : weaker(item, found))) found = item;
    return found;
}

bool freeSlot() {
    for (const CannonSlot& slot : CannonManager::getInstance().mlst_CannonSlots)
        if (slot.mn_CannonType == CANNONTYPE_ADDCANNON && slot.getOpen() && !slot.getOptionCannonItem())
            return true;
    return false;
}

// The unmounted cannon that would take the weakest mounted one's slot; null when none is stronger or a slot
// is free.
CannonOptionItem* displacing() {
    if (freeSlot()) return nullptr;
    CannonOptionItem* best = pick(false, true);
    CannonOptionItem* worst = pick(true, false);
    return best && worst && weaker(worst, best) ? best : nullptr;
}

// An unmounted cannon is required too: with all of them mounted there is nothing to sell, and
// sellOne would be handed null.
bool full() {
    return CannonManager::getInstance().countCannonOptions() >=
               GameData::getInstance().getOptionCannonMax() &&
           pick(false, false);
}

}  // namespace

namespace BalanceBotOptions {

double strength(const CannonOptionItem& item) {
    return double(item.getAttack()) * item.getAttackSpeed();
}

bool due() {
    return displacing() || full();
}

int sell(UI_Upgrade& upgrade, CannonOptionItem_Select& select) {
    int sold = 0;
    // Success is read from the inventory count, so a sale the screen refuses returns false and is
    // not counted.
    auto sellOne = [&](CannonOptionItem* item) {
        const int before = CannonManager::getInstance().countCannonOptions();
        upgrade.cmd_OptionItemSelectByObject(item);
        select.cmd_Sell();
        return CannonManager::getInstance().countCannonOptions() < before && ++sold;
    };
    for (CannonOptionItem* better = displacing(); better; better = displacing()) {
        CannonOptionItem* worst = pick(true, false);
        // The slot is found through the cannon it holds, so this search has to run before the
        // unequip.
        int slot = -1;
        for (const CannonSlot& s : CannonManager::getInstance().mlst_CannonSlots)
            if (s.getOptionCannonItem() == worst) slot = s.mn_Index;
        upgrade.cmd_OptionItemSelectByObject(worst);
        select.cmd_UnEquip();
        upgrade.cmd_OptionItemSelectByObject(better);
        select.cmd_Equip();
        upgrade.cmd_OptionSlot_Select(slot);
        if (!better->isEquiped() || !sellOne(worst)) break;  // refused: left for a later look
    }
    // A refused sale leaves full() true, so without the break this would never end.
    while (full())
        if (!sellOne(pick(false, false))) break;
    return sold;
}

}  // namespace BalanceBotOptions
