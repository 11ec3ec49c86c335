/*
 * Checks option cannons through the manager that holds them: how a drawn number becomes a grade,
 * what a new cannon is given, how merging, pricing and selling use its numbers, and how the list
 * is written to a text and read back. The cases work on the shared manager and player data, and
 * several edit table rows in place, so the fixture reloads the tables and resets the player before
 * and after each one. Cannons built by hand give exact sums, while drawn ones are held to ranges,
 * counts or a seeded frequency.
 */
#include "progression/CannonOptionItem.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "battle/AbilityType.h"
#include "data/GameData.h"
#include "engine/Random.h"
#include "progression/CannonInfo.h"
#include "progression/CannonManager.h"

namespace {

// The shipped tables, reloaded around every test; fresh player state.
class CannonOptionItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        cannons.load();
        GameData::getInstance() = GameData();
        engine::Random::seed(11);
    }
    void TearDown() override {
        // Tests write prices, caps and artefact values straight into the shared tables; without
        // this reload those values would leak into whatever uses the manager next.
        cannons.load();
        GameData::getInstance() = GameData();
    }

    // An option cannon of the first kind with the given abilities (row index, value).
    CannonOptionItem make(std::vector<std::pair<int, int>> abilities) {
        CannonOptionItem item;
        item.setInfo(&cannons.mlst_CannonOptionInfos.at(0));
        for (auto [index, value] : abilities) {
            CannonOptionAbility a;
            // The ability points at the manager's own row, so a cap edited in that row counts for
            // this cannon as well.
            a.mp_Item = cannons.getCannonOptionAbilityItem(index);
            a.setValue(value);
            item.addAbilityItem(a);
        }
        return item;
    }
    // The artefact's value is set through its first level's value, at level 0.
    void setArtefact(ARTEFACTTYPE type, int value) {
        CannonArtefactInfo* artefact = cannons.getArtefact(type);
        artefact->mn_ValueDefault = value;
        artefact->setLevel(0);
    }

    CannonManager& cannons = CannonManager::getInstance();
};

// Each grade is tested at its first and last draw. The upper bounds grow fourfold, 5, 20, 80 and
// so on up to 20480, so a lower number is the rarer grade.
TEST(CannonOptionGrade, DrawsMapToGradesAtTheirBounds) {
    const std::pair<int, CANNONOPTION_GRADE> cases[] = {
        {0, CANNONOPTION_GRADE_TRANSCENDENCE}, {4, CANNONOPTION_GRADE_TRANSCENDENCE}, {5, CANNONOPTION_GRADE_GOD},
        {19, CANNONOPTION_GRADE_GOD},          {20, CANNONOPTION_GRADE_LEGEND},       {79, CANNONOPTION_GRADE_LEGEND},
        {80, CANNONOPTION_GRADE_RARE},         {319, CANNONOPTION_GRADE_RARE},        {320, CANNONOPTION_GRADE_HIGH},
        {1279, CANNONOPTION_GRADE_HIGH},       {1280, CANNONOPTION_GRADE_NORMAL},     {5119, CANNONOPTION_GRADE_NORMAL},
        {5120, CANNONOPTION_GRADE_LOW},        {20479, CANNONOPTION_GRADE_LOW}};
    for (auto [r, grade] : cases) EXPECT_EQ(CannonOptionItem::gradeOfDraw(r), grade) << r;
}

