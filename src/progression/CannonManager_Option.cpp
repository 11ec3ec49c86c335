/*
 * Creates, removes, saves and restores the player's option cannons, and builds the layout string
 * of the base. A new cannon gets its kind from a weighted draw and a unit index above those
 * already held. Slots refer to cannons by that index, so both creating and loading keep it unique.
 * The saved text is a version, a count and then the entries from CannonOptionItem::writeSave,
 * which setMakeString_Option must read back in the same order.
 */
#include <algorithm>
#include <set>

#include "battle/TavMath.h"
#include "shared/UnitLayout.h"
#include "data/GameData.h"
#include "shared/TavSave.h"
#include "shared/Log.h"
#include "progression/CannonInfo.h"
#include "progression/CannonManager.h"
#include "progression/SkinManager.h"

namespace {

// Both the number written and the highest one accepted. A new saved field needs a higher number
// here and a read that depends on the version, so that older saves still parse.
constexpr int kOptionDataVersion = 4;

// A weighted draw over the rows open at the player's level, in table order; null when none is.
template <class Row>
Row* drawByLevel(std::vector<Row>& rows, int32_t nLevel) {
    // The two lists grow in step, so the picked position in the weights is also the position of
    // the row. With appear levels 1, 5 and 9 at level 5, two rows take part and a pick of 1 means
    // the second.
    std::vector<Row*> candidates;
    std::vector<int> weights;
    for (Row& row : rows)
        if (row.mn_AppearLevel <= nLevel) {
            candidates.push_back(&row);
            weights.push_back(row.mn_AppearPercent);
        }
    const int pick = TavMath::getRandomValue(weights);
    return pick >= 0 ? candidates[size_t(pick)] : nullptr;
}

}  // namespace

std::string CannonManager::getMakeString() {
    UnitLayout layout;
    layout.mn_Version = UnitLayout::kVersion;
    layout.m_Skin = SkinManager::getInstance().getMakeSkin();
    for (CannonSlot& slot : mlst_CannonSlots) {
        UnitLayoutSlot entry;
        entry.mn_SlotIndex = slot.mn_Index;
        entry.mbln_Open = slot.getOpen();
        entry.mn_CannonType = slot.mn_CannonType;
        if (slot.mn_CannonType == CANNONTYPE_MAINCANNON) {
            entry.mn_Level = slot.getLevel();
        } else if (const CannonOptionItem* option = slot.getOptionCannonItem()) {
            entry.m_Option = option->getLayoutOption();
        } else {
            // Clearing the index keeps a cannon that later receives the same number from counting
            // as mounted here. This is why the method is not const.
            slot.setAddCannonIndex(-1);
        }
        layout.mlst_Slots.push_back(std::move(entry));
    }
    std::vector<int32_t> remodeling, artefacts;
    for (const CannonRemodelingInfo& line : mlst_CannonRemodelings) remodeling.push_back(line.getLevel());
    for (const CannonArtefactInfo& artefact : mlst_CannonArtefacts) artefacts.push_back(artefact.getLevel());
    layout.mlst_RemodelingLevels = std::move(remodeling);
    layout.mlst_ArtefactLevels = std::move(artefacts);
    return layout.getMakeString();
}

int32_t CannonManager::getNextFreeUnitIndex() const {
    int32_t next = 0;
    // Held indices 3 and 7 give 8. Gaps are not reused.
    for (const auto& option : mlst_CannonOptions) next = std::max(next, option->getUnitIndex() + 1);
    return next;
}

CannonOptionItem* CannonManager::makeCannonOption(int32_t nLevel) {
    auto option = std::make_unique<CannonOptionItem>();
    option->setInfo(getCannonOptionInfoRandom(nLevel), nLevel);
    GameData& data = GameData::getInstance();
    // A unit index already held (an old save whose counter lagged behind) is skipped.
    data.setUnitIndex(std::max(data.getUnitIndex(), getNextFreeUnitIndex()));
    // With the counter at 3 and 7 the highest index held, the new cannon gets 8.
    option->setUnitIndex(data.getUnitIndex());
    data.addUnitIndex();
    option->mbln_New = true;
    mlst_CannonOptions.push_back(std::move(option));
    // The list owns the cannon. The pointer survives growth of the list, because the list stores
    // unique_ptrs, but not the cannon's destruction or a reload.
    return mlst_CannonOptions.back().get();
}

void CannonManager::destroyCannonOption(const CannonOptionItem* item) {
    // Matches by address and deletes the cannon, so the caller's pointer dangles afterwards. A
    // pointer that is not in the list removes nothing.
    std::erase_if(mlst_CannonOptions, [item](const auto& option) { return option.get() == item; });
}

CannonOptionInfoItem* CannonManager::getCannonOptionInfoRandom(int32_t nLevel) {
    return drawByLevel(mlst_CannonOptionInfos, nLevel);
}

