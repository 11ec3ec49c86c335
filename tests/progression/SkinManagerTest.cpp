/*
 * Checks the skin collection: the bonus a skin gives, which skins show, weighted draws, the save
 * text, and the pictures made from the worn skin. The fixture's tests share one SkinManager that
 * outlives them, so it is reloaded around each test. Ownership flags on the blocks are the state
 * beneath nearly everything: they give the counts, limit what can be drawn and go into the save
 * text. The worn skin is separate state, set through setUse, and it feeds the layout string and
 * the cannon pictures. Tests that build pictures first make an engine world current.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "battle/CannonPrefabs.h"
#include "shared/UnitLayout.h"
#include "data/GameData.h"
#include "shared/TavSave.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/ui/UISprite.h"
#include "progression/CannonInfo.h"
#include "progression/CannonManager.h"
#include "progression/SkinManager.h"
#include "util/TavText.h"

namespace {

// The shipped skin tables, fresh for every test: skins 0 and 1 (7 blocks each) are free, skin 2
// (7 blocks) shows at 7 owned blocks, skin 3 at 15.
class SkinManagerTest : public ::testing::Test {
  protected:
    // Loading clears whatever the shared manager held, and the fixed seed makes the random draws
    // the same in every run.
    void SetUp() override {
        skins.load();
        engine::Random::seed(11);
    }
    void TearDown() override { skins.load(); }

    // Marks the first n blocks of a skin, in the container's order, as owned. A larger n marks
    // them all, and blocks already owned stay so. It sets the flags directly and does not ask for
    // new skins to be shown.
    void own(int group, int n) {
        int k = 0;
        for (auto& [key, block] : skins.getItem(group)->mdic_Items)
            if (k++ < n) block.setHave(true);
    }

    SkinManager& skins = SkinManager::getInstance();
};

// Builds a skin by hand, apart from the shipped tables, so the bonus sums below depend only on
// these numbers: 5 as the base, 2 for each owned block and 20 more for all ten. No block starts
// owned.
SkinGroup tenBlockSkin() {
    SkinGroup group;
    group.mn_AbilityBasic = 5;
    group.mn_AbilityOne = 2;
    group.mn_Ability = 20;
    for (int n = 0; n < 10; ++n) {
        SkinItem block;
        block.mn_SubIndex1 = 2;
        block.mn_SubIndex2 = n;
        group.addItem(block);
    }
    return group;
}

}  // namespace

TEST(SkinGroupTest, BonusGrowsPerOwnedBlockAndAddsTheCompletionBonusOnlyWhenComplete) {
    SkinGroup group = tenBlockSkin();
    // Worked through: 5 + 0 = 5, 5 + 3 * 2 = 11, 5 + 9 * 2 = 23, and 5 + 10 * 2 + 20 = 45. Nine
    // blocks still miss the completion bonus.
    for (auto [count, value] : {std::pair{0, 5}, {3, 11}, {9, 23}, {10, 45}})
        EXPECT_EQ(group.getCalcAbilityValue(count), value) << count;

    // With nothing owned the skin is unusable, even though the calculation for a count of 0 gives
    // the base of 5.
    EXPECT_FALSE(group.canUse());
    EXPECT_EQ(group.getAbilityString(), "사용 불가");
    group.getItem(2, 4)->setHave(true);
    EXPECT_TRUE(group.canUse());
    EXPECT_EQ(group.getAbilityValue(), 7);
    group.mstr_Name = "강철 장갑";
    EXPECT_EQ(group.getName(), "강철 장갑\n(1/10)");
    EXPECT_EQ(group.getAbilityString(), "방어 +7");
    group.setAllHave();
    EXPECT_EQ(group.countNotHave(), 0);
    EXPECT_EQ(group.getName(), "강철 장갑\n(수집완료)");
    EXPECT_EQ(group.getAbilityValue(), 45);
    EXPECT_EQ(group.getExplain(),
              "데미지를 줄입니다.\n기본 5추가\n블럭갯수당 2추가\n모두 수집 완료 시 20추가");
}

TEST_F(SkinManagerTest, DefaultStateShowsTheFreeSkinsOwnsNothingAndWearsNone) {
    // Other tests here use skins up to index 3, so the tables must hold at least four.
    ASSERT_GE(skins.getCount(), 4);
    EXPECT_EQ(skins.getOpenCount(), 2);
    EXPECT_EQ(skins.getOpenItem(0)->mn_Index, 0);
    EXPECT_EQ(skins.getOpenItem(1)->mn_Index, 1);
    EXPECT_EQ(skins.getHaveCount(), 0);
    EXPECT_EQ(skins.getUse(), -1);
    EXPECT_EQ(skins.getUseSlot(0, 0), nullptr);
    // The second field is the worn skin's index, -1 for none, and no blocks follow it.
    EXPECT_EQ(skins.getMakeString(), "1|-1");
    // Every block found its picture.
    for (int g = 0; g < skins.getCount(); ++g)
        for (auto& [key, block] : skins.getItem(g)->mdic_Items)
            EXPECT_NE(block.getPrefab(), nullptr) << g << "/" << key;
}

TEST_F(SkinManagerTest, OwnedCountRevealsSkinsAndOpensThemForDraws) {
    EXPECT_EQ(skins.getGroupOpenCount(6), 2);
    EXPECT_EQ(skins.addGroupOpenCheck(6), 0);
    // The argument is a number of owned blocks and the result is how many skins were newly shown,
    // so the same count gives 1 and then 0.
    EXPECT_EQ(skins.addGroupOpenCheck(7), 1);
    EXPECT_EQ(skins.addGroupOpenCheck(7), 0) << "a shown skin is not added twice";
    EXPECT_EQ(skins.getOpenItem(2)->mn_Index, 2);
    // Refused because skin 2 is already shown; 99 is refused because the tables have no such skin.
    EXPECT_FALSE(skins.addOpen(2));
    EXPECT_FALSE(skins.addOpen(99));

    // 14 owned: the free skins are full and skin 3 (15) is out of reach, so only skin 2's 7 blocks
    // can be drawn; asking for one more than that draws nothing and changes nothing.
    own(0, 7);
    own(1, 7);
    EXPECT_TRUE(skins.buyOneItem(8).empty());
    EXPECT_EQ(skins.getHaveCount(), 14);
    const auto drawn = skins.buyOneItem(7);
    ASSERT_EQ(drawn.size(), 7u);
    // A block's mn_Type holds the index of the skin it belongs to, which proves where the draw
    // came from.
    for (const SkinItem* block : drawn) EXPECT_EQ(block->mn_Type, 2);
    EXPECT_EQ(skins.getItem(2)->countHave(), 7);

    // At exactly 15 owned, skin 3 is in reach too.
    skins.resetSkin();
    own(0, 7);
    own(1, 7);
    own(2, 1);
    // One of skin 2's seven blocks is owned, which leaves 6, and all of skin 3 is added. The draw
    // that asks for one too many goes first, since it must leave the full number available for the
    // next.
    const int reach = 6 + skins.getItem(3)->getCount();
    EXPECT_TRUE(skins.buyOneItem(reach + 1).empty());
    EXPECT_EQ(skins.buyOneItem(reach).size(), size_t(reach));
}

TEST_F(SkinManagerTest, DrawsFollowTheBlocksWeightsWithoutRepeats) {
    // Free skins: two centre blocks of weight 10 and twelve ring blocks of weight 20 (sum 260).
    std::map<int, int> hits;
    constexpr int kDraws = 13000;
    for (int i = 0; i < kDraws; ++i) {
        // Each draw starts from an empty collection. Otherwise blocks already won would drop out
        // and shift the odds of those left.
        skins.resetSkin();
        const auto drawn = skins.buyOneItem(1);
        ASSERT_EQ(drawn.size(), 1u);
        // Key 0 is a centre block. Two of them at weight 10 make 20 out of 260, or 1 draw in 13.
        ++hits[drawn[0]->getIndexKey() == 0 ? 0 : 1];
    }
    // Expected 1000 centre draws; 3 standard deviations are about 90.
    EXPECT_NEAR(hits[0], 1000, 90);
    EXPECT_NEAR(hits[1], 12000, 90);

    skins.resetSkin();
    const auto all = skins.buyOneItem(14);
    // Fourteen blocks are all that the two free skins hold, and comparing their addresses shows
    // that none was drawn twice.
    std::set<const SkinItem*> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), 14u);
    EXPECT_EQ(skins.getHaveCount(), 14);
}

TEST_F(SkinManagerTest, SaveStringRoundTripsTheCollection) {
    own(0, 3);
    skins.getItem(1)->setAllHave();
    // Skin 3 is shown without skin 2, so the text must keep the actual list of shown skins and not
    // just how many there are.
    skins.addOpen(3);
    skins.setUse(1);
    const std::string saved = skins.getSaveString();

    // Cleared first, so that whatever is found afterwards can only have come from the text.
    skins.resetSkin();
    skins.setSaveString(saved);
    EXPECT_EQ(skins.getSaveString(), saved);
    EXPECT_EQ(skins.getUse(), 1);
    EXPECT_EQ(skins.getItem(0)->countHave(), 3);
    EXPECT_EQ(skins.getItem(1)->countNotHave(), 0);
    EXPECT_EQ(skins.getOpenItem(2)->mn_Index, 3);

    // Empty and "null" are the default; another version is the reset state.
    for (const char* fresh : {"", "null", "2|1|0|0"}) {
        // The full collection is put back before each fresh text, so each one has to clear real
        // content.
        skins.setSaveString(saved);
        skins.setSaveString(fresh);
        EXPECT_EQ(skins.getSaveString(), skins.mstr_Default) << fresh;
    }
}

TEST_F(SkinManagerTest, SaveStringEntriesTheTablesLackAreSkippedAndAGoneWornSkinIsTakenOff) {
    TavSave blocks = TavSave::makeInstance();
    blocks.add(3);
    // The section is a count followed by pairs of key and owned flag. Key 101 is the block at 1,
    // 1, as the lookup below shows.
    for (int key : {0, 9999, 101}) {  // 9999: a place this skin has no block on
        blocks.add(key);
        blocks.add(1);
    }
    TavSave save = TavSave::makeInstance();
    for (int v : {1, 99, 3, 0, 99, 2, 3}) save.add(v);  // worn 99; shown 0, 99, 2; three skins
    // Skin 99 comes first on purpose: its section must be read past for the entries of skins 0 and
    // 1 to line up.
    save.add(99);
    save.add(TavText::Base64Encode(blocks.getData()));
    save.add(0);
    save.add(TavText::Base64Encode(blocks.getData()));
    save.add(1);
    save.add("not base64!");
    skins.setSaveString(save.getData());

    EXPECT_EQ(skins.getUse(), -1);
    // Of the shown skins in the text only 0 and 2 exist; free skin 1 makes the third although the
    // text leaves it out.
    ASSERT_EQ(skins.getOpenCount(), 3);
    EXPECT_EQ(skins.getOpenItem(2)->mn_Index, 2);
    // Keys 0 and 101 are taken and 9999 is dropped, which leaves two.
    EXPECT_EQ(skins.getItem(0)->countHave(), 2);
    EXPECT_TRUE(skins.getItem(0)->getItem(1, 1)->getHave());
    // Text that does not decode leaves this skin without blocks and does not spoil the rest of the
    // load.
    EXPECT_EQ(skins.getItem(1)->countHave(), 0);
    skins.setUse(42);
    EXPECT_EQ(skins.getUse(), -1);
}

TEST_F(SkinManagerTest, WornSkinStringCarriesItsBlocksAndPictures) {
    own(1, 2);
    skins.setUse(1);
    UnitLayoutSkin skin = skins.getMakeSkin();
    EXPECT_EQ(skin.mn_GroupIndex, 1);
    // All seven blocks are listed, owned or not, each with a flag; adding up the flags gives the
    // two owned.
    EXPECT_EQ(skin.mlst_Blocks.size(), 7u);
    int owned = 0;
    for (auto [key, have] : skin.mlst_Blocks) owned += have;
    EXPECT_EQ(owned, 2);
    // The layout string's skin field is this section in Base64 and reads back the same.
    UnitLayout layout;
    layout.mn_Version = UnitLayout::kVersion;
    layout.m_Skin = skin;
    EXPECT_EQ(UnitLayout::parse(layout.getMakeString()).m_Skin, skin);
    TavSave section;
    section.setData(skins.getMakeString());
    EXPECT_EQ(section.getInt(), 1);
    EXPECT_EQ(section.getInt(), 1);

    engine::World world;
    engine::World::Scope scope{world};
    const SkinItem* first = &skins.getItem(1)->mdic_Items.begin()->second;
    // own(1, 2) marks only the first two blocks, which leaves this one not owned; the two
    // assertions below confirm both choices before the pictures are compared.
    const SkinItem* missing = skins.getUseSlot(1, 5);
    ASSERT_TRUE(first->getHave());
    ASSERT_FALSE(missing->getHave());
    EXPECT_EQ(skins.getUseSlotUIPrefab(3, 1, 5, true), nullptr)
        << "a block not owned, when only owned ones show";
    // With the last argument false a missing block is still drawn, but faintly at alpha 0.1
    // against 1 for an owned one.
    for (auto [slot, alpha] : {std::pair{first, 1.f}, {missing, 0.1f}}) {
        engine::GameObject* picture =
            skins.getUseSlotUIPrefab(3, slot->mn_SubIndex1, slot->mn_SubIndex2, false);
        ASSERT_NE(picture, nullptr);
        const auto* look = picture->find("Skin")->getComponent<engine::UISprite>();
        EXPECT_EQ(look->depth(), 3);
        EXPECT_FLOAT_EQ(look->color().a, alpha);
    }
    engine::GameObject* whole = skins.getItem(1)->getUIPicture(4);
    ASSERT_EQ(whole->childCount(), 7);
    // Child 1 is the second block, key 100. Block positions are scaled by 100 for the picture.
    EXPECT_EQ(whole->child(1)->localPosition(), skins.getItem(1)->mdic_Items.at(100).getPosition() * 100.f);
}

TEST_F(SkinManagerTest, TheLocalSaveKeepsTheCollectionAndTheWornSkin) {
    own(1, 4);
    skins.addOpen(2);
    skins.setUse(1);
    const std::string saved = skins.getSaveString();
    const std::string document = GameData::getInstance().save_string();

    skins.load();  // as a new process finds it
    // Confirms that the reload really took the skin off, so what is checked next must come from
    // the document.
    ASSERT_EQ(skins.getUse(), -1);
    ASSERT_TRUE(GameData::getInstance().load_string(document));
    EXPECT_EQ(skins.getUse(), 1);
    EXPECT_EQ(skins.getItem(1)->countHave(), 4);
    EXPECT_EQ(skins.getSaveString(), saved);
    // GameData is shared as well and TearDown reloads only the skins, so it is put back to a new
    // state here.
    GameData::getInstance() = GameData();
}

TEST_F(SkinManagerTest, ACannonPictureStandsOnTheWornSkinsBlockAtItsPlace) {
    engine::World world;
    engine::World::Scope scope{world};
    CannonPrefabs::add();
    const CannonInfo* cannon = CannonManager::getInstance().getCannonInfo(0, 0);
    ASSERT_NE(cannon, nullptr);
    skins.getItem(1)->getItem(1, 0)->setHave(true);
    skins.setUse(1);
    const struct {
        int track, number;
        bool skinned;
    } cases[] = {{1, 0, true}, {1, 1, false} /* not owned */, {-1, -1, false} /* no place */};
    for (const auto& c : cases) {
        engine::GameObject* content = cannon->getUIPicture(0, c.track, c.number, true)->find("Content");
        // The skin's picture takes the place of the plain background, so exactly one of the two is
        // present in each case.
        EXPECT_EQ(content->find("SkinPicture") != nullptr, c.skinned) << c.track << "/" << c.number;
        EXPECT_EQ(content->find("background") == nullptr, c.skinned) << c.track << "/" << c.number;
    }
    skins.setUse(-1);
    // The block at this place is still owned; taking the skin off is enough to remove its picture.
    EXPECT_EQ(cannon->getUIPicture(0, 1, 0, true)->find("Content/SkinPicture"), nullptr);
}
