#include <gtest/gtest.h>

#include "shared/UnitLayout.h"
#include "progression/CannonManager.h"
#include "server/GameTables.h"
#include "server/GeneratedBases.h"

// The server's own bases run from what a new player flies to a base with every slot filled, their
// layout level growing with their strength.
TEST(GeneratedBases, RunFromANewPlayersBaseToAFullOneWithLevelsThatGrow) {
    CannonManager& tables = CannonManager::getInstance();
    tables.load();  // a fresh player's state: only the centre slot open, every level 0
    std::mt19937 random(5);

    const server::GeneratedBase weakest = server::GeneratedBases::make(0, random);
    // Built as a new player's base is: the main cannon alone at level 0, nothing remodelled or drawn.
    const UnitLayout weak = UnitLayout::parse(weakest.mstr_SetInfo), fresh = UnitLayout::parse(tables.getMakeString());
    EXPECT_EQ(weak.countBlocks(), 1);
    EXPECT_EQ(weak.mlst_Slots.size(), fresh.mlst_Slots.size());
    EXPECT_EQ(weak.mlst_Slots.at(0), fresh.mlst_Slots.at(0));
    EXPECT_EQ(weak.mlst_RemodelingLevels, fresh.mlst_RemodelingLevels);
    EXPECT_EQ(weak.mlst_ArtefactLevels, fresh.mlst_ArtefactLevels);
    EXPECT_EQ(weakest.mn_SetLevel, tables.getMakeLevel()) << "and at the level the game reports for it";
    EXPECT_EQ(weakest.mn_UserLevel, 0);

    const server::GeneratedBase strongest = server::GeneratedBases::make(1, random);
    EXPECT_EQ(UnitLayout::parse(strongest.mstr_SetInfo).countBlocks(), tables.countCannonSlot());
    int64_t previous = 0;
    for (double tier : {0.0, 0.2, 0.4, 0.6, 0.8, 1.0}) {
        const server::GeneratedBase base = server::GeneratedBases::make(tier, random);
        EXPECT_GT(base.mn_SetLevel, previous - 10) << tier;  // a little spread either side, rising overall
        EXPECT_FALSE(base.mstr_Name.empty());
        previous = base.mn_SetLevel;
    }
    EXPECT_GT(strongest.mn_SetLevel, 10 * weakest.mn_SetLevel);
}

// The server reads the cannon tables without the game, with rows of its own: it must see what the game sees,
// or its bases would have slots, levels and option cannons the game does not know.
TEST(GeneratedBases, TheServerReadsTheCannonTablesAsTheGameDoes) {
    CannonManager& game = CannonManager::getInstance();
    game.load();
    const server::CannonTables& tables = server::CannonTables::get();

    ASSERT_FALSE(tables.mlst_CannonSlots.empty());
    ASSERT_EQ(tables.mlst_CannonSlots.size(), game.mlst_CannonSlots.size());
    for (size_t i = 0; i < tables.mlst_CannonSlots.size(); ++i) {
        const CannonSlotRow& row = tables.mlst_CannonSlots[i];
        const CannonSlot& slot = game.mlst_CannonSlots[i];
        EXPECT_EQ(row.mn_Index, slot.mn_Index) << i;
        EXPECT_EQ(row.mn_CannonType, slot.mn_CannonType) << i;
        EXPECT_EQ(row.mn_CannonGroupIndex, slot.mn_CannonGroupIndex) << i;
    }
    ASSERT_EQ(tables.mdic_KindLevels.size(), game.mdic_CannonGroups.size());
    for (const auto& [kind, group] : game.mdic_CannonGroups) EXPECT_EQ(tables.levels(kind), group.count()) << kind;
    EXPECT_EQ(tables.levels(-1), 0);

    ASSERT_EQ(tables.mlst_CannonRemodelings.size(), game.mlst_CannonRemodelings.size());
    for (size_t i = 0; i < tables.mlst_CannonRemodelings.size(); ++i)
        EXPECT_EQ(tables.mlst_CannonRemodelings[i].mn_LevelMax, game.mlst_CannonRemodelings[i].mn_LevelMax) << i;
    ASSERT_EQ(tables.mlst_CannonArtefacts.size(), game.mlst_CannonArtefacts.size());
    for (size_t i = 0; i < tables.mlst_CannonArtefacts.size(); ++i)
        EXPECT_EQ(tables.mlst_CannonArtefacts[i].mn_LevelMax, game.mlst_CannonArtefacts[i].mn_LevelMax) << i;
    ASSERT_EQ(tables.mlst_CannonOptionInfos.size(), game.mlst_CannonOptionInfos.size());
    for (size_t i = 0; i < tables.mlst_CannonOptionInfos.size(); ++i)
        EXPECT_EQ(tables.mlst_CannonOptionInfos[i].mn_CannonIndex, game.mlst_CannonOptionInfos[i].mn_CannonIndex) << i;
    ASSERT_EQ(tables.mlst_CannonOptionAbilities.size(), game.mlst_CannonOptionAbilities.size());
    for (size_t i = 0; i < tables.mlst_CannonOptionAbilities.size(); ++i) {
        EXPECT_EQ(tables.mlst_CannonOptionAbilities[i].mn_ValueMin, game.mlst_CannonOptionAbilities[i].mn_ValueMin) << i;
        EXPECT_EQ(tables.mlst_CannonOptionAbilities[i].mn_ValueMax, game.mlst_CannonOptionAbilities[i].mn_ValueMax) << i;
    }
}