CannonOptionAbilityItem* CannonManager::getCannonOptionAbilityItemRandom(int32_t nLevel) {
    return drawByLevel(mlst_CannonOptionAbilities, nLevel);
}

std::string CannonManager::getMakeString_Option() const {
    TavSave writer = TavSave::makeInstance();
    writer.add(kOptionDataVersion);
    writer.add(countCannonOptions());
    for (const auto& option : mlst_CannonOptions) option->writeSave(writer);
    return writer.getData();
}

void CannonManager::setMakeString_Option(std::string_view value) {
    TavSave reader;
    // An empty save reads as version 4 with no cannons, so it empties the list rather than leaving
    // it as it was.
    reader.setData(value.empty() || value == "null" ? std::string_view("4|0") : value);
    const auto version = reader.getInt();
    if (!version || *version < 1 || *version > kOptionDataVersion) {
        engine::logWarn("OPTION_DATA of another version or broken; kept as it was");
        return;
    }
    // The old list goes only once the version is accepted. From here on a damaged string keeps the
    // cannons read before the damage.
    mlst_CannonOptions.clear();
    const int32_t count = std::clamp(reader.getInt().value_or(0), 0, kMaxStoredOptions);
    std::set<int32_t> used;
    std::vector<CannonOptionItem*> renumber;
    for (int32_t i = 0; i < count; ++i) {
        const auto unitIndex = reader.getInt();
        const auto kind = reader.getInt();
        const auto level = reader.getInt();
        // Stand in for the fields that older versions lack. A version 1 entry is just unit index,
        // kind, level and the abilities.
        std::optional<int> grade = CANNONOPTION_GRADE_LOW;
        std::optional<uint64_t> goldAdd = 0;
        std::optional<int> hpAdd = 0, attackAdd = 0;
        if (*version >= 2) grade = reader.getInt();
        if (*version >= 3) {
            goldAdd = reader.getULong();
            hpAdd = reader.getInt();
        }
        if (*version >= 4) attackAdd = reader.getInt();
        const auto abilities = reader.getInt();
        if (!unitIndex || !kind || !level || !grade || !goldAdd || !hpAdd || !attackAdd || !abilities) {
            engine::logWarn(engine::format("OPTION_DATA cut after {} cannons; the rest is lost", i));
            break;
        }
        auto option = std::make_unique<CannonOptionItem>();
        option->setInfo(getCannonOptionInfoIndex(*kind));
        // Level and grade must follow setInfo, which sets the level to 0 and rolls a random grade.
        option->setLevel(std::max(*level, 0));
        option->setGrade(CANNONOPTION_GRADE(std::clamp(*grade, 0, CANNONOPTION_GRADE_MAX - 1)));
        option->mn_GoldAdd.set(*goldAdd);
        option->mn_HPAdd.set(std::max(*hpAdd, 0));
        option->mn_AttackAdd.set(std::max(*attackAdd, 0));
        bool whole = true;
        for (int32_t a = 0; a < std::max(*abilities, 0); ++a) {
            // Both numbers are read before either is judged, so skipping an unknown ability leaves
            // the reader at the next pair.
            const auto index = reader.getInt();
            const auto amount = reader.getInt();
            if (!index || !amount) {
                whole = false;
                break;
            }
            CannonOptionAbility ability;
            ability.mp_Item = getCannonOptionAbilityItem(*index);
            if (!ability.mp_Item) continue;  // an ability the tables no longer have
            // The larger limit applies because a roll is bounded by mn_ValueMax and a merge by
            // mn_AbilityMax. With 50 for the ability and 60 for the roll, a saved 58 stays and 75
            // becomes 60.
            ability.setValue(std::clamp(*amount, 0, std::max(ability.mp_Item->mn_AbilityMax, ability.mp_Item->mn_ValueMax)));
            option->addAbilityItem(ability);
        }
        if (!whole) {
            engine::logWarn(engine::format("OPTION_DATA cut inside cannon {}; the rest is lost", i));
            break;
        }
        // Tested only after the whole entry is read, so that dropping it leaves the reader at the
        // start of the next cannon.
        if (!option->mp_Info) {
            engine::logWarn(engine::format("OPTION_DATA: cannon kind {} no longer exists; dropped", *kind));
            continue;
        }
        option->setUnitIndex(*unitIndex);
        // The first holder of an index keeps it, and with it the slot that names it. Later holders
        // and negative indices wait until the whole list is known.
        if (*unitIndex < 0 || !used.insert(*unitIndex).second) renumber.push_back(option.get());
        mlst_CannonOptions.push_back(std::move(option));
    }
    // Slots name cannons by unit index, so two cannons may never share one.
    int32_t next = getNextFreeUnitIndex();
    // Indices 4, 4 and -1 end as 4, 5 and 6: the highest held is 4, so numbering resumes at 5.
    for (CannonOptionItem* option : renumber) option->setUnitIndex(next++);
}
