/*
 * Checks how a base turns artefact, remodelling and skin values, item buffs and a running mode
 * into ability sums and final amounts. In the attack and critical sums 100 stands for one percent,
 * so 10000 makes a critical hit certain. Tests that write an input directly call calcAbility() or
 * applyItem() before they read a sum, while some getters are read straight after the write. The
 * last test builds a player's base, whose calculation also reaches the scene's magnet and
 * GameData.
 */
#include <gtest/gtest.h>

#include "BaseFixture.h"
#include "battle/ItemInfo.h"
#include "battle/SceneGame.h"
#include "battle/Unit.h"
#include "data/GameData.h"
#include "engine/Random.h"
#include "progression/CannonArtefactInfo.h"
#include "progression/CannonRemodelingInfo.h"
#include "progression/SkinGroup.h"

namespace {

ItemInfo buffRow(int index, int value2) {
    ItemInfo row;
    row.mn_Index = index;
    row.mn_DefaultValue2 = value2;
    row.m_ApplyType = ITEMAPPLY_TYPE_BUFF;
    return row;
}

class UnitAbilityTest : public BaseFixture {
protected:
    // gtest builds the fixture anew for each test, so no buff or value carries over in this base.
    // BaseFixture is constructed before this initializer runs, which lets it call makeBase().
    Unit* unit = makeBase(UNITSIDE_ENEMY, {{0, 0}});

