/*
 * Checks the item table, its weighted draws, the grant strings and the pickups, all through the
 * one shared item manager. The table tests read rows and draw from a seeded random source. The
 * grant tests pass strings to the manager and read the result from the game data, while the pickup
 * tests drop items into a small world, run frames and look at what the base or the data received.
 * Cannon and skin progress sits in singletons that outlive a test, so it is loaded again around
 * the tests that change it.
 */
#include "battle/ItemManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "BaseFixture.h"
#include "battle/Item.h"
#include "battle/ItemMagnetic.h"
#include "battle/ItemPrefabs.h"
#include "battle/SceneGame.h"
#include "data/GameData.h"
#include "engine/Random.h"
#include "engine/physics/CircleCollider.h"
#include "progression/CannonManager.h"
#include "progression/SkinManager.h"

namespace {

// The other tests name kinds by number, so a row's index has to equal its place in the list. The
// positions just outside the list, -1 and its size, must give null.
TEST(ItemManagerTable, KindsSitAtTheirPositions) {
    const ItemManager& items = ItemManager::getInstance();
    ASSERT_GE(items.mlst_Items.size(), 13u);
    for (size_t i = 0; i < items.mlst_Items.size(); ++i) EXPECT_EQ(items.mlst_Items[i].mn_Index, int(i));
    EXPECT_FALSE(items.mlst_LevelUpRewards.empty());
    EXPECT_EQ(items.getItem(-1), nullptr);
    EXPECT_EQ(items.getItem(int(items.mlst_Items.size())), nullptr);
}

// With 40000 draws the tolerance of 0.01 allows a kind to be 400 draws off its share. That would
// hide a rare draw of a kind with weight 0, so those rows are also checked for exactly none.
TEST(ItemManagerTable, RandomDropsFollowTheWeightsAndNeverDrawAWeightOfZero) {
    const ItemManager& items = ItemManager::getInstance();
    engine::Random::seed(3);
    int total = 0;
    for (const ItemInfo& row : items.mlst_Items) total += row.mn_Percent;
    std::map<int, int> drawn;
    const int n = 40000;
    for (int i = 0; i < n; ++i) ++drawn[items.getRandomItemType()];
    for (const ItemInfo& row : items.mlst_Items) {
        const double expected = double(row.mn_Percent) / total;
        // Indexing the map adds a 0 for a kind that was not drawn, so a missing kind counts as
        // zero draws.
        EXPECT_NEAR(double(drawn[row.mn_Index]) / n, expected, 0.01) << row.mn_Index;
        if (row.mn_Percent == 0) {
            EXPECT_EQ(drawn[row.mn_Index], 0) << row.mn_Index;
        }
    }
}

// Level-up rewards: at each level only the rows open by then are drawn, in proportion to their weights (a
// chi-square test over a seeded run), and a row opens at its appear level exactly.
TEST(ItemManagerTable, LevelUpRewardsFollowTheWeightsOfTheRowsOpenAtTheLevel) {
    const ItemManager& items = ItemManager::getInstance();
    engine::Random::seed(11);
    int highestAppear = 0;
    for (const Item_LevelUpReward& row : items.mlst_LevelUpRewards) highestAppear = std::max(highestAppear, row.mn_AppearLevel);
    ASSERT_GT(highestAppear, 0) << "the table has a row that opens later";
    // The levels one below and exactly at the highest appear level show the last row shut and then
    // open.
    for (int level : {0, highestAppear - 1, highestAppear, 250}) {
        std::map<const Item_LevelUpReward*, int> drawn;
        const int n = 30000;
        // Draws are counted by row address, so getLevelUpReward() has to return a pointer into
        // mlst_LevelUpRewards itself. A null result is counted under its own key and caught by the
        // check after the loop.
        for (int i = 0; i < n; ++i) ++drawn[items.getLevelUpReward(level)];
        int total = 0, open = 0;
        for (const Item_LevelUpReward& row : items.mlst_LevelUpRewards)
            if (row.mn_AppearLevel <= level) total += row.mn_AppearPercent, ++open;
        double chi2 = 0;
        for (const Item_LevelUpReward& row : items.mlst_LevelUpRewards) {
            const int got = drawn.count(&row) ? drawn[&row] : 0;
            if (row.mn_AppearLevel > level) {
                EXPECT_EQ(got, 0) << "row " << row.mn_Index << " is not open at level " << level;
                continue;
            }
            // The expected count is the divisor in the next step, so an open row needs a weight
            // above zero. As an example, a weight of 20 in a total of 100 expects 6000 of the
            // 30000 draws; 6100 draws would add 100 * 100 / 6000, about 1.67, to the sum.
            const double expected = double(n) * row.mn_AppearPercent / total;
            chi2 += (got - expected) * (got - expected) / expected;
        }
        EXPECT_EQ(drawn.count(nullptr), 0u);
        // 99.9 % point of chi-square for up to 7 degrees of freedom.
        EXPECT_LT(chi2, 24.3) << "level " << level << " over " << open << " rows";
    }
}

// The amount curve runs to level 300 whatever a row's level maximum says, and the reward text carries it.
TEST(ItemManagerTable, LevelUpRewardAmountsGrowWithTheLevel) {
    Item_LevelUpReward gems;
    gems.mstr_Name = "보석 {0}개";
    gems.setMakeNumber(5, 3, 100, 5);  // 3 gems, x1 and +0.05 a level, cut to whole gems
    EXPECT_EQ(gems.getValue(0), 3u);
    EXPECT_EQ(gems.getValue(19), 3u);
    EXPECT_EQ(gems.getValue(20), 4u) << "the level 0 value already takes one growth step";
    EXPECT_EQ(gems.getValue(21), 5u);
    EXPECT_GT(gems.getValue(300), gems.getValue(5)) << "not held at the row's level maximum";
    EXPECT_EQ(gems.getValue(400), gems.getValue(300));
    EXPECT_EQ(gems.getString(21), "보석 5개");

    Item_LevelUpReward gold;
    gold.mstr_Name = "{0}골드";
    // The value at level 0 has already grown once by 110 percent: 300 * 1.1 = 330, with nothing
    // added.
    gold.setMakeNumber(300, 300, 110, 0);
    EXPECT_EQ(gold.getString(0), "330골드");
}

// Grant strings against a fresh player, in a settings folder of their own (they save).
class GrantTest : public BaseFixture {
protected:
    // The cannon manager outlives each test, so it is loaded afresh here to drop levels and
    // options left by an earlier one.
    GrantTest() { CannonManager::getInstance().load(); }
    // This body runs before the base fixture's destructor, so the reload happens while the base
    // fixture is still in place.
    ~GrantTest() override { CannonManager::getInstance().load(); }
    ItemManager& items = ItemManager::getInstance();
    GameData& data = GameData::getInstance();
};

TEST_F(GrantTest, PairsPayInOrderAndReturnTheirMessagesLineByLine) {
    EXPECT_EQ(items.ApplyItemString("GOLD|100|CASH|5"), "100골드를 획득했습니다\n5보석을 획득했습니다");
    EXPECT_EQ(data.getGold(), 100u);
    EXPECT_EQ(data.getCash(), 5u);
    // Two pairs were paid but the string was saved once: the save belongs to the call, not to the
    // pair.
    EXPECT_EQ(data.getSaveCnt(), 1);

    EXPECT_EQ(items.ApplyItemString("SPEEDUP|150"), "1.5배속을 획득했습니다");
    // The grant adds 150 beside the 100 already there; the message shows it divided by 100, as
    // 1.5.
    EXPECT_EQ(data.mlst_Speed, (std::vector<int>{100, 150}));
    EXPECT_EQ(items.ApplyItemString("AUTOPLAY|1|REMOVEAD|1|ITEMGENERATE|1|DAILYARTEFACT|2"),
              "오토플레이 기능이 활성화 되었습니다.\n광고가 제거 되었습니다.\n5분마다 폭탄/감전/신성한 결정체가 생성됩니다.\n"
              "정액제 아티펙트 뽑기권 2장을 획득했습니다.");
    EXPECT_EQ(data.getCanAutoPlay(), 1);
    EXPECT_TRUE(data.getRemoveAds());
    EXPECT_TRUE(data.mbln_ItemGenerator);
    EXPECT_EQ(data.getFreeArtefact(), 2);
}

TEST_F(GrantTest, AnArtefactRisesUntilItsMaximumAndThenPaysNothing) {
    CannonArtefactInfo* artefact = CannonManager::getInstance().getArtefact(3);
    // One level below the maximum, so the first grant lands exactly on it and the second has
    // nowhere to go.
    artefact->setLevel(artefact->mn_LevelMax - 1);
    EXPECT_EQ(items.ApplyItemString("ARTEFACT|3"), "아티팩트가 추가 되었습니다.");
    EXPECT_EQ(artefact->getLevel(), artefact->mn_LevelMax);
    EXPECT_EQ(items.ApplyItemString("ARTEFACT|3"), "");
    EXPECT_EQ(artefact->getLevel(), artefact->mn_LevelMax);
    // Indexes outside the table pay nothing and give no message.
    EXPECT_EQ(items.ApplyItemString("ARTEFACT|9999|ARTEFACT|-1"), "");
}

TEST_F(GrantTest, ASkinGrantShowsAndCompletesTheSkinEvenWhenTheShopShowsItAlready) {
    SkinManager& skins = SkinManager::getInstance();
    // The fixture reloads only the cannons, so this test loads the skins itself, here and again at
    // its end.
    skins.load();
    EXPECT_EQ(items.ApplyItemString("SKINALLOPEN|3"), "스킨이 추가 되었습니다.");
    // A newly opened skin goes to the end of the open list, so the last entry is the one just
    // granted.
    EXPECT_EQ(skins.getOpenItem(skins.getOpenCount() - 1)->mn_Index, 3);
    EXPECT_EQ(skins.getItem(3)->countNotHave(), 0);
    EXPECT_EQ(items.ApplyItemString("SKINALLOPEN|3"), "이미 추가된 스킨입니다.");
    // Skin 0 is on show from the start; bought, it still comes whole.
    EXPECT_EQ(items.ApplyItemString("SKINALLOPEN|0"), "스킨이 추가 되었습니다.");
    EXPECT_EQ(skins.getItem(0)->countNotHave(), 0);
    EXPECT_EQ(items.ApplyItemString("SKINALLOPEN|99"), "");
    skins.load();
}

// One of the 30 days is paid at once, giving 15 gems and one artefact ticket. The other 29 are
// kept as a count, with a grant string that describes a single day.
TEST_F(GrantTest, TheDailyPackagePaysTheFirstDayAtOnceAndLeavesTwentyNine) {
    EXPECT_EQ(items.ApplyItemString("DAILYPACKAGE_x30Daysx15Cashx1Artefact|1"), "");
    EXPECT_EQ(data.getCash(), 15u);
    EXPECT_EQ(data.getFreeArtefact(), 1);
    EXPECT_EQ(data.mn_DailyCount, 29);
    EXPECT_EQ(data.mstr_DailyReward, "DAILYCASH|15|DAILYARTEFACT|1");
}

TEST_F(GrantTest, DueDaysArePaidOnceUntilTheNextLoginSaysSoAgain) {
    data.mstr_DailyRewardDo = "DAILYCASH|15|DAILYARTEFACT|1";
    // Three due days pay 3 * 15 = 45 gems and 3 * 1 = 3 tickets.
    data.mn_DailyCountDo = 3;
    items.checkDailyItem();
    EXPECT_EQ(data.getCash(), 45u);
    EXPECT_EQ(data.getFreeArtefact(), 3);
    items.checkDailyItem();  // a second battle in the same session
    EXPECT_EQ(data.getCash(), 45u);

    // Only the count is set again, and the payout still works: the reward string stays after a
    // payment, and it is the count that stops a second one.
    data.mn_DailyCountDo = 1000000;  // no package lasts that long
    items.checkDailyItem();
    EXPECT_EQ(data.getCash(), 45u + 15u * ItemManager::kMaxDailyDays);
}

// The number in each case is the gems expected. A bad amount or a missing key or value ends the
// reading, but pairs before it stay paid: "CASH|2|GOLD|7|CASH" gives 2 gems and 7 gold. An unknown
// key with a good amount is passed over, so the CASH after NOSUCHKEY still pays 4. The amount
// 4294967396 is 2^32 + 100 and would turn into 100 if cut to 32 bits.
TEST_F(GrantTest, MalformedPairsStopThePayoutWhereTheyStand) {
    const std::pair<const char*, uint64_t> cases[] = {
        {"GOLD|-5|CASH|3", 0},     {"GOLD", 0},          {"GOLD|1x|CASH|3", 0}, {"GOLD|4294967396", 0},
        {"CASH|2|GOLD|7|CASH", 2}, {"NOSUCHKEY|5|CASH|4", 4}, {"|CASH|4", 0},       {"", 0}};
    for (auto [text, cash] : cases) {
        // Assigning a new value resets the player in place, so the reference stays good and each
        // case starts from zero.
        data = GameData();
        items.ApplyItemString(text);
        EXPECT_EQ(data.getCash(), cash) << text;
        // Wrapping one side in std::string compares the characters; two char pointers would
        // compare addresses.
        EXPECT_EQ(data.getGold(), text == std::string("CASH|2|GOLD|7|CASH") ? 7u : 0u) << text;
    }
}

TEST_F(GrantTest, RandomGrantStringsNeverBreakTheReader) {
    std::mt19937 random(77);
    const std::string pieces[] = {"|", "GOLD", "CASH", "ARTEFACT", "SPEEDUP", "-1", "0", "2147483647", "99999999999",
                                  "DAILYCASH", "SKINALLOPEN", "x", "1"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // Up to eleven pieces are joined with no separator between them, so they can fuse into new
        // words such as "GOLD1", and a length of zero gives an empty string.
        for (int n = int(random() % 12); n > 0; --n) text += pieces[random() % std::size(pieces)];
        items.ApplyItemString(text);
    }
    // This comes to at least one save per string on average, though many of the strings pay
    // nothing.
    EXPECT_GE(data.getSaveCnt(), 300);
}

// Pickups on a battle field with the player's base on it.
class PickupTest : public BaseFixture {
protected:
    // The scene gets its item parent and its player before any test drops a pickup. The appear
    // time of 2 is the two-second wait that the fade tests count from.
    PickupTest() {
        CannonManager::getInstance().load();
        ItemPrefabs::add();
        engine::GameObject* sceneObject = world.create("SceneGame");
        scene = sceneObject->addComponent<SceneGame>();
        scene->mtrans_Items = world.create("Items");
        player = makeBase(UNITSIDE_PLAYER, {{0, 0}});
        player->mpt_ArtefactValues[ARTEFACTTYPE_ITEM_ABILITYTIME].set(10);
        player->mpt_ArtefactValues[ARTEFACTTYPE_ITEM_APPEARTIME].set(2);
        scene->setPlayerUnit(player->gameObject());
    }
    ~PickupTest() override { CannonManager::getInstance().load(); }

