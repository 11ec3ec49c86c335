/*
 * Pins down how cannon slots, remodeling lines and artefacts grow, where their levels stop, and
 * how their state is saved and restored. The growth tests build single lines by hand with round
 * numbers. The fixture tests work on the one shared CannonManager, changing levels through the
 * pointers it hands out and reading the result back through its lookups, build level and save
 * strings. Since they all change the same object, each has to start from a fresh load.
 */
#include "progression/CannonManager.h"

#include <gtest/gtest.h>

#include "shared/Log.h"
#include "engine/Templates.h"

namespace {

// The shipped tables, freshly loaded for every test.
class CannonManagerTest : public ::testing::Test {
protected:
    // The manager outlives each test, so this load is what removes the levels, open slots and
    // option cannons that an earlier test left in it.
    void SetUp() override { cannons.load(); }

    CannonManager& cannons = CannonManager::getInstance();
};

// Growth factors are whole hundredths: 112 stands for a factor of 1.12 and 150 for 1.5. The second
// value term is 5500, or 55 a step, and the second price term is 0, so prices grow by the factor
// alone.
CannonRemodelingInfo remodeling(int32_t levelMax) {
    CannonRemodelingInfo line;
    line.mn_ValueDefault = 150;
    line.mn_ValueLevel1 = 112;
    line.mn_ValueLevel2 = 5500;
    line.mn_PriceDefault = 1000;
    line.mn_PriceLevel1 = 150;
    line.mn_PriceLevel2 = 0;
    line.mn_LevelMax = levelMax;
    return line;
}

}  // namespace

TEST(CannonRemodelingInfo, ValuesAndPricesFollowTheGrowthCurveAndStopBelowTheMaximum) {
    CannonRemodelingInfo line = remodeling(10);
    // Level 0 already takes one growth step.
    EXPECT_EQ(line.getValue(0), 168);
    // The expected values fit a step that multiplies by 1.12, adds 55 times the level and drops
    // the fraction: 168, 243, 382, 592, 883 for levels 0 to 4. Rounding only at the end would give
    // 884.
    EXPECT_EQ(line.getValue(4), 883);
    EXPECT_EQ(line.getValue(-1), 0);
    EXPECT_EQ(line.getPrice(0), 1500u);
    // Three steps of 1.5 from 1000: 1500, 2250, 3375.
    EXPECT_EQ(line.getPrice(2), 3375u);
    EXPECT_EQ(line.getValue(50), line.getValue(10));  // the curve ends at the level maximum
    line.setLevel(2);
    EXPECT_EQ(line.getPrice(), 3375u);
    // A remodeling line stops one short of mn_LevelMax: with a maximum of 10, level 8 can still
    // rise and 9 is the last.
    line.setLevel(8);
    EXPECT_TRUE(line.canLevelUp());
    line.addLevel();
    EXPECT_EQ(line.getLevel(), 9);
    EXPECT_FALSE(line.canLevelUp());
    line.setLevel(0);
    line.mstr_Explain = "처치 골드 +{0}%";
    EXPECT_EQ(line.getExplain(), "처치 골드 +168%");
}

TEST(CannonArtefactInfo, ValueIsALineAndTheMaximumLevelIsReached) {
    CannonArtefactInfo artefact;
    artefact.mn_ValueDefault = 5;
    artefact.mn_ValueLevel1 = 2;
    artefact.mn_ValueLevel2 = 1;
    artefact.mn_LevelMax = 10;
    EXPECT_EQ(artefact.getValue(), 5);
    // Each level adds 2 + 1 = 3 to the default 5, so level 3 gives 5 + 9 = 14 and level 10 gives
    // 35.
    EXPECT_EQ(artefact.getValue(3), 14);
    artefact.setLevel(9);
    // The argument is the number of levels wanted at once. From 9, one more lands on the maximum
    // of 10 and is allowed; two would pass it. Unlike a remodeling line, an artefact may stand on
    // its maximum.
    EXPECT_TRUE(artefact.canLevelUp(1));
    EXPECT_FALSE(artefact.canLevelUp(2));
    artefact.addLevel();
    EXPECT_EQ(artefact.getValue(), 35);
    EXPECT_FALSE(artefact.canLevelUp(1));
    artefact.mstr_Explain = "아이템 효과가 {0}초 동안 지속됩니다.";
    EXPECT_EQ(artefact.getExplain(), "아이템 효과가 35초 동안 지속됩니다.");
}