    void setArtefact(ARTEFACTTYPE type, int v) { unit->mpt_ArtefactValues[type].set(v); }
    void setRemodeling(REMODELINGTYPE type, int v) { unit->mpt_RemodelingValues[type].set(v); }
    int sum(ABILITYTYPE type) { return unit->mpt_AbilitiesSum[type].get(); }
    // Share of `n` critical draws.
    double criticalShare(int n) {
        int hits = 0;
        for (int i = 0; i < n; ++i) hits += unit->getAbilityCritical(nullptr) ? 1 : 0;
        return double(hits) / n;
    }
};

TEST_F(UnitAbilityTest, APlainBaseHitsOneShotInTenCriticallyForNoExtraDamage) {
    unit->calcAbility();
    EXPECT_EQ(sum(ABILITYTYPE_MORE_CRITICAL), 1000);
    // With a chance of 0.1, 20000 draws have a standard deviation of about 0.002, so a tolerance
    // of 0.01 makes a chance failure very unlikely.
    EXPECT_NEAR(criticalShare(20000), 0.10, 0.01);
    EXPECT_FLOAT_EQ(unit->getAbilityAttack(nullptr, 200, true), 200);
    EXPECT_FLOAT_EQ(unit->getAbilityAttack(nullptr, 200, false), 200);
}

TEST_F(UnitAbilityTest, TheCriticalBuffMakesEveryShotCriticalAndRemodellingScalesTheChance) {
    const ItemInfo critical = buffRow(5, 1);
    setArtefact(ARTEFACTTYPE_ITEM_ABILITYTIME, 10);
    unit->applyItem(&critical);
    EXPECT_EQ(sum(ABILITYTYPE_MORE_CRITICAL), 11000);
    EXPECT_DOUBLE_EQ(criticalShare(2000), 1.0);

    setRemodeling(REMODELINGTYPE_MORE_CRITICAL, 50);
    unit->calcAbility();
    // Remodelling scales base and buff together: (1000 + 10000) x 1.5 = 16500, and 1000 x 1.5 =
    // 1500 once the buff is gone.
    EXPECT_EQ(sum(ABILITYTYPE_MORE_CRITICAL), 16500);
    unit->mlst_ItemAbilities.clear();
    unit->calcAbility();
    EXPECT_EQ(sum(ABILITYTYPE_MORE_CRITICAL), 1500);
}

TEST_F(UnitAbilityTest, TwoTimesModeAddsOnePercentOfAttackAndCriticalAttackComesFromRemodelling) {
    unit->msv_OverHitTime.set(5);
    unit->calcAbility();
    EXPECT_EQ(sum(ABILITYTYPE_MORE_ATTACK), 100);
    EXPECT_FLOAT_EQ(unit->getAbilityAttack(nullptr, 1000, false), 1010);

    // Ends the mode, so only the remodelling is left to account for the 1500 below.
    unit->msv_OverHitTime.set(0);
    setRemodeling(REMODELINGTYPE_MORE_CRITICALATTACK, 50);  // read as 0.5: half again on a critical hit
    unit->calcAbility();
    EXPECT_FLOAT_EQ(unit->getAbilityAttack(nullptr, 1000, true), 1500);
}

TEST_F(UnitAbilityTest, GoldBonusOfOneThousandPercentPaysElevenTimes) {
    GameData::getInstance().setGoldUp(1000);
    unit->calcAbility();
    EXPECT_EQ(unit->getAbilityGold(37), 37u * 11);
    // Huge amounts hold at the top instead of wrapping around.
    EXPECT_EQ(unit->getAbilityGold(UINT64_MAX - 5), UINT64_MAX);
}

TEST_F(UnitAbilityTest, BuffsFollowTheRemodellingOfTheirKind) {
    setArtefact(ARTEFACTTYPE_ITEM_ABILITYTIME, 10);
    setRemodeling(REMODELINGTYPE_ITEM_POWER_UP, 20);
    setRemodeling(REMODELINGTYPE_ITEM_MORE_GOLD, 50);
    setRemodeling(REMODELINGTYPE_ITEM_DEATH, 10);
    setRemodeling(REMODELINGTYPE_ITEM_CANNON_LEVELUP, 2);
    const ItemInfo rows[] = {buffRow(1, 5000), buffRow(2, 1), buffRow(3, 1), buffRow(4, 100), buffRow(6, 15)};
    for (const ItemInfo& row : rows) unit->applyItem(&row);
    // Percent remodelling scales a buff, 5000 x 1.2 = 6000 here and 100 x 1.5 = 150 for gold, but
    // the cannon level is a plain addition, 1 + 2 = 3.
    EXPECT_EQ(sum(ABILITYTYPE_MORE_ATTACK), 6000);
    EXPECT_EQ(sum(ABILITYTYPE_PENETRATE), 1);
    EXPECT_TRUE(unit->getAbilityPenetrate());
    EXPECT_EQ(sum(ABILITYTYPE_CANNON_LEVELUP), 3);
    EXPECT_EQ(sum(ABILITYTYPE_MORE_GOLD), 150);
    EXPECT_EQ(sum(ABILITYTYPE_DEATH), 16);  // 15 + (int)1.5
}

TEST_F(UnitAbilityTest, ASecondBuffOfAKindRestartsItsTimeAndTheBuffEndsAtTheEndOfItsFrame) {
    setArtefact(ARTEFACTTYPE_ITEM_ABILITYTIME, 2);
    const ItemInfo attack = buffRow(1, 5000);
    unit->applyItem(&attack);
    seconds(1.5);
    // Half a second of the first buff is left. The list must keep one entry at full time, with
    // 5000 and not 10000.
    unit->applyItem(&attack);
    ASSERT_EQ(unit->mlst_ItemAbilities.size(), 1u);
    EXPECT_EQ(sum(ABILITYTYPE_MORE_ATTACK), 5000);
    EXPECT_FLOAT_EQ(unit->mlst_ItemAbilities[0]->getPercent(), 1.0f);

    // This ends 3.4 s after the first buff began, past its 2 s, so a sum still standing proves the
    // restart. The next 0.2 s crosses the new end.
    seconds(1.9);
    EXPECT_EQ(sum(ABILITYTYPE_MORE_ATTACK), 5000);
    seconds(0.2);
    EXPECT_TRUE(unit->mlst_ItemAbilities.empty());
    EXPECT_EQ(sum(ABILITYTYPE_MORE_ATTACK), 0);
}

TEST_F(UnitAbilityTest, GoldCoinsMoveSpeedAndExperienceReadArtefactsAndSkins) {
    setRemodeling(REMODELINGTYPE_ITEM_GOLDCOIN_UP, 50);
    unit->mpt_SkinValues[SKINABILITYTYPE_GOLD_UP].set(10);
    unit->mpt_SkinValues[SKINABILITYTYPE_MORE_EXP].set(3);
    unit->calcAbility();
    EXPECT_EQ(unit->getAbilityGoldCoin(100), 165u);  // 150, then ceil(15) more from the skin
    EXPECT_EQ(unit->getAbilityExp(7), 10u);

    setArtefact(ARTEFACTTYPE_MOVESPEED_UP, 100);
    // The artefact's 100 counts as a factor of 1.0, so the speed is 0.3 + 0.09 = 0.39.
    EXPECT_FLOAT_EQ(unit->getAbilityMoveSpeed(), 0.3f + 1.0f * 0.3f * 0.3f);
    setArtefact(ARTEFACTTYPE_CANNONSPEED_UP, 5);
    unit->mpt_SkinValues[SKINABILITYTYPE_CANNONSPEED_UP].set(5);
    // The skin value counts in tenths: 5 + 5 / 10 = 5.5.
    EXPECT_FLOAT_EQ(unit->getAtrefactAbility_CannonSpeedUp(), 5.5f);
}

TEST_F(UnitAbilityTest, ThePlayersBaseSetsTheMagnetAndTheOptionCapacity) {
    Unit* player = makeBase(UNITSIDE_PLAYER, {{0, 0}, {3, 4}});
    engine::GameObject* magnet = world.create("ItemMagnetic");
    auto* circle = magnet->addComponent<engine::CircleCollider>(1.0f);
    engine::GameObject* sceneObject = world.create("SceneGame");
    auto* scene = sceneObject->addComponent<SceneGame>();
    // The base is handed neither scene nor magnet, so both must be in place before calcAbility()
    // looks for them.
    scene->mp_ItemMagnetic = magnet;

    player->mpt_ArtefactValues[ARTEFACTTYPE_ITEM_MAGNETIC].set(10);
    player->mpt_ArtefactValues[ARTEFACTTYPE_OPTIONSLOT_ADD].set(3);
    player->calcAbility();
    EXPECT_TRUE(magnet->activeSelf());
    EXPECT_FLOAT_EQ(circle->radius(), 5.5f + 2.0f);
    EXPECT_EQ(GameData::getInstance().getOptionCannonMax(), 15);

    player->mpt_ArtefactValues[ARTEFACTTYPE_ITEM_MAGNETIC].set(0);
    player->calcAbility();
    EXPECT_FALSE(magnet->activeSelf());
}

}  // namespace
