#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "progression/CannonArtefactInfo.h"
#include "progression/CannonInfoGroup.h"
#include "shared/CannonOptionAbilityItem.h"
#include "progression/CannonOptionInfoItem.h"
#include "progression/CannonOptionItem.h"
#include "progression/CannonRemodelingInfo.h"
#include "progression/CannonSlot.h"

// What a purchase through CannonManager's operations came to.
enum UPGRADE_RESULT : int32_t {
    UPGRADE_RESULT_DONE = 0,
    UPGRADE_RESULT_MAX = 1,      // already at its last level
    UPGRADE_RESULT_NOGOLD = 2,   // the gold does not cover the price
    UPGRADE_RESULT_INVALID = 3,  // nothing to buy there (no such entry, or already bought)
    UPGRADE_RESULT_NOCASH = 4,   // the gems (or the free draw tickets) do not cover it
};

// What a merge of two option cannons came to.
enum COMPOSE_RESULT : int32_t {
    COMPOSE_RESULT_DONE = 0,
    COMPOSE_RESULT_DONE_BEST = 1,        // and the merged level is the player's best so far
    COMPOSE_RESULT_LEVEL_DIFFERS = 2,
    COMPOSE_RESULT_INVALID = 3,          // a missing cannon, or a cannon merged into itself
};

// Owner of everything the player upgrades on the base: the cannon catalogue, the slots, the
// remodelling lines, the artefacts and the option-cannon catalogues, with the player's levels
// and their save strings. Loaded on first use; lives as long as the process.
class CannonManager {
public:
    static CannonManager& getInstance();

    CannonManager();
    void reset();
    void load();

    CannonInfoGroup* getCannonGroup(int32_t n);
    // Null for a kind or level that does not exist.
    CannonInfo* getCannonInfo(int32_t nGroup, int32_t nLevel);
    // The row of kind n at the level of slot n (main-cannon slots carry their position as kind).
    CannonInfo* getCannonCurrentInfo(int32_t n);

    CannonSlot* getCannonSlot(int32_t i);
    int32_t countCannonSlot() const { return static_cast<int32_t>(mlst_CannonSlots.size()); }
    CannonRemodelingInfo* getRemodelingInfo(int32_t i);
    int32_t countRemodeling() const { return static_cast<int32_t>(mlst_CannonRemodelings.size()); }
    CannonArtefactInfo* getArtefact(int32_t i);
    int32_t countArtefact() const { return static_cast<int32_t>(mlst_CannonArtefacts.size()); }

    // The base's build level: (level + 1) of every main-cannon slot, open or not, and of the
    // option cannon in every option-cannon slot that holds one.
    int32_t getMakeLevel();

    std::string getMakeString_Cannon() const;
    void setMakeString_Cannon(std::string_view value);
    std::string getMakeString_Remodeling() const;
    void setMakeString_Remodeling(std::string_view value);
    std::string getMakeString_Artefact() const;
    void setMakeString_Artefact(std::string_view value);

    // The layout string of the player's base ("SETINFO"); forgets a mounted option cannon that is
    // gone. (CannonManager_Option.cpp)
    std::string getMakeString();

