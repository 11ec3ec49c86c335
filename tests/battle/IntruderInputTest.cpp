// Other players' layout strings are outside input: whatever they say, an intruder made from one
// fights without a fault (the sanitizer build aborts on any signed overflow).
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "EnemyFixture.h"
#include "battle/BattleScene.h"
#include "battle/SceneGame.h"
#include "shared/UnitLayout.h"
#include "shared/TavSave.h"
#include "util/TavText.h"

using engine::GameObject;

namespace {

// Builds on the enemy fixture because fire() needs its unit registry and bullet templates.
class IntruderOverflowTest : public EnemyFixture {};

// The row's attack and the extra attack are both INT_MAX, so a plain 32-bit sum would have to hold
// 4294967294 and overflow. The block also starts with INT_MAX hit points, so the hit has to land
// on exactly 0 and not below it.
TEST_F(IntruderOverflowTest, TheLargestExtraAttackHitsBlocksAndEnemiesWithoutOverflow) {
    Unit* owner = makeBase(UNITSIDE_OTHERPLAYER, {{0, -20}});
    Unit* player = makeBase(UNITSIDE_PLAYER, {{0, 0}}, INT_MAX);
    EnemyInfo kind = enemyRow(0, 1000);
    Enemy* enemy = makeEnemy(kind, {6, 0});
    CannonInfo info = row(INT_MAX);
    frames(1);

    Bullet* shot = fire(owner, info, {0, 0});
    // fire() puts its shots on the player's bullet layer. This one has to strike the player's own
    // base, so it changes layer before a frame runs; the second shot keeps the default and meets
    // the enemy.
    shot->gameObject()->setLayer(engine::Layer::OTHERPLAYER_BULLET);
    shot->mn_AddAttackPower = INT_MAX;
    frames(2);
    EXPECT_EQ(block(player, 0)->getHP(), 0) << "the whole of the block's hit points, no more";
    EXPECT_FALSE(player->mlst_SubBlocks[0]->activeSelf());

    Bullet* other = fire(owner, info, {6, 0});
    other->mn_AddAttackPower = INT_MAX;
    frames(2);
    EXPECT_TRUE(enemy->mbln_Destroy);
}

// After a round trip through the writer and the reader, INT_MAX comes back as 100,000,000 and -5
// as 0, while the ability rows 0 and 1 keep their numbers.
TEST(IntruderLayoutTest, AmountsOfAnOptionCannonAreHeldWhereTheyAreRead) {
    const UnitLayoutOption huge{801, INT_MAX, INT_MAX, {{0, INT_MAX}, {1, -5}}};
    const auto read = UnitLayout::parseOptionString(UnitLayout::makeOptionString(huge), UnitLayout::kVersion);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mn_HPAdd, 100'000'000);
    EXPECT_EQ(read->mn_AttackAdd, 100'000'000);
    EXPECT_EQ(read->mlst_Abilities, (std::vector<std::pair<int32_t, int32_t>>{{0, 100'000'000}, {1, 0}}));
}

// Random layout strings, close enough to the real form to reach every reader: versions, skins,
// entries of every kind with option sections, remodelling and artefact levels, and numbers anywhere
// in the 32-bit range.
class LayoutFuzzer {
public:
    // A fixed seed gives the same strings on each run, so a failing round can be repeated.
    explicit LayoutFuzzer(unsigned seed) : mRandom(seed) {}