    // Pickups in play: collected and faded ones wait parked in their pools.
    int onField() const {
        int n = 0;
        for (const engine::GameObject* pickup : scene->mtrans_Items->children()) n += pickup->activeSelf() ? 1 : 0;
        return n;
    }

    ItemManager& items = ItemManager::getInstance();
    GameData& data = GameData::getInstance();
    SceneGame* scene = nullptr;
    Unit* player = nullptr;
};

TEST_F(PickupTest, TouchingAPickupCollectsItOnce) {
    // Close enough to the block at the origin to touch it without being moved.
    engine::GameObject* pickup = items.generate({0.2f, 0}, 1, 0);
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->parent(), scene->mtrans_Items);
    engine::Handle<engine::GameObject> handle(pickup);
    frames(3);
    EXPECT_FALSE(handle.activeAlive());
    // Three frames have passed by now, so a pickup that went on paying after the first touch would
    // show more than one ability.
    ASSERT_EQ(player->mlst_ItemAbilities.size(), 1u);
    EXPECT_EQ(player->mlst_ItemAbilities[0]->mp_Info->mn_Index, 1);
}

TEST_F(PickupTest, GoldCoinsPayTheBasesCoinValueTwiceInDoubleGoldMode) {
    const uint64_t coin = uint64_t(items.getItem(0)->mn_DefaultValue1);
    items.generate({0, 0}, 0, 0);
    frames(3);
    EXPECT_EQ(data.getGold(), coin);
    data.setForceGold2XMode(60);
    items.generate({0, 0}, 0, 0);
    frames(3);
    // One coin from the first drop and two from the second, made in double gold mode, add up to
    // three.
    EXPECT_EQ(data.getGold(), coin * 3);
}

