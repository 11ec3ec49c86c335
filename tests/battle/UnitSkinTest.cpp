#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "BaseFixture.h"
#include "battle/BattleScene.h"
#include "battle/Unit.h"
#include "shared/UnitLayout.h"
#include "battle/UnitSubBlock.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "progression/CannonManager.h"
#include "progression/SkinManager.h"
#include "util/TavText.h"

namespace {

// Skin 1 of the shipped tables: hit points, 5 for wearing it, 2 per block, 20 more with all 7 blocks
// (the centre and ring 1).
constexpr int kSkin = 1;

// Bases built from layout strings with the battle's own templates.
class UnitSkinTest : public BaseFixture {
  protected:
    UnitSkinTest() {
        BattleScene::registerTemplates();
        cannons.load();
        skins.load();
    }
    ~UnitSkinTest() override {
        cannons.load();
        skins.load();
    }

    // Slots 0-3 (the centre and ring 1, places 0-2) with main cannons, slot 7 (ring 2) with an option
    // cannon, wearing `skin` whose listed blocks are owned as given.
    static std::string layout(int skin, const std::vector<std::pair<int, bool>>& blocks) {
        UnitLayout l;
        l.mn_Version = UnitLayout::kVersion;
        l.m_Skin = UnitLayoutSkin{skin, blocks};
        for (int slot : {0, 1, 2, 3})
            l.mlst_Slots.push_back({slot, true, UnitLayoutSlot::kMainCannon, 0, {}});
        l.mlst_Slots.push_back({7, true, UnitLayoutSlot::kAddCannon, 0, UnitLayoutOption{0, 0, 0, {}}});
        return l.getMakeString();
    }
    Unit* build(const std::string& value, UNITSIDE side = UNITSIDE_PLAYER) {
        Unit* unit = makeBase(side, {});
        unit->makeString(value);
        unit->apply();
        return unit;
    }
    static UnitSubBlock* at(Unit* unit, int track, int number) {
        for (const auto& h : unit->mlst_SubBlocks)
            if (auto* b = h->getComponent<UnitSubBlock>(); b->mn_Track == track && b->mn_Number == number)
                return b;
        return nullptr;
    }
    // The skin picture hung on a block, if any.
    static engine::GameObject* skinOf(UnitSubBlock* block) {
        for (engine::GameObject* child : block->gameObject()->children())
            if (child->name().starts_with("t")) return child;
        return nullptr;
    }
    static float barrelAlpha(UnitSubBlock* block) {
        engine::GameObject* image = block->mpt_Cannon.get()->find("Bullet/Image");
        return image->getComponent<engine::SpriteRenderer>()->color().a;
    }

