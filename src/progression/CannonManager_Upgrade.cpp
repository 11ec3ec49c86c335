/*
 * Carries out the gold purchases of the upgrade screens and the mounting, merging and selling of
 * option cannons. Each operation makes its checks first and changes state only once they pass.
 * Cannons arrive as raw pointers that may already be deleted, so ownership is tested by address
 * before anything is read through them. Merging and selling both end in doRemove, which deletes
 * the cannon.
 */
#include <algorithm>

#include "data/GameData.h"
#include "progression/CannonInfo.h"
#include "progression/CannonManager.h"

namespace {

// Takes the price from the gold when it covers it; the one place where the upgrade screens spend.
bool spendGold(uint64_t price) {
    GameData& data = GameData::getInstance();
    // A balance equal to the price is enough and leaves zero.
    if (data.getGold() < price) return false;
    data.spendGold(price);
    return true;
}

// Whether the cannon is one the player still owns (compared by address, so a sold one is never read).
bool owns(const CannonManager& cannons, const CannonOptionItem* item) {
    return item && std::any_of(cannons.mlst_CannonOptions.begin(), cannons.mlst_CannonOptions.end(),
                               [item](const auto& option) { return option.get() == item; });
}

}  // namespace

UPGRADE_RESULT CannonManager::buyMainCannon(int32_t nSlot) {
    CannonSlot* slot = getCannonSlot(nSlot);
    if (!slot || slot->mn_CannonType != CANNONTYPE_MAINCANNON) return UPGRADE_RESULT_INVALID;
    uint64_t price = slot->getPrice();
    if (slot->getOpen()) {
        const CannonInfo* current = getCannonCurrentInfo(nSlot);
        if (!slot->canLevelUp() || !current) return UPGRADE_RESULT_MAX;
        // An open slot pays the price on the row of its present level, not that of the level it
        // gains; a closed one pays the slot's own price.
        price = current->getPrice();
    }
    if (!spendGold(price)) return UPGRADE_RESULT_NOGOLD;
    slot->addLevel(1);
    return UPGRADE_RESULT_DONE;
}

UPGRADE_RESULT CannonManager::buyRemodeling(int32_t nIndex) {
    CannonRemodelingInfo* line = getRemodelingInfo(nIndex);
    if (!line) return UPGRADE_RESULT_INVALID;
    // Tested before the gold, so a finished line reports MAX even to a player who could not pay.
    if (!line->canLevelUp()) return UPGRADE_RESULT_MAX;
    if (!spendGold(line->getPrice())) return UPGRADE_RESULT_NOGOLD;
    line->addLevel();
    return UPGRADE_RESULT_DONE;
}

CannonSlot* CannonManager::getCannonSlotIndex(int32_t nIndex) {
    // Searches by mn_Index, which need not be the position that getCannonSlot takes.
    for (CannonSlot& slot : mlst_CannonSlots)
        if (slot.mn_Index == nIndex) return &slot;
    return nullptr;
}

UPGRADE_RESULT CannonManager::openOptionSlot(int32_t nIndex) {
    CannonSlot* slot = getCannonSlotIndex(nIndex);
    if (!slot || slot->getOpen()) return UPGRADE_RESULT_INVALID;
    if (!spendGold(slot->getPrice())) return UPGRADE_RESULT_NOGOLD;
    slot->setOpen(true);
    return UPGRADE_RESULT_DONE;
}

bool CannonManager::equipCannonOption(int32_t nIndex, const CannonOptionItem* item) {
    CannonSlot* slot = getCannonSlotIndex(nIndex);
    if (!slot || slot->mn_CannonType != CANNONTYPE_ADDCANNON || !slot->getOpen()) return false;
    // owns must come before the getUnitIndex calls below, since item may point to a cannon already
    // sold.
    if (slot->getOptionCannonItem() || !owns(*this, item)) return false;
    // A cannon sits in one slot at a time: mounting it elsewhere leaves its old slot.
    for (CannonSlot& other : mlst_CannonSlots)
        if (other.getAddCannonIndex() == item->getUnitIndex()) other.setAddCannonIndex(-1);
    slot->setAddCannonIndex(item->getUnitIndex());
    return true;
}

COMPOSE_RESULT CannonManager::composeCannonOption(CannonOptionItem* target, CannonOptionItem* source) {
    if (target == source || !owns(*this, target) || !owns(*this, source)) return COMPOSE_RESULT_INVALID;
    if (target->getLevel() != source->getLevel()) return COMPOSE_RESULT_LEVEL_DIFFERS;
    // addLevel reads the source's values, so it has to run before doRemove deletes the source.
    target->addLevel(*source);
    source->doRemove();
    GameData& data = GameData::getInstance();
    // Two cannons of level 2 make one of level 3: a previous best of 2 is replaced, while a best
    // of 3 gives plain DONE.
    if (target->getLevel() <= data.getComposeMax()) return COMPOSE_RESULT_DONE;
    data.setComposeMax(target->getLevel());
    return COMPOSE_RESULT_DONE_BEST;
}

std::vector<CannonOptionItem*> CannonManager::getAutoSellCandidates(int32_t nLevel, int32_t nGrade, int32_t nStar) {
    std::vector<CannonOptionItem*> out;
    // Stars in the kind table start at 1, so nStar 0 selects one-star cannons and nStar 2 those up
    // to three.
    for (const auto& option : mlst_CannonOptions)
        if (!option->isEquiped() && option->getLevel() <= nLevel && option->getGrade() <= nGrade &&
            option->getStar() <= nStar + 1)
            out.push_back(option.get());
    return out;
}

uint64_t CannonManager::sellCannonOptions(const std::vector<CannonOptionItem*>& items) {
    uint64_t sum = 0;
    for (CannonOptionItem* item : items) {
        if (!owns(*this, item)) continue;  // listed twice: sold already
        // The price is read while the cannon still exists. doSell credits the gold itself, so the
        // returned sum is for information and must not be added again.
        sum += item->getPrice();
        item->doSell();
    }
    return sum;
}

bool CannonManager::hasNewCannonOption() const {
    return std::any_of(mlst_CannonOptions.begin(), mlst_CannonOptions.end(),
                       [](const auto& option) { return option->mbln_New; });
}