TEST_F(CannonManagerTest, MainSlotsLevelUpToTheirKindsLastRowAndClosedOnesOpenAtZero) {
    CannonSlot* first = cannons.getCannonSlot(0);
    ASSERT_TRUE(first->getOpen());
    const int32_t rows = cannons.getCannonGroup(0)->count();
    // Levels count from 0, so the kind's last row is level rows - 1 and this leaves exactly one
    // step to take.
    first->setLevel(rows - 2);
    EXPECT_TRUE(first->canLevelUp());
    first->addLevel(1);
    EXPECT_EQ(first->getCannonInfo(), cannons.getCannonInfo(0, rows - 1));
    EXPECT_FALSE(first->canLevelUp());
    EXPECT_EQ(cannons.getCannonCurrentInfo(0), cannons.getCannonInfo(0, rows - 1));

    CannonSlot* closed = cannons.getCannonSlot(1);
    ASSERT_FALSE(closed->getOpen());
    EXPECT_FALSE(closed->canLevelUp());
    // The first level bought for a closed slot only opens it, so the level stays 0 instead of
    // becoming 1.
    closed->addLevel(1);
    EXPECT_TRUE(closed->getOpen());
    EXPECT_EQ(closed->getLevel(), 0);

    // Lookups outside the tables answer with null: a level below or past the kind's rows, a kind
    // that does not exist, and a slot index one past the end.
    EXPECT_EQ(cannons.getCannonInfo(0, -1), nullptr);
    EXPECT_EQ(cannons.getCannonInfo(0, rows), nullptr);
    EXPECT_EQ(cannons.getCannonInfo(-42, 0), nullptr);
    EXPECT_EQ(cannons.getCannonCurrentInfo(cannons.countCannonSlot()), nullptr);
}

TEST_F(CannonManagerTest, BuildLevelCountsEveryMainSlotAndMountedOptionCannons) {
    int32_t mainSlots = 0;
    CannonSlot* optionSlot = nullptr;
    for (CannonSlot& slot : cannons.mlst_CannonSlots) {
        mainSlots += slot.mn_CannonType == CANNONTYPE_MAINCANNON ? 1 : 0;
        if (!optionSlot && slot.mn_CannonType == CANNONTYPE_ADDCANNON) {
            optionSlot = &slot;
        }
    }
    // A main slot counts its level plus one even while closed, so the fresh state gives one for
    // each main slot. Option slots with nothing mounted add nothing.
    EXPECT_EQ(cannons.getMakeLevel(), mainSlots);
    cannons.getCannonSlot(0)->setLevel(4);
    EXPECT_EQ(cannons.getMakeLevel(), mainSlots + 4);

    ASSERT_NE(optionSlot, nullptr);
    auto option = std::make_unique<CannonOptionItem>();
    option->setUnitIndex(31);
    option->setLevel(2);
    option->setInfo(&cannons.mlst_CannonOptionInfos.at(0));
    cannons.mlst_CannonOptions.push_back(std::move(option));
    // The slot holds the option's unit index, not its place in the list, and finds the cannon by
    // it. Mounted at level 2, the cannon counts 2 + 1 = 3.
    optionSlot->setAddCannonIndex(31);
    EXPECT_EQ(cannons.getMakeLevel(), mainSlots + 4 + 3);
    EXPECT_EQ(optionSlot->getCannonInfo(), cannons.mlst_CannonOptionInfos.at(0).getInfo());
    optionSlot->setAddCannonIndex(32);  // a cannon that no longer exists counts nothing
    EXPECT_EQ(cannons.getMakeLevel(), mainSlots + 4);
    EXPECT_EQ(optionSlot->getCannonInfo(), nullptr);
}

TEST_F(CannonManagerTest, SaveStringsRoundTripAndNullRestoresTheFreshState) {
    const std::string fresh = cannons.getMakeString_Cannon();
    // Version, slot count, then open, level and mounted unit of each slot: the centre is open.
    EXPECT_TRUE(fresh.starts_with("1|" + std::to_string(cannons.countCannonSlot()) + "|1|0|-1|0|0|-1")) << fresh;
    EXPECT_TRUE(cannons.getMakeString_Remodeling().starts_with("1|11|0|0|")) << cannons.getMakeString_Remodeling();
    EXPECT_TRUE(cannons.getMakeString_Artefact().starts_with("1|15|0|0|")) << cannons.getMakeString_Artefact();

    cannons.getCannonSlot(0)->setLevel(7);
    cannons.getCannonSlot(2)->addLevel(1);
    cannons.getCannonSlot(8)->setAddCannonIndex(12);
    cannons.getRemodelingInfo(3)->setLevel(4);
    cannons.getArtefact(14)->setLevel(10);
    const std::string slots = cannons.getMakeString_Cannon();
    const std::string lines = cannons.getMakeString_Remodeling();
    const std::string artefacts = cannons.getMakeString_Artefact();

    // Loading again wipes the changes, so whatever the checks below find can only have come from
    // the strings.
    cannons.load();
    cannons.setMakeString_Cannon(slots);
    cannons.setMakeString_Remodeling(lines);
    cannons.setMakeString_Artefact(artefacts);
    EXPECT_EQ(cannons.getCannonSlot(0)->getLevel(), 7);
    EXPECT_TRUE(cannons.getCannonSlot(2)->getOpen());
    EXPECT_EQ(cannons.getCannonSlot(8)->getAddCannonIndex(), 12);
    EXPECT_EQ(cannons.getRemodelingInfo(3)->getLevel(), 4);
    EXPECT_EQ(cannons.getArtefact(14)->getLevel(), 10);
    EXPECT_EQ(cannons.getMakeString_Cannon(), slots);

    for (const char* fallback : {"null", ""}) {
        cannons.setMakeString_Cannon(fallback);
        cannons.setMakeString_Remodeling(fallback);
        cannons.setMakeString_Artefact(fallback);
        EXPECT_EQ(cannons.getMakeString_Cannon(), fresh);
        EXPECT_EQ(cannons.getMakeString_Remodeling(), cannons.mstr_DefaultRemodeling);
        EXPECT_EQ(cannons.getMakeString_Artefact(), cannons.mstr_DefaultArtefact);
    }
}

