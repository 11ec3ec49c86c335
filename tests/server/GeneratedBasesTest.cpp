#include <gtest/gtest.h>

#include "shared/UnitLayout.h"
#include "progression/CannonManager.h"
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