    CannonManager& cannons = CannonManager::getInstance();
    SkinManager& skins = SkinManager::getInstance();
};

TEST_F(UnitSkinTest, AWornSkinShowsOnItsOwnedBlocksAndGivesItsBonus) {
    // Three of seven owned (the centre and ring 1, places 0 and 2): 5 + 3 x 2, without the completion bonus.
    Unit* unit = build(layout(
        kSkin,
        {{0, true}, {100, true}, {101, false}, {102, true}, {103, false}, {104, false}, {105, false}}));
    EXPECT_EQ(unit->getSkinAbility(SKINABILITYTYPE_MORE_HP), 11);
    for (int other : {SKINABILITYTYPE_DEFENSE_UP, SKINABILITYTYPE_GOLD_UP})
        EXPECT_EQ(unit->getSkinAbility(other), 0);
    for (auto [number, owned] : {std::pair{0, true}, {1, false}, {2, true}}) {
        UnitSubBlock* block = at(unit, 1, number);
        ASSERT_NE(block, nullptr);
        engine::GameObject* look = skinOf(block);
        EXPECT_EQ(look != nullptr, owned) << number;
        EXPECT_FLOAT_EQ(barrelAlpha(block), owned ? 0.5f : 1.f) << "barrels are see-through over a skin only";
        if (look) {
            EXPECT_FLOAT_EQ(look->localScale().x, 0.95f);
        }
    }
    // The option cannon's block gets the skin's hit points on top of its own.
    const int optionHP = cannons.getCannonInfo(0, 0)->mn_HP;
    EXPECT_EQ(at(unit, 2, 0)->getHPMax(), optionHP + 11);

    // All seven owned: the completion bonus joins.
    std::vector<std::pair<int, bool>> all;
    for (int key : {0, 100, 101, 102, 103, 104, 105}) all.emplace_back(key, true);
    EXPECT_EQ(build(layout(kSkin, all))->getSkinAbility(SKINABILITYTYPE_MORE_HP), 5 + 7 * 2 + 20);
}

TEST_F(UnitSkinTest, EverySkinKindReachesTheNumberItChanges) {
    Unit* plain = build(layout(-1, {}));
    for (int g = 0; g < skins.getCount(); ++g) {
        SCOPED_TRACE(g);
        const SkinGroup& group = *skins.getItem(g);
        std::vector<std::pair<int, bool>> blocks;
        for (const auto& [key, item] : group.mdic_Items) blocks.emplace_back(key, true);
        Unit* unit = build(layout(g, blocks));
        const int v = group.getCalcAbilityValue(group.getCount());
        ASSERT_EQ(unit->getSkinAbility(group.mn_AbilityType), v);
        switch (group.mn_AbilityType) {
            case SKINABILITYTYPE_DEFENSE_UP:
                EXPECT_FLOAT_EQ(
                    unit->getAbility(ABILITYTYPE_DEFENSE_UP) - plain->getAbility(ABILITYTYPE_DEFENSE_UP),
                    float(v));
                break;
            case SKINABILITYTYPE_MORE_HP:
                EXPECT_EQ(at(unit, 2, 0)->getHPMax() - at(plain, 2, 0)->getHPMax(), v);
                break;
            case SKINABILITYTYPE_MORE_EXP:
                EXPECT_EQ(unit->getAbilityExp(5), 5u + uint64_t(v));
                break;
            case SKINABILITYTYPE_CANNONSPEED_UP:
                EXPECT_FLOAT_EQ(
                    unit->getAtrefactAbility_CannonSpeedUp() - plain->getAtrefactAbility_CannonSpeedUp(),
                    float(v) / 10);
                break;
            case SKINABILITYTYPE_MOVESPEED_UP:
                EXPECT_FLOAT_EQ(unit->getAbility(ABILITYTYPE_MOVESPEED), 0.3f + float(v) / 1300);
                break;
            case SKINABILITYTYPE_GOLD_UP:
                EXPECT_EQ(unit->getAbilityGoldCoin(1000) - plain->getAbilityGoldCoin(1000),
                          uint64_t(std::ceil(float(v) * 0.01f * float(plain->getAbilityGoldCoin(1000)))));
                break;
            default:
                FAIL();
        }
    }
}

TEST_F(UnitSkinTest, ThePlayersWornSkinTravelsInTheLayoutAndAnIntruderWearsIt) {
    SkinGroup& group = *skins.getItem(kSkin);
    group.getItem(0, 0)->setHave(true);
    group.getItem(1, 1)->setHave(true);
    skins.setUse(kSkin);
    const std::string value = cannons.getMakeString();
    const UnitLayout read = UnitLayout::parse(value);
    ASSERT_TRUE(read.m_Skin);
    EXPECT_EQ(read.m_Skin->mn_GroupIndex, kSkin);
    EXPECT_EQ(read.getMakeString(), value) << "read and written back unchanged";
    EXPECT_EQ(build(value)->getSkinAbility(SKINABILITYTYPE_MORE_HP), 5 + 2 * 2);

    // Another player's base carries its own collection, whatever this player owns or wears.
    skins.resetSkin();
    Unit* intruder = build(value, UNITSIDE_OTHERPLAYER);
    EXPECT_EQ(intruder->getSkinAbility(SKINABILITYTYPE_MORE_HP), 5 + 2 * 2);
    ASSERT_NE(at(intruder, 0, 0), nullptr);
    EXPECT_NE(skinOf(at(intruder, 0, 0)), nullptr);
    EXPECT_EQ(skinOf(at(intruder, 0, 0))->layer(), engine::Layer::OTHERPLAYER);
    EXPECT_EQ(UnitLayout::parse(cannons.getMakeString()).m_Skin->mn_GroupIndex, -1)
        << "this player wears none now";
}

TEST_F(UnitSkinTest, ASkinOrBlockTheTablesLackIsWornAsNothing) {
    const Unit* gone = build(layout(99, {{0, true}, {100, true}}));
    for (int t = 0; t < SKINABILITYTYPE_MAX; ++t) EXPECT_EQ(gone->getSkinAbility(t), 0);
    // A key this skin has no block for counts for nothing: one real block, no completion.
    Unit* odd = build(layout(kSkin, {{0, true}, {999, true}, {-5, true}}));
    EXPECT_EQ(odd->getSkinAbility(SKINABILITYTYPE_MORE_HP), 5 + 2);
    EXPECT_NE(skinOf(at(odd, 0, 0)), nullptr);
}

// The player's base and an intruder wearing the same skin, one above the other, drawn as the field draws them
// (screenshots/skin_intruder.bmp, for the eye): the intruder's blocks keep its colour at their rims.
TEST_F(UnitSkinTest, AnIntruderWearingASkinIsDrawnWithIt) {
    std::vector<std::pair<int, bool>> all;
    for (const auto& [key, item] : skins.getItem(3)->mdic_Items) all.emplace_back(key, true);
    build(layout(3, all))->gameObject()->setPosition({0, -1.8f});
    build(layout(3, all), UNITSIDE_OTHERPLAYER)->gameObject()->setPosition({0, 1.8f});
    engine::GameObject* eye = world.create("MainCamera");
    auto* camera = eye->addComponent<engine::Camera>();
    camera->setOrthographicSize(4);
    camera->setBackgroundColor(engine::Color::rgb(0x05060F));
    frames(1);

    std::string error;
    auto offscreen = engine::OffscreenRenderer::create(error);
    if (!offscreen) GTEST_SKIP() << error;
    engine::RenderSystem::render(world, offscreen->renderer());
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(offscreen->renderer().saveScreenshot("screenshots/skin_intruder.bmp"));
}

}  // namespace