TEST_F(PickupTest, StocksAndGemsGrowAndAFullCollectionTakesNoOptionCannon) {
    // Clears the starting stock, so that the 1 expected below can only come from the pickup.
    data.setItem_Bomb(0);
    for (int kind : {7, 11, 10}) items.generate({0, 0}, kind, 0);
    frames(3);
    EXPECT_EQ(data.getItem_Bomb(), 1);
    EXPECT_EQ(data.getCash(), 1u);
    EXPECT_EQ(CannonManager::getInstance().countCannonOptions(), 1);

    // One option cannon is already held, so a maximum of 1 means the collection is full. The next
    // pickup still has to leave the field, although it adds nothing.
    data.setOptionCannonMax(1);
    data.setNomoreOptionWaning(true);
    items.generate({0, 0}, 10, 0);
    frames(3);
    EXPECT_EQ(CannonManager::getInstance().countCannonOptions(), 1);
    EXPECT_EQ(onField(), 0);
}

TEST_F(PickupTest, AnUncollectedPickupFadesAfterItsWaitAndGoes) {
    // Far from the base at the origin, so nothing collects it and only time can remove it.
    engine::GameObject* pickup = items.generate({30, 30}, 2, 0);
    engine::Handle<engine::GameObject> handle(pickup);
    // Halfway through the fade the alpha should be near one half; the limit of 0.6 leaves room for
    // frame steps.
    seconds(2.0 + Item::kFadeTime / 2);
    ASSERT_TRUE(handle.alive());
    EXPECT_LT(pickup->find("Image")->getComponent<engine::SpriteRenderer>()->color().a, 0.6f);
    seconds(Item::kFadeTime / 2 + 0.1);
    EXPECT_FALSE(handle.activeAlive());
}