TEST_F(CannonManagerTest, BadSaveStringsChangeNothingOrAreHeldToTheTables) {
    cannons.getCannonSlot(0)->setLevel(3);
    cannons.getRemodelingInfo(0)->setLevel(2);
    const std::string slots = cannons.getMakeString_Cannon();
    const std::string lines = cannons.getMakeString_Remodeling();
    engine::LogCapture log;
    // Each string is refused whole, leaving levels 3 and 2 as they were: another version, a field
    // that is no number, fewer fields than the count calls for (three slots need nine), a negative
    // count, no version, no count.
    for (const char* bad : {"2|19|1|0|-1", "1|19|1|x|-1", "1|3|1|0", "1|-4", "x", "1"}) {
        cannons.setMakeString_Cannon(bad);
        EXPECT_EQ(cannons.getMakeString_Cannon(), slots) << bad;
        cannons.setMakeString_Remodeling(bad);
        EXPECT_EQ(cannons.getMakeString_Remodeling(), lines) << bad;
    }

    // Levels a table does not have are held to its last row; extra entries are dropped.
    const int32_t rows = cannons.getCannonGroup(0)->count();
    cannons.setMakeString_Cannon("1|1|1|9999|-7");
    EXPECT_EQ(cannons.getCannonSlot(0)->getLevel(), rows - 1);
    EXPECT_EQ(cannons.getCannonSlot(0)->getAddCannonIndex(), -1);
    EXPECT_NE(cannons.getCannonCurrentInfo(0), nullptr);
    std::string longer = "1|40";
    for (int i = 0; i < 40; ++i) {
        longer += "|1|0|-1";
    }
    cannons.setMakeString_Cannon(longer);
    EXPECT_TRUE(cannons.getCannonSlot(cannons.countCannonSlot() - 1)->getOpen());

    // Both ends are clamped: -3 becomes 0 and 500 becomes one below the maximum for a remodeling
    // line, while an artefact below is held to the maximum itself.
    cannons.setMakeString_Remodeling("1|2|-3|500");
    EXPECT_EQ(cannons.getRemodelingInfo(0)->getLevel(), 0);
    EXPECT_EQ(cannons.getRemodelingInfo(1)->getLevel(), cannons.getRemodelingInfo(1)->mn_LevelMax - 1);
    cannons.setMakeString_Artefact("1|1|500");
    EXPECT_EQ(cannons.getArtefact(0)->getLevel(), cannons.getArtefact(0)->mn_LevelMax);
}

TEST_F(CannonManagerTest, TemplatesNamedByRowsAreFoundWhenFirstNeeded) {
    CannonInfo* basic = cannons.getCannonInfo(0, 0);
    engine::Templates::clear();
    EXPECT_EQ(basic->getPrefab(), nullptr);  // tables load before the battle registers templates
    // The row must look again after the failed lookup above; remembering that null would leave it
    // without a template for good. Only the template's name is compared, so the factory need not
    // build anything.
    engine::Templates::add(basic->mstr_Prefab, [](engine::World&) -> engine::GameObject* { return nullptr; });
    ASSERT_NE(basic->getPrefab(), nullptr);
    EXPECT_EQ(*basic->getPrefab(), basic->mstr_Prefab);
    // The template registry is shared by the whole process, so the entry added here is taken out
    // again for later tests.
    engine::Templates::clear();

    EXPECT_EQ(basic->getBulletNameIndex({"Bullet_Other", basic->mstr_BulletName}), 1);
    EXPECT_EQ(cannons.getCannonInfo(1, 0)->getBulletNameIndex({"Bullet_Other"}), 0);
}