    std::string layout() {
        TavSave out = TavSave::makeInstance();
        // Repeated values in a pick list act as weights: version 4 holds three of the nine places
        // here.
        out.add(pick({4, 4, 4, 3, 2, 1, 0, 5, number()}));
        // Leaving a section out shifts the later fields forward, so the reader meets them in the
        // wrong place.
        if (chance(0.9)) out.add(base64Of({1, pick({-1, 0, 3, number()}), number()}));
        // The count written may be a lie. A huge one is followed by at most 30 entries and a
        // negative one by none.
        const int entries = chance(0.1) ? number() : int(upTo(25));
        out.add(entries);
        for (int i = 0; i < std::min(entries, 30); ++i) {
            // Mostly -1 to 20, which includes a slot just below the first.
            out.add(chance(0.8) ? int(upTo(22)) - 1 : number());
            out.add(pick({1, 1, 1, 0, 2}));
            const int kind = pick({0, 0, 1, 1, 1, 2, number()});
            out.add(kind);
            // Kind 0 is followed by a plain level, other kinds by EMPTY or an encoded section.
            if (kind == 0)
                out.add(chance(0.8) ? int(upTo(45)) : number());
            else if (chance(0.1))
                out.add("EMPTY");
            else
                out.add(optionSection());
        }
        if (chance(0.9)) out.add(levels());
        if (chance(0.9)) out.add(levels());
        std::string text = out.getData();
        if (chance(0.1)) text.resize(upTo(text.size() + 1));  // cut short anywhere
        return text;
    }

private:
    std::string optionSection() {
        std::vector<int> fields{pick({800, 801, 805, 811, 0, number()}), big(), big()};
        const int abilities = int(upTo(9));
        // One time in twenty the count written differs from the pairs that follow.
        fields.push_back(chance(0.05) ? number() : abilities);
        for (int i = 0; i < abilities; ++i) {
            fields.push_back(chance(0.8) ? int(upTo(12)) : number());
            fields.push_back(big());
        }
        return base64Of(fields);
    }
    std::string levels() {
        std::vector<int> fields{1, int(upTo(16))};
        for (int i = 0; i < fields[1]; ++i) fields.push_back(chance(0.7) ? int(upTo(60)) : number());
        return base64Of(fields);
    }
    std::string base64Of(const std::vector<int>& fields) {
        TavSave s = TavSave::makeInstance();
        for (int f : fields) s.add(f);
        return TavText::Base64Encode(s.getData());
    }
    // Mostly the ends of the range, where sums overflow.
    int big() { return pick({INT_MAX, INT_MAX - 1, INT_MIN, 1 << 30, number(), int(upTo(2000))}); }
    // The sum is made in 64 bits: a draw of 0 gives INT_MIN and 4294967295 gives INT_MAX.
    int number() { return int(int64_t(mRandom()) + INT_MIN); }
    uint64_t upTo(uint64_t n) { return n ? mRandom() % n : 0; }
    bool chance(double p) { return double(mRandom()) / double(std::mt19937::max()) < p; }
    int pick(std::initializer_list<int> values) { return *(values.begin() + upTo(values.size())); }

    // One engine serves each draw, so adding or removing a draw changes all the strings after it.
    std::mt19937 mRandom;
};

class IntruderFuzzTest : public BaseFixture {};

TEST_F(IntruderFuzzTest, RandomLayoutStringsBecomeIntrudersThatFightWithoutAFault) {
    GameData& data = GameData::getInstance();
    data.setCurrentSpeed(100);
    data.setLevel(5);
    BattleScene::build(world);
    SceneGame* scene = SceneGame::getInstance();
    UnitManager* units = UnitManager::getInstance();
    frames(1);
    LayoutFuzzer fuzz(20261224);
    int spawned = 0;
    for (int round = 0; round < 120; ++round) {
        scene->mlst_OtherUserInfo.push_back({round + 1, "가", round, fuzz.layout()});
        // A string may build no base. Comparing the count before and after tells such a round
        // apart, so that children().back() is read only when a new intruder was added.
        const int before = units->getIntrudersMade();
        scene->make_OtherPlayer(false);
        scene->blnRequestOtherPlayer = false;  // nobody answers fetches here
        if (units->getIntrudersMade() == before) continue;
        ++spawned;
        // Beside the player's base, where both fire at each other and at the enemies around.
        GameObject* intruder = units->mList_Units->children().back();
        intruder->setPosition(scene->getPlayerUnit()->position() + engine::Vec2{0, 3});
        EXPECT_FALSE(intruder->getComponent<Unit>()->mlst_SubBlocks.empty());
        frames(20);
        world.destroy(intruder);
    }
    // Without this floor the test could pass with nearly all strings turned away and no fighting
    // done.
    EXPECT_GT(spawned, 15) << "enough of them build a base to exercise the battle";
    frames(1);
    EXPECT_EQ(units->countOtherPlayer(), 0) << "no base without blocks stays on the field";
}

}  // namespace