TEST_F(PickupTest, ANewDropOfAPictureRenewsAGoneOneAsIfNew) {
    engine::GameObject* faded = items.generate({30, 30}, 2, 0);
    seconds(2.0 + Item::kFadeTime + 0.1);
    ASSERT_FALSE(faded->activeSelf());

    engine::GameObject* pickup = items.generate({30, 30}, 2, 0);
    EXPECT_EQ(pickup, faded);  // parked, not torn down: the drop made nothing
    EXPECT_EQ(onField(), 1);
    EXPECT_FLOAT_EQ(pickup->find("Image")->getComponent<engine::SpriteRenderer>()->color().a, 1.0f);
    seconds(1.9);  // it waits its whole time again
    EXPECT_TRUE(pickup->activeSelf());
    pickup->setPosition({0, 0});
    frames(3);
    EXPECT_FALSE(pickup->activeSelf());
    EXPECT_EQ(player->mlst_ItemAbilities.size(), 1u);  // collected: the one before was never eaten

    const uint64_t gold = data.getGold();
    engine::GameObject* pouch = items.generate({0, 0}, ItemManager::kGoldPouch, 40);
    frames(3);
    EXPECT_FALSE(pouch->activeSelf());
    const uint64_t paid = data.getGold();
    EXPECT_GT(paid, gold);
    // Dropped with 0 where the first pouch had 40, so gold left over in the reused object would
    // show up in the total.
    engine::GameObject* again = items.generate({0, 0}, ItemManager::kGoldPouch, 0);
    EXPECT_EQ(again, pouch);
    frames(3);
    EXPECT_FALSE(again->activeSelf());  // collected again
    EXPECT_EQ(data.getGold(), paid);    // and it carried nothing of the first one's gold
}