TEST_F(CannonOptionItemTest, NewCannonsGetAsManyAbilitiesAsTheirGradeAndFreshUnitIndices) {
    GameData::getInstance().setUnitIndex(3);
    std::set<int> seen;
    int low = 0;
    for (int i = 0; i < 400; ++i) {
        CannonOptionItem* item = cannons.makeCannonOption(0);
        ASSERT_TRUE(item->mp_Info);
        // The grade's numeric value is the ability count, so reordering the enum would change how
        // many abilities a new cannon gets.
        EXPECT_EQ(item->getAbilitiesCount(), int(item->getGrade()));
        EXPECT_EQ(item->getLevel(), 0);
        EXPECT_TRUE(item->mbln_New);
        EXPECT_TRUE(seen.insert(item->getUnitIndex()).second);
        low += item->getGrade() == CANNONOPTION_GRADE_LOW ? 1 : 0;
        for (const CannonOptionAbility& a : item->mlst_Abilities) EXPECT_LE(a.mp_Item->mn_AppearLevel, 0);
    }
    EXPECT_EQ(*seen.begin(), 3);
    // Draws 5120 to 20479 are 15360 of 20480, which is 0.75. With 400 cannons one standard
    // deviation is about 0.022, so 0.06 leaves nearly three.
    EXPECT_NEAR(low / 400.0, 0.75, 0.06);

    // A counter that fell behind the cannons held does not hand out a number in use.
    GameData::getInstance().setUnitIndex(0);
    // The 400 cannons above hold 3 to 402, so the next free number is 403 although the counter
    // says 0.
    EXPECT_EQ(cannons.makeCannonOption(0)->getUnitIndex(), 403);
}

TEST_F(CannonOptionItemTest, AbilityValuesComeFromTheRowsRangeWithoutItsTop) {
    CannonOptionAbilityItem row;
    row.mn_ValueMin = 5;
    row.mn_ValueMax = 10;
    std::set<int> values;
    // With five possible values, 500 draws practically cannot miss one, so the set shows both ends
    // of the range: 5 appears and 10 does not.
    for (int i = 0; i < 500; ++i) {
        CannonOptionAbility a;
        a.setItem(&row);
        values.insert(a.getValue());
    }
    EXPECT_EQ(values, (std::set<int>{5, 6, 7, 8, 9}));
}

TEST_F(CannonOptionItemTest, MergingAddsAShareOfTheSourceCappedAndOneLevel) {
    // Rows 0 and 6 are both attack abilities; row 0 caps at 50.
    cannons.getCannonOptionAbilityItem(0)->mn_AbilityMax = 45;
    setArtefact(ARTEFACTTYPE_CANNONOPTION_COMBINE_UP, 20);
    CannonOptionItem target = make({{0, 35}, {1, 10}});
    const CannonOptionItem source = make({{0, 40}, {2, 9}});
    const uint64_t price = source.getPrice();
    const int hp = source.getHP(), attack = source.getAttack();

    target.addLevel(source);
    // 20 percent of the source's 40 is 8, and 35 + 8 = 43.
    EXPECT_EQ(target.getAbilityValue(ABILITYTYPE_MORE_ATTACK), 43);
    EXPECT_EQ(target.getAbilityValue(ABILITYTYPE_MORE_HP), 10);        // the source had none
    EXPECT_EQ(target.getAbilityValue(ABILITYTYPE_CANNON_SPEEDUP), 0);  // lost with the source
    // The expected shares repeat the float arithmetic and the rounding up on purpose; computing
    // them in integers or doubles could differ by one.
    EXPECT_EQ(target.mn_GoldAdd.get(), uint64_t(std::ceil(0.2f * float(price))));
    EXPECT_EQ(target.mn_HPAdd.get(), int(std::ceil(0.2f * float(hp))));
    EXPECT_EQ(target.mn_AttackAdd.get(), int(std::ceil(0.2f * float(attack))));
    EXPECT_EQ(target.getLevel(), 1);
    target.addLevel(source);
    // A second share would give 43 + 8 = 51, so the lowered cap of 45 decides. The level still
    // rises.
    EXPECT_EQ(target.getAbilityValue(ABILITYTYPE_MORE_ATTACK), 45);
    EXPECT_EQ(target.getLevel(), 2);

    // With a share of 0 the merge passes on no values, yet it still counts as one level.
    setArtefact(ARTEFACTTYPE_CANNONOPTION_COMBINE_UP, 0);
    CannonOptionItem plain = make({{0, 35}});
    plain.addLevel(source);
    EXPECT_EQ(plain.getAbilityValue(ABILITYTYPE_MORE_ATTACK), 35);
    EXPECT_EQ(plain.mn_GoldAdd.get(), 0u);
    EXPECT_EQ(plain.getLevel(), 1);
}

