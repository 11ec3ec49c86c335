/*
 * Loads the base's upgrade tables and turns the player's levels into save strings and back. The
 * constructor runs load, which fills the lists and then takes the save strings of that fresh state
 * as the defaults for an empty save. The setters parse through readVersion1 and change nothing
 * unless the whole string can be read; then they hold the values to what the tables allow. The
 * lookups hand out pointers into the manager's own lists, null when nothing matches, and a reset
 * or load makes them dangle.
 */
#include "progression/CannonManager.h"

#include <algorithm>
#include <optional>

#include "shared/DataLoader.h"
#include "shared/TavSave.h"
#include "shared/Log.h"

namespace {

// Reads a version-1 save string "1|count|entries..." of `width` integers per entry. "null" and ""
// stand for `fallback`. Nullopt for another version or a broken string: the caller then keeps its
// state as it was, rather than applying half a string.
std::optional<std::vector<int32_t>> readVersion1(std::string_view value, const std::string& fallback, int width,
                                                 const char* key) {
    TavSave reader = TavSave::makeInstance();
    reader.setData(value.empty() || value == "null" ? std::string_view(fallback) : value);
    const std::optional<int> version = reader.getInt();
    const std::optional<int> count = reader.getInt();
    // A missing version also fails here, since an empty optional compares unequal to 1.
    if (version != 1 || !count || *count < 0) {
        engine::logWarn(engine::format("{} of another version or broken; kept as it was", key));
        return std::nullopt;
    }
    std::vector<int32_t> values;
    // With width 3 and a count of 2, six integers must follow; anything after them is ignored.
    for (int i = 0; i < *count * width; ++i) {
        const std::optional<int> v = reader.getInt();
        if (!v) {
            engine::logWarn(engine::format("{} broken after {} values; kept as it was", key, i));
            return std::nullopt;
        }
        values.push_back(*v);
    }
    return values;
}

}  // namespace

CannonManager& CannonManager::getInstance() {
    static CannonManager instance;
    return instance;
}

// Runs while getInstance is still initialising its static, so nothing that load reaches may call
// getInstance: re-entering that initialisation is undefined behaviour.
CannonManager::CannonManager() { load(); }

void CannonManager::reset() {
    mdic_CannonGroups.clear();
    mlst_CannonSlots.clear();
    mlst_CannonRemodelings.clear();
    mlst_CannonArtefacts.clear();
    mlst_CannonOptionInfos.clear();
    mlst_CannonOptionAbilities.clear();
    // Option cannons point into the two option tables cleared above, so they have to go together
    // with them. Load does not bring them back; setMakeString_Option does.
    mlst_CannonOptions.clear();
}

void CannonManager::load() {
    reset();
    loadCannons();
    DataLoader::readTable("Datas/qark_slots", mlst_CannonSlots);
    DataLoader::readTable("Datas/qark_remodeling", mlst_CannonRemodelings);
    DataLoader::readTable("Datas/qark_optioncannon", mlst_CannonOptionInfos);
    DataLoader::readTable("Datas/qark_optionability", mlst_CannonOptionAbilities);
    DataLoader::readTable("Datas/qark_artefact", mlst_CannonArtefacts);
    // The defaults must be taken after the tables are read and before a save is applied, or an
    // empty save would restore the wrong state.
    mstr_DefaultCannon = getMakeString_Cannon();
    mstr_DefaultRemodeling = getMakeString_Remodeling();
    mstr_DefaultArtefact = getMakeString_Artefact();
}

void CannonManager::loadCannons() {
    std::vector<CannonInfo> rows;
    DataLoader::readTable("Datas/qark_cannon", rows);
    splitCannonKinds(rows, [this](int32_t kind, CannonInfo& row) {
        // The first row of a kind creates its group. Rows are appended as they come, so their
        // order within a kind decides which level they are.
        CannonInfoGroup& group = mdic_CannonGroups[kind];
        group.mn_Group = kind;
        group.add(std::move(row));
    });
}

CannonInfoGroup* CannonManager::getCannonGroup(int32_t n) {
    const auto found = mdic_CannonGroups.find(n);
    return found == mdic_CannonGroups.end() ? nullptr : &found->second;
}

CannonInfo* CannonManager::getCannonInfo(int32_t nGroup, int32_t nLevel) {
    CannonInfoGroup* group = getCannonGroup(nGroup);
    return group ? group->get(nLevel) : nullptr;
}

CannonInfo* CannonManager::getCannonCurrentInfo(int32_t n) {
    const CannonSlot* slot = getCannonSlot(n);
    // The same n picks the slot and the kind: slot 2 at level 5 gives row 5 of kind 2. Null when
    // either does not exist.
    return slot ? getCannonInfo(n, slot->getLevel()) : nullptr;
}

CannonSlot* CannonManager::getCannonSlot(int32_t i) {
    return i >= 0 && i < countCannonSlot() ? &mlst_CannonSlots[static_cast<size_t>(i)] : nullptr;
}

CannonRemodelingInfo* CannonManager::getRemodelingInfo(int32_t i) {
    return i >= 0 && i < countRemodeling() ? &mlst_CannonRemodelings[static_cast<size_t>(i)] : nullptr;
}

CannonArtefactInfo* CannonManager::getArtefact(int32_t i) {
    return i >= 0 && i < countArtefact() ? &mlst_CannonArtefacts[static_cast<size_t>(i)] : nullptr;
}

// Levels count from 0, hence the + 1: main cannons at levels 3 and 0 and a mounted option cannon
// at level 1 give 4 + 1 + 2 = 7.
int32_t CannonManager::getMakeLevel() {
    int32_t level = 0;
    for (const CannonSlot& slot : mlst_CannonSlots) {
        if (slot.mn_CannonType == CANNONTYPE_MAINCANNON) {
            level += slot.getLevel() + 1;
        } else if (const CannonOptionItem* option = slot.getOptionCannonItem()) {
            level += option->getLevel() + 1;
        }
    }
    return level;
}