TEST_F(PickupTest, TheMagnetPullsPickupsToTheBase) {
    engine::GameObject* magnet = world.create("ItemMagnetic");
    magnet->setLayer(engine::Layer::ITEM_MAGNETIC);
    magnet->addComponent<engine::CircleCollider>(1.0f)->setIsTrigger(true);
    magnet->addComponent<ItemMagnetic>();
    scene->mp_ItemMagnetic = magnet;
    player->mpt_ArtefactValues[ARTEFACTTYPE_ITEM_MAGNETIC].set(25);  // reach 0.5 + 5
    // Called once the magnet is known to the scene and the artefact value is set, because it needs
    // both to give the magnet its reach. At 5.5 that covers the pickup 4 units away.
    player->calcAbility();
    engine::GameObject* pickup = items.generate({4, 0}, 2, 0);
    engine::Handle<engine::GameObject> handle(pickup);
    seconds(1.5);
    EXPECT_FALSE(handle.activeAlive());
    EXPECT_EQ(player->mlst_ItemAbilities.size(), 1u);
}

TEST_F(PickupTest, ClearTakesEveryPickupOffTheField) {
    // Index -1 leaves the choice of kind to the manager, and x = 20 keeps all five out of the
    // base's reach until clear() is called.
    for (int i = 0; i < 5; ++i) items.generate({20, float(i)}, -1, 0);
    EXPECT_EQ(onField(), 5);
    items.clear();
    frames(1);
    EXPECT_EQ(onField(), 0);
}

}  // namespace