TEST_F(CannonOptionItemTest, StatsAndPriceFollowAbilitiesAbsorbedValuesAndTheSellingBonus) {
    CannonOptionItem item = make({{3, 10}, {0, 10}, {1, 25}});
    CannonInfo& row = *cannons.getCannonInfo(item.mp_Info->mn_CannonIndex, 0);
    row.msv_Price.set(1000);
    item.mn_GoldAdd.set(500);
    setArtefact(ARTEFACTTYPE_CANNON_SELL_PRICE_UP, 20);
    // Price and absorbed gold are summed first, 1000 + 500 = 1500. The ability's 10 percent and
    // the artefact's 20 percent are then added together, giving 1500 * 1.3 = 1950; applied one
    // after the other they would give 1980.
    EXPECT_EQ(item.getPrice(), 1950u);

    item.mn_AttackAdd.set(5);
    const int a = row.mn_AttackValue + 5;
    // The absorbed 5 is part of the base the percentage works on, and the bonus is rounded up
    // before it is added.
    EXPECT_EQ(item.getAttack(), a + int(std::ceil(float(10 * a) / 100.0f)));
    EXPECT_EQ(item.getHP(), row.mn_HP + int(std::ceil(float(25 * row.mn_HP) / 100.0f)));
    EXPECT_FLOAT_EQ(item.getAttackSpeed(), 1000.0f / float(row.mn_AttackTime));
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(item.getName().rfind("[A6AEA2]", 0), 0u);
}

TEST_F(CannonOptionItemTest, SellingPaysThePriceAndFreesTheSlot) {
    CannonOptionItem* item = cannons.makeCannonOption(0);
    // Number and price are copied before the sale, because selling removes the cannon from the
    // manager's list and the pointer must not be used afterwards.
    const int unit = item->getUnitIndex();
    const uint64_t price = item->getPrice();
    cannons.getCannonSlot(7)->setAddCannonIndex(unit);
    ASSERT_TRUE(item->isEquiped());
    item->doSell();
    EXPECT_EQ(GameData::getInstance().getGold(), price);
    EXPECT_EQ(cannons.countCannonOptions(), 0);
    EXPECT_EQ(cannons.getCannonSlot(7)->getAddCannonIndex(), -1);
}

TEST_F(CannonOptionItemTest, OptionDataRoundTripsAndReadsEveryOlderVersion) {
    EXPECT_EQ(cannons.getMakeString_Option(), "4|0");
    for (int i = 0; i < 5; ++i) cannons.makeCannonOption(20);
    // This amount does not fit in 32 bits, so the round trip fails if gold is narrowed anywhere on
    // the way.
    cannons.getCannonOptions(2)->mn_GoldAdd.set(123456789012ull);
    cannons.getCannonOptions(2)->setLevel(4);
    const std::string saved = cannons.getMakeString_Option();
    cannons.setMakeString_Option(saved);
    EXPECT_EQ(cannons.getMakeString_Option(), saved);
    // Freshly made cannons carry the new mark; cannons read from a text do not.
    EXPECT_FALSE(cannons.getCannonOptions(0)->mbln_New);

    const int kind = cannons.mlst_CannonOptionInfos.at(1).mn_CannonIndex;
    const std::string k = std::to_string(kind);
    // A text starts with version and cannon count. Each cannon then has unit index, kind, level,
    // grade, gold, HP, attack, ability count and a row and value per ability. Version 1 lacks
    // grade and the three absorbed values, version 2 lacks those three, version 3 lacks only
    // attack; what a version lacks reads as the lowest grade or 0.
    const struct {
        std::string text;
        CANNONOPTION_GRADE grade;
        uint64_t gold;
        int hp, attack;
    } versions[] = {{"1|1|7|" + k + "|2|1|0|9", CANNONOPTION_GRADE_LOW, 0, 0, 0},
                    {"2|1|7|" + k + "|2|3|1|0|9", CANNONOPTION_GRADE_RARE, 0, 0, 0},
                    {"3|1|7|" + k + "|2|3|50|6|1|0|9", CANNONOPTION_GRADE_RARE, 50, 6, 0},
                    {"4|1|7|" + k + "|2|3|50|6|8|1|0|9", CANNONOPTION_GRADE_RARE, 50, 6, 8}};
    for (const auto& v : versions) {
        SCOPED_TRACE(v.text);
        cannons.setMakeString_Option(v.text);
        ASSERT_EQ(cannons.countCannonOptions(), 1);
        const CannonOptionItem* item = cannons.getCannonOptions(0);
        EXPECT_EQ(item->getUnitIndex(), 7);
        EXPECT_EQ(item->mp_Info, &cannons.mlst_CannonOptionInfos[1]);
        EXPECT_EQ(item->getLevel(), 2);
        EXPECT_EQ(item->getGrade(), v.grade);
        EXPECT_EQ(item->mn_GoldAdd.get(), v.gold);
        EXPECT_EQ(item->mn_HPAdd.get(), v.hp);
        EXPECT_EQ(item->mn_AttackAdd.get(), v.attack);
        EXPECT_EQ(item->getAbilityValue(ABILITYTYPE_MORE_ATTACK), 9);
        EXPECT_EQ(item->getComposeCount(), 0);
    }
    // Another version changes nothing; "null" and "" are the empty list.
    cannons.setMakeString_Option("5|0");
    EXPECT_EQ(cannons.countCannonOptions(), 1);
    cannons.setMakeString_Option("null");
    EXPECT_EQ(cannons.countCannonOptions(), 0);
}