// Three numbers per slot: open flag, level, and unit index of the mounted option cannon. An open
// slot at level 4 with nothing mounted gives 1, 4, -1. The order must match setMakeString_Cannon.
std::string CannonManager::getMakeString_Cannon() const {
    TavSave writer = TavSave::makeInstance();
    writer.add(1);
    writer.add(static_cast<int>(mlst_CannonSlots.size()));
    for (const CannonSlot& slot : mlst_CannonSlots) {
        writer.add(slot.getOpen() ? 1 : 0);
        writer.add(slot.getLevel());
        writer.add(slot.getAddCannonIndex());
    }
    return writer.getData();
}

void CannonManager::setMakeString_Cannon(std::string_view value) {
    const auto values = readVersion1(value, mstr_DefaultCannon, 3, "CANNON_DATA");
    if (!values) {
        return;
    }
    // Entries past the table's slots are dropped; levels are held to the rows their kind has.
    const size_t entries = std::min(values->size() / 3, mlst_CannonSlots.size());
    // Slots beyond the saved entries keep the state they have.
    for (size_t i = 0; i < entries; ++i) {
        CannonSlot& slot = mlst_CannonSlots[i];
        int32_t level = std::max((*values)[i * 3 + 1], 0);
        if (slot.mn_CannonType == CANNONTYPE_MAINCANNON) {
            const CannonInfoGroup* group = getCannonGroup(slot.mn_CannonGroupIndex);
            // A kind with 5 rows allows levels 0 to 4, so a saved 9 becomes 4. An unknown or empty
            // kind gives 0.
            level = std::min(level, group ? std::max(group->count() - 1, 0) : 0);
        }
        slot.setOpen((*values)[i * 3] == 1);
        slot.setLevel(level);
        // -1 means nothing is mounted, and lower numbers are brought up to it. Whether a cannon
        // with this unit index is held is not checked here; getMakeString clears the index when
        // there is none.
        slot.setAddCannonIndex(std::max((*values)[i * 3 + 2], -1));
    }
}

std::string CannonManager::getMakeString_Remodeling() const {
    TavSave writer = TavSave::makeInstance();
    writer.add(1);
    writer.add(static_cast<int>(mlst_CannonRemodelings.size()));
    for (const CannonRemodelingInfo& line : mlst_CannonRemodelings) {
        writer.add(line.getLevel());
    }
    return writer.getData();
}

void CannonManager::setMakeString_Remodeling(std::string_view value) {
    const auto levels = readVersion1(value, mstr_DefaultRemodeling, 1, "REMODELING_DATA");
    if (!levels) {
        return;
    }
    const size_t entries = std::min(levels->size(), mlst_CannonRemodelings.size());
    for (size_t i = 0; i < entries; ++i) {
        CannonRemodelingInfo& line = mlst_CannonRemodelings[i];
        // The last remodelling level is one below mn_LevelMax: with a maximum of 10, a saved 12
        // becomes 9. The inner max keeps the upper bound from falling below 0, which std::clamp
        // requires.
        line.setLevel(std::clamp((*levels)[i], 0, std::max(line.mn_LevelMax - 1, 0)));
    }
}

std::string CannonManager::getMakeString_Artefact() const {
    TavSave writer = TavSave::makeInstance();
    writer.add(1);
    writer.add(static_cast<int>(mlst_CannonArtefacts.size()));
    for (const CannonArtefactInfo& artefact : mlst_CannonArtefacts) {
        writer.add(artefact.getLevel());
    }
    return writer.getData();
}

void CannonManager::setMakeString_Artefact(std::string_view value) {
    const auto levels = readVersion1(value, mstr_DefaultArtefact, 1, "ARTEFACT_DATA");
    if (!levels) {
        return;
    }
    const size_t entries = std::min(levels->size(), mlst_CannonArtefacts.size());
    for (size_t i = 0; i < entries; ++i) {
        CannonArtefactInfo& artefact = mlst_CannonArtefacts[i];
        // Here mn_LevelMax itself can be reached, matching canLevelUp: with a maximum of 10, a
        // saved 12 becomes 10.
        artefact.setLevel(std::clamp((*levels)[i], 0, std::max(artefact.mn_LevelMax, 0)));
    }
}

// nSeq is a position in the list and shifts when an earlier cannon is destroyed. Use the unit
// index to refer to a cannon over time.
CannonOptionItem* CannonManager::getCannonOptions(int32_t nSeq) {
    return nSeq >= 0 && nSeq < countCannonOptions() ? mlst_CannonOptions[static_cast<size_t>(nSeq)].get() : nullptr;
}

CannonOptionItem* CannonManager::getCannonOptionsUnitIndex(int32_t nIndex) {
    for (const auto& option : mlst_CannonOptions) {
        if (option->getUnitIndex() == nIndex) {
            return option.get();
        }
    }
    return nullptr;
}

CannonOptionInfoItem* CannonManager::getCannonOptionInfoIndex(int32_t nIndex) {
    for (CannonOptionInfoItem& info : mlst_CannonOptionInfos) {
        if (info.mn_CannonIndex == nIndex) {
            return &info;
        }
    }
    return nullptr;
}

// Searches by the row's own mn_Index, the number that saves store, so reordering the table does
// not change what a saved ability means.
CannonOptionAbilityItem* CannonManager::getCannonOptionAbilityItem(int32_t nIndex) {
    for (CannonOptionAbilityItem& item : mlst_CannonOptionAbilities) {
        if (item.mn_Index == nIndex) {
            return &item;
        }
    }
    return nullptr;
}
