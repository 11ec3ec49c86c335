/*
 * Drives the purchase, equipping, merging, sale and artefact calls of the cannon manager and
 * compares both the returned result and the state left behind. Each case sets gold or cash to just
 * enough or one too little, makes the call, then checks that a refusal spent nothing and a success
 * spent the price once. Many cases repeat a call, as a double press would, to show that the
 * manager judges by the state at that moment. Tables and player data are shared, so the fixture
 * restores both around every case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/GameData.h"
#include "engine/Random.h"
#include "progression/CannonInfo.h"
#include "progression/CannonManager.h"

namespace {

// The shipped tables and a fresh player state around every test.
class CannonUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        cannons.load();
        GameData::getInstance() = GameData();
        engine::Random::seed(5);
    }
    void TearDown() override {
        cannons.load();
        GameData::getInstance() = GameData();
    }
    GameData& data = GameData::getInstance();
    CannonManager& cannons = CannonManager::getInstance();
};

}  // namespace

// A purchase costs the price in the row of the level the slot has now. With prices of 100 and 150,
// for example, the start is 249 gold: the first call leaves 149, one short of the second.
TEST_F(CannonUpgradeTest, MainCannonPurchasesSpendTheCurrentPriceAndNeverBelowZero) {
    const uint64_t price = cannons.getCannonCurrentInfo(0)->getPrice();
    const uint64_t next = cannons.getCannonInfo(0, 1)->getPrice();
    data.setGold(price + next - 1);
    // A double press: the first buys at gold equal or above, the second meets the new, higher price.
    EXPECT_EQ(cannons.buyMainCannon(0), UPGRADE_RESULT_DONE);
    EXPECT_EQ(cannons.getCannonSlot(0)->getLevel(), 1);
    EXPECT_EQ(data.getGold(), next - 1);
    EXPECT_EQ(cannons.buyMainCannon(0), UPGRADE_RESULT_NOGOLD);
    EXPECT_EQ(data.getGold(), next - 1);
    EXPECT_EQ(cannons.getCannonSlot(0)->getLevel(), 1);
    // Gold equal to the price buys and leaves nothing.
    data.setGold(next);
    EXPECT_EQ(cannons.buyMainCannon(0), UPGRADE_RESULT_DONE);
    EXPECT_EQ(data.getGold(), 0u);

    // A closed slot costs its opening price and opens at level 0.
    CannonSlot* closed = cannons.getCannonSlot(1);
    ASSERT_FALSE(closed->getOpen());
    // A closed slot is charged its own opening price, not the price of a cannon row, and opening
    // it does not raise the level.
    data.setGold(closed->getPrice());
    EXPECT_EQ(cannons.buyMainCannon(1), UPGRADE_RESULT_DONE);
    EXPECT_TRUE(closed->getOpen());
    EXPECT_EQ(closed->getLevel(), 0);
    EXPECT_EQ(data.getGold(), 0u);

    // The last level: nothing spent.
    CannonSlot* first = cannons.getCannonSlot(0);
    // Levels count from 0, so the last one is the group's count minus one.
    first->setLevel(cannons.getCannonGroup(0)->count() - 1);
    data.setGold(1'000'000'000);
    EXPECT_EQ(cannons.buyMainCannon(0), UPGRADE_RESULT_MAX);
    EXPECT_EQ(data.getGold(), 1'000'000'000u);
    EXPECT_EQ(cannons.buyMainCannon(7), UPGRADE_RESULT_INVALID) << "an option slot is no main cannon";
}

TEST_F(CannonUpgradeTest, RemodellingAndSlotOpeningCheckGoldAndBuyOnce) {
    CannonRemodelingInfo* line = cannons.getRemodelingInfo(0);
    const uint64_t price = line->getPrice();
    data.setGold(price - 1);
    EXPECT_EQ(cannons.buyRemodeling(0), UPGRADE_RESULT_NOGOLD);
    EXPECT_EQ(line->getLevel(), 0);
    data.setGold(price);
    EXPECT_EQ(cannons.buyRemodeling(0), UPGRADE_RESULT_DONE);
    EXPECT_EQ(line->getLevel(), 1);
    EXPECT_EQ(data.getGold(), 0u);
    // For a remodelling line the highest level is mn_LevelMax - 1, unlike an artefact, which is
    // full only at mn_LevelMax itself.
    line->setLevel(line->mn_LevelMax - 1);
    // The largest possible amount of gold, so the refusal can only come from the level.
    data.setGold(~0ull);
    EXPECT_EQ(cannons.buyRemodeling(0), UPGRADE_RESULT_MAX);
    line->setLevel(0);
    line->mn_LevelMax = 1;  // a line that can't rise even from 0
    EXPECT_EQ(cannons.buyRemodeling(0), UPGRADE_RESULT_MAX);

    // The second confirmation of the same slot finds it open and spends nothing.
    CannonSlot* slot = cannons.getCannonSlotIndex(8);
    // Gold for two openings is given, so the second call is refused because the slot is open and
    // not for lack of gold; exactly one price must remain.
    data.setGold(slot->getPrice() * 2);
    EXPECT_EQ(cannons.openOptionSlot(8), UPGRADE_RESULT_DONE);
    EXPECT_TRUE(slot->getOpen());
    EXPECT_EQ(cannons.openOptionSlot(8), UPGRADE_RESULT_INVALID);
    EXPECT_EQ(data.getGold(), slot->getPrice());
    data.setGold(cannons.getCannonSlotIndex(9)->getPrice() - 1);
    EXPECT_EQ(cannons.openOptionSlot(9), UPGRADE_RESULT_NOGOLD);
    EXPECT_FALSE(cannons.getCannonSlotIndex(9)->getOpen());
}

TEST_F(CannonUpgradeTest, EquippingNeedsAnOpenEmptyOptionSlotAndMovesTheCannon) {
    CannonOptionItem* a = cannons.makeCannonOption(0);
    CannonOptionItem* b = cannons.makeCannonOption(0);
    EXPECT_FALSE(cannons.equipCannonOption(8, a)) << "closed";
    EXPECT_FALSE(cannons.equipCannonOption(0, a)) << "a main-cannon slot";
    // Slot 7 takes a cannon without being opened first, while slot 8 has to be opened below.
    EXPECT_TRUE(cannons.equipCannonOption(7, a));
    EXPECT_TRUE(a->isEquiped());
    EXPECT_FALSE(cannons.equipCannonOption(7, b)) << "taken";
    EXPECT_EQ(cannons.getCannonSlotIndex(7)->getAddCannonIndex(), a->getUnitIndex());
    cannons.getCannonSlotIndex(8)->setOpen(true);
    // Mounting a cannon that already sits elsewhere moves it: slot 7 is emptied by the same call,
    // so the caller need not unequip first.
    EXPECT_TRUE(cannons.equipCannonOption(8, a));
    EXPECT_EQ(cannons.getCannonSlotIndex(7)->getAddCannonIndex(), -1) << "one slot per cannon";
    a->unEquip();
    EXPECT_FALSE(a->isEquiped());
    // Every main slot counts as one even at level 0, including those still closed in a fresh
    // state, so the sum is 7.
    EXPECT_EQ(cannons.getMakeLevel(), 7) << "seven main slots at level 0, no option cannon mounted";
}

TEST_F(CannonUpgradeTest, MergingTwoOfALevelGivesOneOfTheNextAndRecordsTheBest) {
    CannonOptionItem* a = cannons.makeCannonOption(0);
    CannonOptionItem* b = cannons.makeCannonOption(0);
    CannonOptionItem* c = cannons.makeCannonOption(0);
    // The cannon that will be used up is mounted first, to see that the merge also empties its
    // slot.
    cannons.equipCannonOption(7, b);
    EXPECT_EQ(cannons.composeCannonOption(a, a), COMPOSE_RESULT_INVALID);
    // The first argument survives and gains the level; the second is removed from the list, so its
    // pointer is not used after this.
    EXPECT_EQ(cannons.composeCannonOption(a, b), COMPOSE_RESULT_DONE_BEST);
    EXPECT_EQ(cannons.countCannonOptions(), 2);
    EXPECT_EQ(a->getLevel(), 1);
    EXPECT_EQ(data.getComposeMax(), 1);
    EXPECT_EQ(cannons.getCannonSlotIndex(7)->getAddCannonIndex(), -1) << "the merged-away cannon left its slot";
    // The levels are now 1 and 0. A refusal for differing levels must leave both cannons in the
    // list.
    EXPECT_EQ(cannons.composeCannonOption(a, c), COMPOSE_RESULT_LEVEL_DIFFERS);
    EXPECT_EQ(cannons.countCannonOptions(), 2);
    CannonOptionItem* d = cannons.makeCannonOption(0);
    EXPECT_EQ(cannons.composeCannonOption(c, d), COMPOSE_RESULT_DONE) << "level 1 again: no new best";
    EXPECT_EQ(data.getComposeMax(), 1);
}

TEST_F(CannonUpgradeTest, BulkSaleTakesUnmountedCannonsWithinTheLimitsAndPaysTheirSum) {
    for (int i = 0; i < 6; ++i) cannons.makeCannonOption(0);
    CannonOptionItem* mounted = cannons.getCannonOptions(0);
    CannonOptionItem* levelled = cannons.getCannonOptions(1);
    CannonOptionItem* graded = cannons.getCannonOptions(2);
    // Grades are drawn at random, so all six are set to the lowest before single cannons are made
    // to stand out.
    for (int i = 0; i < 6; ++i) cannons.getCannonOptions(i)->setGrade(CANNONOPTION_GRADE_LOW);
    cannons.equipCannonOption(7, mounted);
    levelled->setLevel(1);
    graded->setGrade(CANNONOPTION_GRADE_NORMAL);

    std::vector<CannonOptionItem*> lowest = cannons.getAutoSellCandidates(0, 0, 0);
    uint64_t expected = 0;
    for (CannonOptionItem* item : lowest) {
        EXPECT_LE(item->getStar(), 1);
        EXPECT_NE(item, mounted);
        EXPECT_NE(item, levelled);
        EXPECT_NE(item, graded);
        // Prices are summed before the sale, while the cannons still exist.
        expected += item->getPrice();
    }
    // Six cannons less the mounted one; the raised limits let the levelled and the better graded
    // one in.
    EXPECT_EQ(cannons.getAutoSellCandidates(1, 1, 9).size(), 5u) << "everything but the mounted one";
    ASSERT_EQ(lowest.size(), 3u) << "the level-0 kinds carry one star";
    lowest.push_back(lowest.front());  // listed twice is sold once
    EXPECT_EQ(cannons.sellCannonOptions(lowest), expected);
    EXPECT_EQ(data.getGold(), expected);
    EXPECT_TRUE(mounted->isEquiped());
    // The mounted, levelled and graded cannons are still there and none has lost its new mark.
    EXPECT_TRUE(cannons.hasNewCannonOption());
    for (const auto& option : cannons.mlst_CannonOptions) option->mbln_New = false;
    EXPECT_FALSE(cannons.hasNewCannonOption());
}

TEST_F(CannonUpgradeTest, ArtefactDrawsGoByTheWeightsAmongThoseBelowTheirMaximum) {
    // Artefact 3 full: never drawn. Artefact 5 weighs 60 against the others' 100.
    cannons.getArtefact(3)->setLevel(cannons.getArtefact(3)->mn_LevelMax);
    // Counts are indexed by mn_Index, so the artefact indices have to run from 0 without going
    // past the table's size.
    std::vector<int> counts(size_t(cannons.countArtefact()), 0);
    constexpr int kDraws = 30000;
    // This call only picks and must not raise a level: 30000 raises would fill artefacts and shift
    // the weights compared below.
    for (int i = 0; i < kDraws; ++i) ++counts[size_t(cannons.getArtefactRandom()->mn_Index)];
    EXPECT_EQ(counts[3], 0);
    int total = 0;
    // Full artefacts are left out of the sum, as their weight no longer takes part in the draw.
    for (const CannonArtefactInfo& a : cannons.mlst_CannonArtefacts)
        if (a.getLevel() < a.mn_LevelMax) total += a.mn_AppearPercent;
    for (const CannonArtefactInfo& a : cannons.mlst_CannonArtefacts) {
        if (a.mn_Index == 3) continue;
        const double expected = double(kDraws) * a.mn_AppearPercent / total;
        EXPECT_NEAR(counts[size_t(a.mn_Index)], expected, expected * 0.1) << "artefact " << a.mn_Index;
    }
    for (CannonArtefactInfo& a : cannons.mlst_CannonArtefacts) a.setLevel(a.mn_LevelMax);
    // With every artefact full there is nothing to pick, so callers have to handle a null result.
    EXPECT_EQ(cannons.getArtefactRandom(), nullptr);
}

TEST_F(CannonUpgradeTest, ArtefactPurchasesCheckRoomAndPaymentAtTheMomentOfSpending) {
    std::vector<CannonArtefactInfo*> drawn;
    data.setCash(189);
    EXPECT_EQ(cannons.drawArtefacts(10, 190, drawn), UPGRADE_RESULT_NOCASH);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(data.getCash(), 189u);
    // A price of 0 means payment by free ticket, and without a ticket the draw is refused.
    EXPECT_EQ(cannons.drawArtefacts(1, 0, drawn), UPGRADE_RESULT_NOCASH) << "no free ticket";
    data.setFreeArtefact(1);
    EXPECT_EQ(cannons.drawArtefacts(1, 0, drawn), UPGRADE_RESULT_DONE);
    EXPECT_EQ(data.getFreeArtefact(), 0);
    EXPECT_EQ(data.getCash(), 189u) << "a ticket, not gems";
    EXPECT_EQ(cannons.getTotalArtefact(), 1);

    // Nine levels left over all artefacts: ten are refused, nine are drawn and fill every artefact.
    int left = 0;
    for (CannonArtefactInfo& a : cannons.mlst_CannonArtefacts) a.setLevel(a.mn_LevelMax);
    // All artefacts are filled first, then two are lowered by 4 and 5 levels, which leaves exactly
    // 9.
    cannons.getArtefact(0)->setLevel(cannons.getArtefact(0)->mn_LevelMax - 4);
    cannons.getArtefact(9)->setLevel(cannons.getArtefact(9)->mn_LevelMax - 5);
    for (const CannonArtefactInfo& a : cannons.mlst_CannonArtefacts) left += a.mn_LevelMax - a.getLevel();
    ASSERT_EQ(left, 9);
    EXPECT_TRUE(cannons.canMakeArtefactCount(9));
    EXPECT_FALSE(cannons.canMakeArtefactCount(10));
    data.setCash(1000);
    // The cash would cover ten, so the refusal comes from the room left; the batch is not
    // shortened to nine.
    EXPECT_EQ(cannons.drawArtefacts(10, 190, drawn), UPGRADE_RESULT_MAX);
    EXPECT_EQ(data.getCash(), 1000u);
    EXPECT_EQ(cannons.drawArtefacts(9, 180, drawn), UPGRADE_RESULT_DONE);
    // The list already held the artefact from the free draw, so 9 and not 10 shows that earlier
    // results do not stay in it.
    EXPECT_EQ(drawn.size(), 9u);
    EXPECT_EQ(data.getCash(), 820u) << "paid once for the batch";
    EXPECT_FALSE(cannons.canMakeArtefactCount(1));
    EXPECT_EQ(cannons.buyArtefact(0, 22), UPGRADE_RESULT_MAX);
    EXPECT_EQ(data.getCash(), 820u);
}
