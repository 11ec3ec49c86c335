/*
 * Makes up opponent bases of graded strength and stores them in generated_bases. seed() spreads a
 * strength from 0 to 1 over the bases, and make() turns each strength into slots, levels, a name
 * and totals using the cannon tables. One random generator is passed through all of it, so every
 * draw affects the ones after it.
 */
#include "server/GeneratedBases.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "server/GameTables.h"
#include "shared/UnitLayout.h"

namespace server {
namespace {

constexpr std::array kFirst = {"붉은", "푸른", "은빛", "검은", "고요한", "날랜", "거친", "빛나는", "차가운", "용감한", "외로운", "새벽의"};
constexpr std::array kSecond = {"별",   "늑대", "매",   "함대", "요새", "혜성", "사자", "방패",
                                "유성", "까마귀", "기사", "폭풍", "등대", "여우"};

// Both ends are included: n = 4 gives 0 to 4. For n of 0 or less nothing is drawn and the
// generator does not advance.
int drawUpTo(std::mt19937& random, int n) { return n > 0 ? int(random() % uint32_t(n + 1)) : 0; }

// A level near `tier` of the way to `top`, spread a little either side: none at tier 0, where a
// new player's base has nothing bought yet.
int levelNear(double tier, int top, std::mt19937& random) {
    // Tier 0.5 with top 99 gives centre 50 and spread 5, so levels 45 to 55. The clamp needs top
    // to be at least 0.
    const int centre = int(std::lround(tier * top));
    const int spread = int(std::lround(tier * top / 10));
    return std::clamp(centre - spread + drawUpTo(random, 2 * spread), 0, top);
}

}  // namespace

GeneratedBase GeneratedBases::make(double tier, std::mt19937& random) {
    tier = std::clamp(tier, 0.0, 1.0);
    const CannonTables& tables = CannonTables::get();
    UnitLayout layout;
    layout.mn_Version = UnitLayout::kVersion;
    GeneratedBase base;

    // Main slots open one after another as a player buys them; option slots fill later.
    int mainSlots = 0, optionSlots = 0;
    // Totals come first because the open shares below are fractions of them.
    for (const CannonSlotRow& slot : tables.mlst_CannonSlots) (slot.mn_CannonType == CANNONTYPE_MAINCANNON ? mainSlots : optionSlots)++;
    // One main slot is open even at tier 0; with 5 main slots, tier 0.5 opens 3.
    const int mainsOpen = 1 + int(std::lround(tier * (mainSlots - 1)));
    // Option slots stay closed up to tier 0.2, then open evenly: tier 0.6 with 10 slots opens 5.
    const int optionsOpen = int(std::lround(std::max(tier - 0.2, 0.0) / 0.8 * optionSlots));
    int mains = 0, options = 0;
    for (const CannonSlotRow& slot : tables.mlst_CannonSlots) {
        UnitLayoutSlot entry;
        entry.mn_SlotIndex = slot.mn_Index;
        entry.mn_CannonType = slot.mn_CannonType == CANNONTYPE_MAINCANNON ? UnitLayoutSlot::kMainCannon : UnitLayoutSlot::kAddCannon;
        if (entry.mn_CannonType == UnitLayoutSlot::kMainCannon) {
            const int32_t levels = tables.levels(slot.mn_CannonGroupIndex);
            // The counter advances before the level check, so a slot whose kind has no levels
            // still uses up its turn.
            entry.mbln_Open = mains++ < mainsOpen && levels > 0;
            // Stored levels start at 0, so a kind with 10 levels tops out at 9.
            if (entry.mbln_Open) entry.mn_Level = levelNear(tier, levels - 1, random);
            base.mn_SetLevel += entry.mn_Level + 1;  // closed main slots count as level 0, as the game counts them
        } else {
            entry.mbln_Open = options++ < optionsOpen && !tables.mlst_CannonOptionInfos.empty();
            if (entry.mbln_Open) {
                const auto& kinds = tables.mlst_CannonOptionInfos;
                UnitLayoutOption option;
                option.mn_CannonGroup = kinds[random() % kinds.size()].mn_CannonIndex;
                // One ability per grade; the grade grows with the base.
                const int grade = levelNear(tier, 6, random);
                for (int g = 0; g < grade && !tables.mlst_CannonOptionAbilities.empty(); ++g) {
                    const auto& ability = tables.mlst_CannonOptionAbilities[random() % tables.mlst_CannonOptionAbilities.size()];
                    // The maximum itself is left out: a range of 10 to 15 has span 4 and yields 10
                    // to 14. Equal bounds yield the minimum.
                    const int span = std::max(ability.mn_ValueMax - ability.mn_ValueMin - 1, 0);
                    option.mlst_Abilities.emplace_back(ability.mn_Index, ability.mn_ValueMin + drawUpTo(random, span));
                }
                entry.m_Option = option;
                base.mn_SetLevel += 1;  // a fresh option cannon is at level 0
            }
        }
        // Closed slots are added too, so the layout has one entry per table row.
        layout.mlst_Slots.push_back(std::move(entry));
    }
    // These lists hold bare levels without an index, so their order must stay that of the table
    // rows.
    std::vector<int32_t> remodelling, artefacts;
    for (const CannonRemodelingRow& line : tables.mlst_CannonRemodelings) remodelling.push_back(levelNear(tier, line.mn_LevelMax - 1, random));
    for (const CannonArtefactRow& artefact : tables.mlst_CannonArtefacts) artefacts.push_back(levelNear(tier * 0.8, artefact.mn_LevelMax, random));
    layout.mlst_RemodelingLevels = remodelling;
    layout.mlst_ArtefactLevels = artefacts;

    base.mstr_SetInfo = layout.getMakeString();
    base.mstr_Name = std::string(kFirst[random() % kFirst.size()]) + kSecond[random() % kSecond.size()];
    base.mn_UserLevel = levelNear(tier, 99, random);
    return base;
}

int GeneratedBases::seed(DbTx& tx, int count, uint32_t nSeed) {
    std::mt19937 random(nSeed);
    int made = 0;
    for (int i = 0; i < count; ++i) {
        // Squaring the share makes weak bases more common: with count 5 the tiers are 0, 0.0625,
        // 0.25, 0.5625 and 1. A single base gets tier 0.
        const double share = count > 1 ? double(i) / double(count - 1) : 0;
        const GeneratedBase base = make(share * share, random);
        if (UnitLayout::parse(base.mstr_SetInfo).countBlocks() == 0) continue;  // no tables: nothing to fight
        tx.exec("INSERT INTO generated_bases (name, user_level, set_level, setinfo) VALUES (?, ?, ?, ?)",
                {base.mstr_Name, base.mn_UserLevel, base.mn_SetLevel, base.mstr_SetInfo});
        // Counts stored bases only, so the result can be below count. A failed insert throws out
        // of the loop instead.
        ++made;
    }
    return made;
}

}  // namespace server
