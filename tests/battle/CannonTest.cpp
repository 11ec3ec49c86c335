#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "battle/Cannon.h"
#include "progression/CannonArtefactInfo.h"

using engine::GameObject;

namespace {

class CannonTest : public EnemyFixture {
protected:
    Cannon* makeCannon(Unit* owner, const CannonInfo& info, const char* prefab = "Cannon_Basic") {
        Cannon* cannon = engine::instantiate(prefab)->getComponent<Cannon>();
        cannon->mpt_Info = &info;
        cannon->mpt_Unit = owner;
        return cannon;
    }
    // Bullets fired so far: none returns within the test, so the pool holds every one.
    size_t fired(const CannonInfo& info) { return units->mdic_Bullets[UnitManager::bulletIndex(info)].size(); }
};

TEST_F(CannonTest, VolleysFollowTheRhythmAndTheOverhitModes) {
    // 450 ms at 1/30 s frames: a volley every 14 frames at speed 1; 3x (2x mode) every 5 frames, 6x
    // (5x mode) every 3, 8x (both) every 2; the first volley comes in the first frame each time.
    // 750 ms tells each rate from its neighbours (5x or 7x would fire every 5 or 4 frames): every 23
    // frames at speed 1, 8 at 3x, 4 at 6x, 3 at 8x.
    struct Case {
        int attackTime;
        bool twoTimes, fiveTimes;
        size_t volleys;
    };
    const Case cases[] = {{450, false, false, 7}, {450, true, false, 18}, {450, false, true, 30}, {450, true, true, 45},
                          {750, false, false, 4}, {750, true, false, 12}, {750, false, true, 23}, {750, true, true, 30}};
    // Rows outlive the cases: a cannon keeps its row until its owner is gone at the end of a frame.
    std::vector<CannonInfo> rows;
    for (size_t i = 0; i < std::size(cases); ++i) rows.push_back(row(10, cases[i].attackTime, int(i)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const CannonInfo& info = rows[i];
        Unit* owner = makeBase(UNITSIDE_PLAYER, {{0, 0}});
        if (c.twoTimes) owner->msv_OverHitTime.set(100);
        if (c.fiveTimes) owner->msv_OverHit5xTime.set(100);
        makeCannon(owner, info);
        frames(90);
        EXPECT_EQ(fired(info), c.volleys) << c.attackTime << " ms, 2x " << c.twoTimes << " 5x " << c.fiveTimes;
        world.destroy(owner->gameObject());
    }
}

TEST_F(CannonTest, CannonSpeedCountsOnlyThroughTheArtefact) {
    Unit* owner = makeBase(UNITSIDE_PLAYER, {{0, 0}});
    owner->mpt_AbilitiesSum[ABILITYTYPE_CANNON_SPEEDUP].set(100);  // speed ability S = 2
    CannonInfo info = row(10, 450, 0);
    makeCannon(owner, info);
    frames(90);
    EXPECT_EQ(fired(info), 7u) << "without the artefact the speed ability does nothing";

    owner->mpt_ArtefactValues[ARTEFACTTYPE_CANNONSPEED_UP].set(10);  // 1 + 2 x 10 / 100 = 1.2 times
    CannonInfo faster = row(10, 450, 1);
    makeCannon(owner, faster);
    frames(90);
    EXPECT_EQ(fired(faster), 8u);  // every 12 frames
}

TEST_F(CannonTest, ANewCannonFiresFromEveryMuzzleInItsFirstFrameAndTurnsTheBulletsWithThem) {
    Unit* owner = makeBase(UNITSIDE_OTHERPLAYER, {{0, 0}});
    CannonInfo info = row(10, 1000, 0);
    Cannon* cannon = makeCannon(owner, info, "Cannon_Option_2");  // three barrels, -25, 0 and 25 degrees
    ASSERT_EQ(cannon->mTrans_BulletPositions.size(), 3u);
    frames(1);
    ASSERT_EQ(fired(info), 3u);
    std::vector<Bullet*> bullets;
    std::vector<GameObject*> roots;  // without a scene, bullets stand at the root
    world.roots(roots);
    for (GameObject* o : roots)
        if (Bullet* b = o->getComponent<Bullet>()) bullets.push_back(b);
    ASSERT_EQ(bullets.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bullets[i]->gameObject()->layer(), engine::Layer::OTHERPLAYER_BULLET);
        EXPECT_EQ(bullets[i]->mpt_Cannon.get(), cannon);
        EXPECT_NEAR(bullets[i]->gameObject()->rotation(), cannon->mTrans_BulletPositions[i]->rotation(), 1e-3);
    }
    frames(29);
    EXPECT_EQ(fired(info), 3u) << "the next volley waits its second";
}

TEST_F(CannonTest, OptionAbilitiesAddUpPerType) {
    Unit* owner = makeBase(UNITSIDE_PLAYER, {{0, 0}});
    CannonInfo info = row();
    Cannon* cannon = makeCannon(owner, info);
    cannon->addAbilityInfo(ABILITYTYPE_MORE_ATTACK, 30);
    cannon->addAbilityInfo(ABILITYTYPE_MORE_ATTACK, 12);
    cannon->addAbilityInfo(ABILITYTYPE_MAX, 5);  // out of range: ignored
    EXPECT_EQ(cannon->getAbilityInfo(ABILITYTYPE_MORE_ATTACK), 42);
    EXPECT_EQ(cannon->getAbilityInfo(ABILITYTYPE_DEATH), 0);
    EXPECT_EQ(cannon->getAbilityInfo(-1), 0);
}

}  // namespace
