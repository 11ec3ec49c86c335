/*
 * Drives the manager that keeps a field populated with enemies, through its start wave,
 * replacement of the dead, caps, bosses, clearing and the choice of spawn points. Requests such as
 * makeStart and addEnemyRegenCount leave counts of pending spawns, which the next frame works off,
 * so the tests step frames between asking and counting. Enemies travel between the container of
 * their size and the pool parent, and the assertions follow them through parents, active flags and
 * counts.
 */
#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "battle/EnemyGenerator.h"
#include "battle/EnemyManager.h"
#include "data/GameData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

using engine::GameObject;
using engine::Vec2;

namespace {

class EnemyManagerTest : public EnemyFixture {
protected:
    EnemyManagerTest() {
        // The base constructor has already registered the templates and the unit registry. That
        // order matters, because the enemy pools are full as soon as this component exists, before
        // any frame has run.
        manager = world.create("EnemyManager")->addComponent<EnemyManager>();
        // A scene runs its start wave first, which sets the pending spawns; here nothing is pending.
        manager->mn_EnemyStartRegenCount_S = manager->mn_EnemyStartRegenCount_M = manager->mn_EnemyStartRegenCount_L = 0;
    }
    EnemyManager* manager = nullptr;
};

TEST_F(EnemyManagerTest, CatalogueSortsRowsBySizeAndLevelsScaleHitPointsAndGold) {
    ASSERT_FALSE(manager->mlst_EnemyInfo_Small.empty());
    ASSERT_FALSE(manager->mlst_EnemyInfo_Medium.empty());
    ASSERT_FALSE(manager->mlst_EnemyInfo_Large.empty());
    for (const EnemyInfo& i : manager->mlst_EnemyInfo_Small) EXPECT_LT(i.mn_Index, 1000);
    for (const EnemyInfo& i : manager->mlst_EnemyInfo_Large) EXPECT_GE(i.mn_Index, 2000);

    // Growth is a percentage applied per level: level 0 gives 100 x 110 / 100 = 110, level 1 gives
    // 110 x 110 / 100 = 121.
    EnemyInfo info = enemyRow(5, 100);
    info.mn_HpAdd1 = 110;
    info.mn_HpAdd2 = 0;
    EXPECT_EQ(info.getHP(0), 110u) << "level 0 already takes one growth step";
    EXPECT_EQ(info.getHP(1), 121u);
    // Levels beyond the table share its last entry, and a negative level gives 0 instead of
    // reading outside it.
    EXPECT_EQ(info.getHP(299), info.getHP(5000));
    EXPECT_EQ(info.getHP(-1), 0u);
}

TEST_F(EnemyManagerTest, TheStartWaveFillsTheFieldInTheNextFrameAndDeathsAreReplaced) {
    Unit* player = makeBase(UNITSIDE_PLAYER, {{0, 0}});
    manager->makeStart();
    frames(1);
    EXPECT_EQ(manager->countEnemy(ENEMYSIZE_SMALL), 100);
    EXPECT_EQ(manager->countEnemy(ENEMYSIZE_MEDIUM), 70);
    EXPECT_EQ(manager->countEnemy(ENEMYSIZE_LARGE), 0);
    EXPECT_EQ(manager->mp_Enemys_Generators->childCount(), 0) << "spawners remove themselves";

    GameObject* first = manager->mp_Enemys_Small->child(0);
    Enemy* victim = first->getComponent<Enemy>();
    frames(20);  // out of its arrival state
    // The cast comes before the minus, so the negation is done in a signed type. Damage is passed
    // as a negative amount.
    victim->addDamage(-int64_t(victim->msv_HP.get()), first->position(), false, false, player);
    frames(1);
    EXPECT_EQ(first->parent(), manager->mp_EnemyPooler) << "back in its pool at the end of the frame";
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(manager->countEnemy(ENEMYSIZE_SMALL), 99);
    frames(1);
    EXPECT_EQ(manager->countEnemy(ENEMYSIZE_SMALL), 100) << "replaced in the next frame";
    EXPECT_EQ(manager->mn_EnemyStartRegenCount_S, 0);
}

TEST_F(EnemyManagerTest, PoolsAreMadeOnceAndNeverGrow) {
    size_t parked = 0;
    for (auto& [index, pool] : manager->mdic_EnemyPooler) parked += pool.size();
    EXPECT_EQ(parked, manager->mlst_EnemyInfo_Small.size() * 30 + manager->mlst_EnemyInfo_Medium.size() * 20 +
                          manager->mlst_EnemyInfo_Large.size() * 5);
    Unit* player = makeBase(UNITSIDE_PLAYER, {{0, 0}});
    manager->makeStart();
    frames(20);
    for (int round = 0; round < 30; ++round) {
        // Walks a copy of the child list, so changes to the container cannot disturb the loop.
        for (GameObject* o : std::vector<GameObject*>(manager->mp_Enemys_Small->children())) {
            Enemy* e = o->getComponent<Enemy>();
            // An arriving enemy ignores damage, so hitting it would add nothing to the churn.
            if (e->m_State != ENEMYSTATE_IN) e->addDamage(-int64_t(e->msv_HP.get()), o->position(), false, false, player);
        }
        // A death needs one frame to reach the pool and one more to be replaced; the third leaves
        // room.
        frames(3);
    }
    size_t after = 0;
    // Live enemies are still on the field here, so equal totals also show that a pool's list keeps
    // the enemies it has lent out.
    for (auto& [index, pool] : manager->mdic_EnemyPooler) after += pool.size();
    EXPECT_EQ(after, parked);
}

TEST_F(EnemyManagerTest, RegenerationStopsAtTheCapAndBossesAtFive) {
    GameData::getInstance().m_GameMode = GAMEMODE_NORMAL;
    for (int i = 0; i < 5; ++i) EXPECT_NE(manager->MakeBoss(), nullptr);
    EXPECT_EQ(manager->MakeBoss(), nullptr);
    manager->addEnemyRegenCount(ENEMYSIZE_LARGE);
    frames(1);
    EXPECT_EQ(manager->mn_EnemyStartRegenCount_L, 0) << "bosses are never regenerated";

    // With the container at its cap, a pending spawn is used up without an enemy.
    for (int i = 0; i < manager->mn_Enemy_Max_M; ++i) world.create("placeholder", manager->mp_Enemys_Medium);
    manager->addEnemyRegenCount(ENEMYSIZE_MEDIUM);
    frames(1);
    EXPECT_EQ(manager->mn_EnemyStartRegenCount_M, 0);
    // Only plain placeholders stand in the container, so the count goes by children and not by
    // Enemy components.
    EXPECT_EQ(manager->countEnemy(ENEMYSIZE_MEDIUM), manager->mn_Enemy_Max_M);
}

TEST_F(EnemyManagerTest, ClearSendsEveryLiveEnemyBackWithoutReplacement) {
    manager->makeStart();
    frames(1);
    manager->MakeBoss();
    // No frame runs between this call and the counts: clearing takes effect at once. It also pays
    // no gold and asks for no replacements, unlike a kill.
    manager->clear();
    EXPECT_EQ(manager->countEnemy(ENEMYSIZE_SMALL), 0);
    EXPECT_EQ(manager->countEnemy(ENEMYSIZE_MEDIUM), 0);
    EXPECT_EQ(manager->countEnemy(ENEMYSIZE_LARGE), 0);
    EXPECT_EQ(manager->mn_EnemyStartRegenCount_S, 0);
    EXPECT_EQ(GameData::getInstance().getGold(), 0u);
}

TEST_F(EnemyManagerTest, SpawnPointsAvoidWhatStandsThereButNotTheMagnet) {
    GameObject* wall = world.create("Wall");
    wall->setLayer(engine::Layer::WALL);
    // The box reaches from -20 to 20 on both axes and so covers the whole spawn area of -15 to 15,
    // leaving no free point while its layer blocks.
    wall->addComponent<engine::BoxCollider>(Vec2{40, 40});
    EXPECT_FALSE(manager->canCheckMake(0, 0));
    wall->setLayer(engine::Layer::ITEM_MAGNETIC);
    EXPECT_TRUE(manager->canCheckMake(0, 0));
    EXPECT_TRUE(manager->canCheckMake(30, 30));
    // The points are random, so many draws are needed to test the bounds. The box is on the
    // magnet's layer at this moment and blocks none of them.
    for (int i = 0; i < 200; ++i) {
        Vec2 p = manager->getMakePosition();
        ASSERT_GE(p.x, -15);
        ASSERT_LE(p.x, 15);
        ASSERT_GE(p.y, -15);
        ASSERT_LE(p.y, 15);
    }
    // A spawner refused its point makes nothing and does not linger.
    wall->setLayer(engine::Layer::WALL);
    EnemyGenerator* generator = manager->makeEnemyGenerator();
    EXPECT_FALSE(generator->generate(ENEMYGENERATOR_TYPE_NORMAL, -1, 0, ENEMYSIZE_SMALL, 1, 0, 0, 0, 0));
    frames(1);
    EXPECT_EQ(manager->mp_Enemys_Generators->childCount(), 0);
    EXPECT_EQ(manager->countEnemy(ENEMYSIZE_SMALL), 0);
}

TEST_F(EnemyManagerTest, AnEnemyOnScreenComesOnAfterItsArrivalEffect) {
    GameObject* eye = world.create("MainCamera");
    eye->setTag("MainCamera");
    // With this view (1, 1) is on screen and (14, 14) is not, so only the first enemy has to wait
    // for its effect.
    eye->addComponent<engine::Camera>()->setOrthographicSize(8);
    frames(1);  // the registry fills its effect pools
    GameObject* seen = manager->makeEnemy(ENEMYSIZE_SMALL, 0, 1, 1);
    GameObject* unseen = manager->makeEnemy(ENEMYSIZE_SMALL, 0, 14, 14);
    ASSERT_TRUE(seen && unseen);
    EXPECT_FALSE(seen->activeSelf());
    EXPECT_TRUE(unseen->activeSelf());
    // The checks at 0.4 s and 0.6 s bracket the moment of switching on.
    seconds(0.4);
    EXPECT_FALSE(seen->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(seen->activeSelf());

    // A field cleared while an arrival is pending: the parked enemy stays off, also once reused.
    GameObject* pending = manager->makeEnemy(ENEMYSIZE_SMALL, 0, -1, 1);
    ASSERT_TRUE(pending && !pending->activeSelf());
    manager->clear();
    // Longer than the arrival delay, so a wake-up left over from before the clear would have shown
    // itself by now.
    seconds(0.6);
    EXPECT_FALSE(pending->activeSelf());
    EXPECT_EQ(pending->parent(), manager->mp_EnemyPooler);
    for (GameObject* e : manager->mp_EnemyPooler->children()) ASSERT_FALSE(e->activeSelf());
}

}  // namespace