TEST_F(CannonOptionItemTest, StoredCannonsOfLostKindsGoAndRepeatedUnitIndicesAreRenumbered) {
    const std::string k = std::to_string(cannons.mlst_CannonOptionInfos.at(0).mn_CannonIndex);
    // Four cannons: unit 5 with grade 9 and one ability of row 424242, unit 5 of kind 999, unit 5
    // again with HP -7, and unit 2 at level -3. The reader must consume every field of the dropped
    // kind, or the cannons after it would be read out of step.
    cannons.setMakeString_Option("4|4|5|" + k + "|0|9|0|0|0|1|424242|3|5|999|0|0|0|0|0|0|5|" + k +
                                 "|0|0|0|-7|0|0|2|" + k + "|-3|0|0|0|0|0");
    ASSERT_EQ(cannons.countCannonOptions(), 3);  // kind 999 is gone
    EXPECT_EQ(cannons.getCannonOptions(0)->getGrade(), CANNONOPTION_GRADE_TRANSCENDENCE);  // 9 held to the top
    EXPECT_EQ(cannons.getCannonOptions(0)->getAbilitiesCount(), 0);                       // row 424242 is gone
    EXPECT_EQ(cannons.getCannonOptions(1)->getUnitIndex(), 6);                            // 5 was taken
    EXPECT_EQ(cannons.getCannonOptions(1)->mn_HPAdd.get(), 0);
    EXPECT_EQ(cannons.getCannonOptions(2)->getUnitIndex(), 2);
    EXPECT_EQ(cannons.getCannonOptions(2)->getLevel(), 0);
}

TEST_F(CannonOptionItemTest, RandomOptionDataNeverBreaksTheReader) {
    for (int i = 0; i < 3; ++i) cannons.makeCannonOption(30);
    const std::string good = cannons.getMakeString_Option();
    std::mt19937 random(99);
    // The two long numbers overflow 32 and 64 bits. Pieces are joined without a separator, so
    // digits also run together into other numbers.
    const std::string pieces[] = {"|", "4", "1", "0", "-1", "800", "999999999999", "18446744073709551616", "x", "5"};
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // Odd rounds overwrite one byte of a good text and cut it at a random length, from empty
        // to whole; even rounds string together up to 39 pieces.
        if (round % 2) {
            text = good;
            text[random() % text.size()] = char(random() % 256);
            text.resize(random() % (text.size() + 1));
        } else {
            for (int n = int(random() % 40); n > 0; --n) text += pieces[random() % std::size(pieces)];
        }
        // The list is not cleared between rounds, so a text that is refused leaves the earlier
        // cannons, and they must still pass the checks below.
        cannons.setMakeString_Option(text);
        std::set<int> units;
        for (const auto& item : cannons.mlst_CannonOptions) {
            ASSERT_TRUE(item->mp_Info);
            EXPECT_TRUE(units.insert(item->getUnitIndex()).second) << text;
            EXPECT_GE(item->getLevel(), 0);
        }
    }
}

}  // namespace
