/*
 * Fires single bullets at still targets and enemies, and checks their life from shot to pool:
 * homing, repeated piercing hits, follow-up blasts and reuse. Tests make a cannon row, let the
 * fixture fire it and step frames of 1/30 s, so the row's times in milliseconds decide which frame
 * shows what. Owners mostly stand at y -20, away from the shots. The last test lets real cannons
 * fire, to see that the pools settle.
 */
#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "battle/BulletRader.h"
#include "battle/Cannon.h"
#include "engine/physics/CircleCollider.h"
#include "progression/CannonManager.h"

using engine::GameObject;
using engine::Vec2;

namespace {

class BulletTest : public EnemyFixture {
protected:
    // A still object on the enemy layer that homing bullets can pick.
    GameObject* target(Vec2 pos) {
        GameObject* o = world.create("Target");
        o->setLayer(engine::Layer::ENEMY);
        o->setPosition(pos);
        o->addComponent<engine::CircleCollider>(0.3f);
        return o;
    }
    // Counts only active objects at the root of the world, so a blast that has gone back to its
    // pool no longer counts.
    int followUpsLive() {
        int n = 0;
        std::vector<GameObject*> roots;
        world.roots(roots);
        for (GameObject* o : roots)
            if (o->activeSelf() && o->name() == "Bullet_Explosion") ++n;
        return n;
    }
};

TEST_F(BulletTest, HomingFliesStraightAtFirstThenKeepsTheFirstTargetThatEntered) {
    Unit* owner = makeBase(UNITSIDE_PLAYER, {{0, -20}});
    CannonInfo info = row(10, 1000, 3);
    info.mn_HomingLength = 5;
    info.mn_BulletSpeed = 2;
    GameObject* first = target({-3, 0});
    Bullet* bullet = fire(owner, info, {0, 0});
    // The checks bracket the 0.3 s of straight flight: 3 + 3 frames make 0.2 s, with no target
    // yet, and 6 more make 0.4 s, when one must be held. The first target, 3 units from the start,
    // is within the homing length of 5.
    frames(3);
    GameObject* nearer = target({0.8f, 0.8f});  // enters later, although nearer
    frames(3);
    EXPECT_FALSE(bullet->mobj_HomingTarget.alive()) << "no turning in the first 0.3 s";
    frames(6);
    EXPECT_EQ(bullet->mobj_HomingTarget.get(), first);
    EXPECT_GT(bullet->mp_Rigidbody->angularVelocity(), 0) << "turns left, towards the first target";

    // The bullet's handle to the target goes dead with it, which frees the bullet to search again;
    // the nearer object is the one left.
    world.destroy(first);
    frames(3);
    EXPECT_EQ(bullet->mobj_HomingTarget.get(), nearer) << "a gone target starts a new search";
}

TEST_F(BulletTest, APiercingBulletHitsOncePerRepeatWindowAndStays) {
    Unit* owner = makeBase(UNITSIDE_PLAYER, {{0, -20}});
    EnemyInfo kind = enemyRow(0, 1000);
    Enemy* enemy = makeEnemy(kind, {0, 0});
    CannonInfo info = row(10, 1000, 2);
    info.mbln_Penetrate = true;
    info.mn_BulletAttackRepeat = 300;
    // The life ends between two hits: the fourth comes at about 1.1 s and a fifth would come at
    // about 1.47 s, just after 1.45 s. The last check, at 0.2 + 1.0 + 0.4 = 1.6 s, therefore still
    // finds four hits.
    info.mn_BulletLife = 1450;
    Bullet* bullet = fire(owner, info, {0, 0});
    seconds(0.2);
    EXPECT_EQ(enemy->msv_HP.get(), 1000u - 10) << "one hit per window, not one per frame";
    seconds(1.0);
    EXPECT_TRUE(bullet->gameObject()->activeSelf()) << "piercing keeps the bullet";
    // A window is 0.3 s, the frame the collider rests and the step that sees the new entry:
    // hits at about 0, 0.37, 0.73 and 1.1 s.
    EXPECT_EQ(enemy->msv_HP.get(), 1000u - 4 * 10);
    seconds(0.4);
    EXPECT_FALSE(bullet->gameObject()->activeSelf()) << "its life is over";
    EXPECT_EQ(enemy->msv_HP.get(), 1000u - 4 * 10);
}

TEST_F(BulletTest, ANormalBulletGoesBackToItsPoolOnItsFirstHit) {
    Unit* owner = makeBase(UNITSIDE_PLAYER, {{0, -20}});
    EnemyInfo kind = enemyRow(0, 1000);
    Enemy* enemy = makeEnemy(kind, {0, 0});
    CannonInfo info = row(10, 1000, 0);
    // Ten frames are 0.33 s, room for several windows of 0.1 s. An enemy at exactly 990 HP shows
    // that the bullet was gone after its first hit.
    info.mn_BulletAttackRepeat = 100;
    Bullet* bullet = fire(owner, info, {0, 0});
    frames(10);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_EQ(enemy->msv_HP.get(), 990u);
    EXPECT_EQ(units->mdic_Bullets[0].freeCount(), 1u);
}

TEST_F(BulletTest, TheFollowUpComesOnEveryHitAndWhenTheLifeEnds) {
    CannonManager& cannons = CannonManager::getInstance();
    CannonInfo blast = row(5, 1000, 11);
    blast.mn_BulletLife = 500;
    blast.mbln_Penetrate = true;
    // Registers a group with the blast as its one row, which the shell below names as its
    // follow-up. The manager is a singleton, so the group is erased at the end of the test.
    cannons.mdic_CannonGroups[9001].mn_Group = 9001;
    cannons.mdic_CannonGroups[9001].mlst_CannonInfos = {blast};

    Unit* owner = makeBase(UNITSIDE_PLAYER, {{0, -20}});
    Cannon* cannon = engine::instantiate("Cannon_Basic", {0, -20})->getComponent<Cannon>();
    CannonInfo shell = row(10, 1000, 6);
    shell.mn_AttackAfter = 9001;
    shell.mn_AttackAfterSub = 0;
    shell.mn_BulletLife = 300;

    // Expiry, away from anything.
    Bullet* lone = fire(owner, shell, {10, 10});
    lone->mpt_Cannon = cannon;
    lone->mn_AddAttackPower = 7;
    // The shell ends at 0.3 s and its blast lives 0.5 s, until about 0.8 s. So one blast is live
    // at 0.4 s and none at 1.0 s, after the second wait.
    seconds(0.4);
    EXPECT_FALSE(lone->gameObject()->activeSelf());
    ASSERT_EQ(followUpsLive(), 1);
    Bullet* child = world.find("Bullet_Explosion")->getComponent<Bullet>();
    EXPECT_EQ(child->mpt_CannonInfo->mn_AttackValue, 5);
    EXPECT_EQ(child->mpt_Cannon.get(), cannon) << "the follow-up keeps the parent's cannon";
    EXPECT_EQ(child->mn_AddAttackPower, 7) << "and its extra attack";
    seconds(0.6);
    EXPECT_EQ(followUpsLive(), 0);

    // A hit.
    EnemyInfo kind = enemyRow(0, 1000);
    makeEnemy(kind, {0, 0});
    Bullet* hitter = fire(owner, shell, {0, 0});
    // Only 0.1 s, well short of the shell's life of 0.3 s, so this blast can only come from the
    // hit.
    frames(3);
    EXPECT_FALSE(hitter->gameObject()->activeSelf());
    EXPECT_EQ(followUpsLive(), 1);
    cannons.mdic_CannonGroups.erase(9001);
}

TEST_F(BulletTest, APooledBulletForgetsItsLastShot) {
    Unit* owner = makeBase(UNITSIDE_PLAYER, {{0, -20}});
    CannonInfo info = row(10, 1000, 0);
    info.mn_BulletLife = 100;
    Bullet* bullet = fire(owner, info, {5, 5});
    {
        Cannon* cannon = engine::instantiate("Cannon_Basic")->getComponent<Cannon>();
        bullet->mpt_Cannon = cannon;
        bullet->mn_AddAttackPower = 9;
        // The cannon goes while its bullet is still flying, so the bullet has to finish its life
        // with a dead handle.
        world.destroy(cannon->gameObject());
    }
    seconds(0.3);
    ASSERT_FALSE(bullet->gameObject()->activeSelf());
    GameObject* again = units->getBullet(0);
    // The checks below mean something only if the pool hands out the very same object, so the test
    // stops otherwise.
    ASSERT_EQ(again, bullet->gameObject());
    EXPECT_FALSE(bullet->mpt_Cannon.alive());
    EXPECT_FALSE(bullet->mpt_OwnerUnit.alive());
    EXPECT_EQ(bullet->mn_AddAttackPower, 0);
    EXPECT_EQ(bullet->mpt_CannonInfo, nullptr);
}

TEST_F(BulletTest, PoolsStopGrowingInASteadyBattle) {
    Unit* owner = makeBase(UNITSIDE_PLAYER, {{0, 0}});
    CannonInfo info = row(10, 100, 1);
    info.mn_BulletLife = 600;
    for (int i = 0; i < 5; ++i) {
        Cannon* cannon = engine::instantiate("Cannon_Option_1", {float(i), 0})->getComponent<Cannon>();
        // The cannon keeps the address of this local row, so the row must outlive the frames run
        // below.
        cannon->mpt_Info = &info;
        cannon->mpt_Unit = owner;
    }
    // Over three lifetimes of 0.6 s: by now spent bullets return as fast as new ones are fired, so
    // the pool has reached its full size.
    seconds(2);
    const size_t settled = units->mdic_Bullets[1].size();
    EXPECT_GT(settled, 0u);
    // The count of all objects also catches growth outside this one pool.
    const size_t objects = world.objectCount();
    seconds(4);
    EXPECT_EQ(units->mdic_Bullets[1].size(), settled);
    EXPECT_EQ(world.objectCount(), objects);
}

}  // namespace