    // Purchases and option-cannon changes of the upgrade screens (CannonManager_Upgrade.cpp). Each reads
    // the price and checks the gold at the moment of spending, so a repeated press or a price that moved
    // while a question was open never spends below zero or buys twice.
    // Main-cannon slot at position nSlot: opens a closed slot, else raises its level.
    UPGRADE_RESULT buyMainCannon(int32_t nSlot);
    UPGRADE_RESULT buyRemodeling(int32_t nIndex);
    // The option slot whose mn_Index is nIndex; INVALID when it is open already.
    UPGRADE_RESULT openOptionSlot(int32_t nIndex);
    CannonSlot* getCannonSlotIndex(int32_t nIndex);
    // Mounts the cannon in the open, empty option slot mn_Index nIndex; false (nothing changed) otherwise.
    bool equipCannonOption(int32_t nIndex, const CannonOptionItem* item);
    // Merges source into target (both owned, same level) and removes the source.
    COMPOSE_RESULT composeCannonOption(CannonOptionItem* target, CannonOptionItem* source);
    // The unmounted cannons of level at most nLevel (from 0), grade at most nGrade and stars at most
    // nStar + 1, in list order.
    std::vector<CannonOptionItem*> getAutoSellCandidates(int32_t nLevel, int32_t nGrade, int32_t nStar);
    // Sells them all; the gold they brought.
    uint64_t sellCannonOptions(const std::vector<CannonOptionItem*>& items);
    // Whether any owned option cannon still carries its new-mark.
    bool hasNewCannonOption() const;

    // Artefact draws and buys, paid in gems or free draw tickets (CannonManager_Artefact.cpp). Like the
    // purchases above they check what pays at the moment of spending and change nothing when refused.
    // Whether nCheckCount more levels can still be drawn over all artefacts.
    bool canMakeArtefactCount(int32_t nCheckCount) const;
    // An artefact below its maximum level, drawn by the artefacts' weights; null when all are at it.
    CannonArtefactInfo* getArtefactRandom();
    int32_t getTotalArtefact() const;
    // Artefact nIndex one level up for nPrice gems.
    UPGRADE_RESULT buyArtefact(int32_t nIndex, uint64_t nPrice);
    // nCount random levels for nPrice gems, or, with nPrice 0, for one free draw ticket. Each level is drawn
    // among the artefacts still below their maximum at that moment; `drawn` gets them in drawing order.
    UPGRADE_RESULT drawArtefacts(int32_t nCount, uint64_t nPrice, std::vector<CannonArtefactInfo*>& drawn);

    // Option cannons (CannonManager_Option.cpp).
    static constexpr int32_t kMaxStoredOptions = 1000;  // more than any capacity artefacts give
    CannonOptionItem* makeCannonOption(int32_t nLevel);
    void destroyCannonOption(const CannonOptionItem* item);
    CannonOptionInfoItem* getCannonOptionInfoRandom(int32_t nLevel);
    CannonOptionAbilityItem* getCannonOptionAbilityItemRandom(int32_t nLevel);
    // "OPTION_DATA": version 4 written; versions 1 to 4 read. Entries whose kind is gone are dropped,
    // values out of range are held to it, and a repeated unit index is given a fresh one.
    std::string getMakeString_Option() const;
    void setMakeString_Option(std::string_view value);
    // The smallest unit index above every option cannon held (0 for none).
    int32_t getNextFreeUnitIndex() const;

    CannonOptionItem* getCannonOptions(int32_t nSeq);
    int32_t countCannonOptions() const { return static_cast<int32_t>(mlst_CannonOptions.size()); }
    CannonOptionItem* getCannonOptionsUnitIndex(int32_t nIndex);
    CannonOptionInfoItem* getCannonOptionInfoIndex(int32_t nIndex);
    CannonOptionAbilityItem* getCannonOptionAbilityItem(int32_t nIndex);

    std::map<int32_t, CannonInfoGroup> mdic_CannonGroups;
    std::vector<CannonSlot> mlst_CannonSlots;
    std::vector<CannonRemodelingInfo> mlst_CannonRemodelings;
    std::vector<CannonArtefactInfo> mlst_CannonArtefacts;
    std::vector<CannonOptionInfoItem> mlst_CannonOptionInfos;
    std::vector<CannonOptionAbilityItem> mlst_CannonOptionAbilities;
    std::vector<std::unique_ptr<CannonOptionItem>> mlst_CannonOptions;
    std::string mstr_DefaultCannon;
    std::string mstr_DefaultRemodeling;
    std::string mstr_DefaultArtefact;

private:
    void loadCannons();
};
