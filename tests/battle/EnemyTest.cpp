/*
 * Follows single enemies through damage, death rewards, stun, poison and pursuit. Each test builds
 * an enemy from a handmade row, already out of its arrival state, and hurts it either by calling
 * addDamage with a negative amount or by placing a motionless bullet on it and stepping frames
 * until they touch. The results are read from the enemy itself, from the shared GameData, from the
 * manager's kill count and from the unit credited with the hit.
 */
#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "battle/EnemyManager.h"
#include "data/GameData.h"
#include "progression/SkinGroup.h"

using engine::GameObject;
using engine::Vec2;

namespace {

class EnemyTest : public EnemyFixture {
protected:
    EnemyTest() {
        manager = world.create("EnemyManager")->addComponent<EnemyManager>();
        GameData::getInstance().m_GameMode = GAMEMODE_PVP;  // no waves: only the enemies a test makes
    }
    EnemyManager* manager = nullptr;
};

TEST_F(EnemyTest, NothingHappensWhileArrivingAndAHitHoldsTheEnemy) {
    Unit* owner = makeBase(UNITSIDE_PLAYER, {{0, -20}});
    EnemyInfo kind = enemyRow(0, 50);
    Enemy* enemy = makeEnemy(kind, {0, 0});
    // makeEnemy leaves the enemy waiting, so the arrival state has to be put back by hand.
    enemy->setState(ENEMYSTATE_IN, 0.5f);
    enemy->addDamage(-30, {0, 0}, false, false, owner);
    EXPECT_EQ(enemy->msv_HP.get(), 50u);

    enemy->setState(ENEMYSTATE_MOVE, 5);
    enemy->addDamage(-30, {0, 0}, false, false, owner);
    EXPECT_EQ(enemy->msv_HP.get(), 20u);
    EXPECT_EQ(enemy->m_State, ENEMYSTATE_HOLD);
    // The hold replaces the 5 s left of the move with its own 0.4 s.
    EXPECT_FLOAT_EQ(enemy->mf_StateTimer, 0.4f);
    enemy->addDamage(0, {0, 0}, false, false, owner);
    EXPECT_EQ(enemy->msv_HP.get(), 20u);

    enemy->addDamage(-300, {0, 0}, false, false, owner);  // more than is left
    // Only 20 points are left against a hit of 300: the unsigned value stops at 0 instead of
    // wrapping round. The destroy flag is up at once, without a frame.
    EXPECT_EQ(enemy->msv_HP.get(), 0u);
    EXPECT_TRUE(enemy->getDestroy());
}

TEST_F(EnemyTest, AKillPaysGoldAndExperienceAndEveryLevelGainedEarnsABox) {
    GameData& data = GameData::getInstance();
    Unit* owner = makeBase(UNITSIDE_PLAYER, {{0, -20}});
    // The level curve needs 168 for level 1 and 243 for level 2: 300 crosses both at once.
    EnemyInfo kind = enemyRow(0, 10, 300, 90);
    // The base amount is added to the scaled one: 90 x 100 / 100 + 10 = 100 gold.
    kind.mn_GoldBase = 10;
    Enemy* enemy = makeEnemy(kind, {0, 0});
    enemy->addDamage(-10, {0, 0}, false, false, owner);
    EXPECT_EQ(data.getGold(), 100u);
    EXPECT_EQ(data.getExp(), 300u);
    EXPECT_EQ(data.getLevel(), 2);
    EXPECT_EQ(data.getLevelUpReward(), 2);
    EXPECT_EQ(owner->msv_OverHit.get(), 1) << "the killer's overhit charge";
    EXPECT_EQ(manager->mn_KillCount, 1);

    // Skin bonus of 10 % and double gold: 100 becomes 220.
    owner->mpt_SkinValues[SKINABILITYTYPE_GOLD_UP].set(10);
    // Both bonuses start after the first kill, which therefore paid the plain 100. They multiply:
    // 100 x 1.1 x 2 = 220.
    data.setForceGold2XMode(60);
    Enemy* second = makeEnemy(kind, {3, 0});
    second->addDamage(-10, {3, 0}, false, false, owner);
    EXPECT_EQ(data.getGold(), 100u + 220u);
}

TEST_F(EnemyTest, KillsByAnIntruderPayNothingButChargeIt) {
    GameData& data = GameData::getInstance();
    Unit* intruder = makeBase(UNITSIDE_OTHERPLAYER, {{0, -20}});
    // The row is worth gold and experience, so the zeros below come from who made the kill.
    EnemyInfo kind = enemyRow(0, 10, 300, 90);
    Enemy* enemy = makeEnemy(kind, {0, 0});
    enemy->addDamage(-10, {0, 0}, false, false, intruder);
    EXPECT_TRUE(enemy->getDestroy());
    EXPECT_EQ(data.getGold(), 0u);
    EXPECT_EQ(data.getExp(), 0u);
    EXPECT_EQ(manager->mn_KillCount, 0);
}

TEST_F(EnemyTest, ABossKillRaisesTheBossLevel) {
    Unit* owner = makeBase(UNITSIDE_PLAYER, {{0, -20}});
    EnemyInfo boss = enemyRow(2000, 10);
    Enemy* enemy = makeEnemy(boss, {0, 0}, ENEMYSIZE_LARGE);
    enemy->addDamage(-10, {0, 0}, false, false, owner);
    EXPECT_EQ(GameData::getInstance().getBossLevel(), 1);
}

TEST_F(EnemyTest, InstantKillNeverTakesABoss) {
    Unit* owner = makeBase(UNITSIDE_PLAYER, {{0, -20}});
    owner->mpt_AbilitiesSum[ABILITYTYPE_DEATH].set(100);  // every draw is a death blow
    EnemyInfo small = enemyRow(0, 100000);
    EnemyInfo boss = enemyRow(2000, 100000);
    Enemy* minion = makeEnemy(small, {-2, 0});
    Enemy* large = makeEnemy(boss, {2, 0}, ENEMYSIZE_LARGE);
    CannonInfo info = row(10, 1000, 0);
    // The bullets have speed 0 and start on top of their targets, so each one meets just the enemy
    // it is meant for.
    fire(owner, info, {-2, 0});
    fire(owner, info, {2, 0});
    frames(3);
    // Three frames may be enough for the dead enemy to be put away, so being switched off counts
    // as dead too.
    EXPECT_TRUE(minion->getDestroy() || !minion->gameObject()->activeSelf());
    // The boss loses the bullet's plain attack value of 10 and nothing more.
    EXPECT_EQ(large->msv_HP.get(), 100000u - 10);
}

TEST_F(EnemyTest, AStunFreezesTheStateTimerAndMovement) {
    Unit* owner = makeBase(UNITSIDE_PLAYER, {{0, -20}});
    EnemyInfo kind = enemyRow(0, 1000);
    // With a speed of 0 the position check would pass even without a stun.
    kind.mf_MoveSpeed = 0.3f;
    Enemy* enemy = makeEnemy(kind, {0, 0});
    CannonInfo shock = row(1, 1000, 4);
    shock.m_BulletSpecial = BULLET_SPECIAL_ELECTRO;
    // For this special the value is the length of the stun in milliseconds. Two frames of 1/30 s
    // into it, about 0.93 of its 1 s is left, hence the bound of 0.8.
    shock.mn_BulletAttackRepeat = 1000;
    fire(owner, shock, {0, 0});
    frames(2);
    ASSERT_GT(enemy->mf_HoldingTime, 0.8f);
    const float timer = enemy->mf_StateTimer;
    const Vec2 at = enemy->gameObject()->position();
    seconds(0.5);
    EXPECT_FLOAT_EQ(enemy->mf_StateTimer, timer);
    EXPECT_NEAR(engine::distance(enemy->gameObject()->position(), at), 0, 1e-3);
    // 1.1 s in all since the sample, which is past the end of the stun.
    seconds(0.6);
    EXPECT_LT(enemy->mf_StateTimer, timer) << "the timer runs again once the stun is over";
}

TEST_F(EnemyTest, PoisonTicksEveryHalfSecondAndOutlivesItsCannon) {
    Unit* owner = makeBase(UNITSIDE_PLAYER, {{0, -20}});
    EnemyInfo kind = enemyRow(0, 1000);
    Enemy* enemy = makeEnemy(kind, {0, 0});
    CannonInfo venom = row(7, 1000, 5);
    venom.m_BulletSpecial = BULLET_SPECIAL_POISON;
    // Here the same field gives the length of the poison, 2 s.
    venom.mn_BulletAttackRepeat = 2000;
    Bullet* bullet = fire(owner, venom, {0, 0});
    Cannon* cannon = engine::instantiate("Cannon_Venom")->getComponent<Cannon>();
    bullet->mpt_Cannon = cannon;
    frames(2);
    ASSERT_EQ(enemy->msv_HP.get(), 993u);  // the hit itself
    world.destroy(cannon->gameObject());
    seconds(1.6);  // ticks at 0.5, 1.0 and 1.5 s
    EXPECT_EQ(enemy->msv_HP.get(), 993u - 3 * 7);
    // The enemy's handle to the cannon is dead, yet all three ticks of 7 arrived (993 - 21 = 972),
    // so a tick must not depend on reaching the cannon.
    EXPECT_FALSE(enemy->mpt_PoisonCannon.alive());
    seconds(1.5);  // a fourth tick would fall after the poison's 2 s
    EXPECT_EQ(enemy->msv_HP.get(), 993u - 3 * 7);
}

TEST_F(EnemyTest, RadarStartsAndEndsThePursuit) {
    EnemyInfo kind = enemyRow(0, 100);
    kind.mf_MoveSpeed = 0.2f;
    Enemy* enemy = makeEnemy(kind, {0, 0});
    Unit* base = makeBase(UNITSIDE_PLAYER, {{0, 0}});
    base->gameObject()->setPosition({1.5f, 0});
    frames(2);
    EXPECT_EQ(enemy->m_State, ENEMYSTATE_PURSUIT);
    // The base lies straight to the right, so nearly the full speed of 0.2 appears in x: the
    // direction vector carries the speed and is not of unit length.
    EXPECT_GT(enemy->mvec_MoveDirection.x, 0.19f);
    base->gameObject()->setPosition({30, 0});
    frames(2);
    EXPECT_EQ(enemy->m_State, ENEMYSTATE_WAIT);
}

}  // namespace
