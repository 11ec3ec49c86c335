#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "engine/Handle.h"
#include "progression/CannonManager.h"
#include "progression/CannonRemodelingInfo.h"
#include "progression/SkinGroup.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// Bullets flying into the blocks of a base: which sides hurt which, and how much a hit takes.
class BlockHitTest : public EnemyFixture {
protected:
    BlockHitTest() { GameData::getInstance().m_GameMode = GAMEMODE_PVP; }  // no enemy waves

    // A shot of `owner` that starts on the block it is aimed at, on the layer of the owner's bullets.
    Bullet* shoot(Unit* owner, const CannonInfo& info, Vec2 at, int addAttack = 0) {
        Bullet* bullet = fire(owner, info, at);
        bullet->gameObject()->setLayer(owner->isPlayer() ? engine::Layer::PLAYER_BULLET
                                                         : engine::Layer::OTHERPLAYER_BULLET);
        bullet->mn_AddAttackPower = addAttack;
        return bullet;
    }
};

TEST_F(BlockHitTest, AHitTakesTheAttackAfterDefenceCriticalAndOneShotKills) {
    // A 10-attack bullet into a 40 HP block of an intruder. Critical hits add half again (critical
    // attack 50); a one-shot kill takes all that is left; defence comes off every hit, never heals.
    struct Case {
        const char* what;
        int defence, addAttack;
        bool critical, death;
        int hpAfter;
    };
    const Case cases[] = {
        {"plain", 0, 0, false, false, 30},
        {"defence", 3, 0, false, false, 33},
        {"defence above the hit", 15, 0, false, false, 40},
        {"item shot's extra attack", 0, 5, false, false, 25},
        {"critical", 0, 0, true, false, 25},
        {"critical after defence", 3, 0, true, false, 28},
        {"one-shot kill", 0, 0, false, true, 0},
    };
    const CannonInfo info = row(10);
    for (const Case& c : cases) {
        Unit* player = makeBase(UNITSIDE_PLAYER, {{0, 0}});
        player->gameObject()->setPosition({0, -20});
        Unit* intruder = makeBase(UNITSIDE_OTHERPLAYER, {{0, 0}, {2, 0}}, 40);
        intruder->gameObject()->setPosition({10, 10});
        frames(1);  // the blocks start: their masks are set
        intruder->mpt_SkinValues[SKINABILITYTYPE_DEFENSE_UP].set(c.defence);
        player->mpt_AbilitiesSum[ABILITYTYPE_MORE_CRITICAL].set(c.critical ? 10001 : 0);
        player->mpt_AbilitiesSum[ABILITYTYPE_MORE_CIRTICALATTACK].set(50);
        player->mpt_AbilitiesSum[ABILITYTYPE_DEATH].set(c.death ? 101 : 0);
        GameObject* target = intruder->mlst_SubBlocks[0].get();
        Bullet* bullet = shoot(player, info, target->position(), c.addAttack);
        engine::Handle<GameObject> base(intruder->gameObject());
        frames(2);
        ASSERT_TRUE(base.alive()) << c.what << ": one of its blocks is untouched";
        EXPECT_EQ(block(intruder, 0)->getHP(), c.hpAfter) << c.what;
        EXPECT_EQ(target->activeSelf(), c.hpAfter > 0) << c.what;
        EXPECT_EQ(block(intruder, 1)->getHP(), 40) << c.what << ": only the block it met";
        EXPECT_FALSE(bullet->gameObject()->activeSelf()) << c.what << ": spent on its hit";
        world.destroy(player->gameObject());
        world.destroy(intruder->gameObject());
        frames(1);
    }
}

TEST_F(BlockHitTest, BulletsHurtOnlyTheOtherSidesBlocksAndNeedALiveOwner) {
    const CannonInfo info = row(10);
    Unit* player = makeBase(UNITSIDE_PLAYER, {{0, 0}}, 40);
    Unit* intruder = makeBase(UNITSIDE_OTHERPLAYER, {{0, 0}}, 40);
    intruder->gameObject()->setPosition({10, 0});
    frames(1);
    const Vec2 playerBlock = player->mlst_SubBlocks[0]->position(), intruderBlock = intruder->mlst_SubBlocks[0]->position();

    shoot(player, info, playerBlock);  // its own shot passes through it
    frames(2);
    EXPECT_EQ(block(player, 0)->getHP(), 40);
    shoot(intruder, info, intruderBlock);
    frames(2);
    EXPECT_EQ(block(intruder, 0)->getHP(), 40);

    shoot(intruder, info, playerBlock);  // the intruder's shot hurts the player's base
    frames(2);
    EXPECT_EQ(block(player, 0)->getHP(), 30);

    // A shot whose base was destroyed on its way does nothing.
    Unit* gone = makeBase(UNITSIDE_OTHERPLAYER, {{0, 0}});
    gone->gameObject()->setPosition({-10, 0});
    frames(1);
    shoot(gone, info, playerBlock);
    gone->gameObject()->setActive(false);
    frames(2);
    EXPECT_EQ(block(player, 0)->getHP(), 30);
}

TEST_F(BlockHitTest, BombAndElectroShotsHitTheOtherSideWithTheirRemodelledExtraAttack) {
    // Each side's item shots: the row's attack plus the remodelled share of it (50 %), on the layer
    // of the user's bullets. The target stands just beyond one shot straight above the user and out
    // of reach of every other: the bomb's last ring (8 units out), the electro's seventh (7 units).
    // The shipped bomb blast strikes twice in its half second of life (every 250 ms), the shock once.
    struct Case {
        UNITSIDE user, target;
        bool bomb;
        float at;
        int strikes;
    };
    for (Case c : {Case{UNITSIDE_PLAYER, UNITSIDE_OTHERPLAYER, true, 9.2f, 2}, Case{UNITSIDE_PLAYER, UNITSIDE_OTHERPLAYER, false, 8.2f, 1},
                   Case{UNITSIDE_OTHERPLAYER, UNITSIDE_PLAYER, true, 9.2f, 2}}) {
        const CannonInfo* row = CannonManager::getInstance().getCannonInfo(c.bomb ? 1000 : 1001, 0);
        ASSERT_NE(row, nullptr);
        Unit* user = makeBase(c.user, {{0, 0}}, 100000);
        Unit* target = makeBase(c.target, {{0, 0}}, 100000);
        target->gameObject()->setPosition({0, c.at});
        frames(1);
        user->mpt_RemodelingValues[c.bomb ? REMODELINGTYPE_ITEM_BOMBPOWER : REMODELINGTYPE_ITEM_ELECTROPOWER].set(50);
        c.bomb ? user->doUseItem_Bomb() : user->doUseItem_Electro();
        seconds(4);
        EXPECT_TRUE(user->mlst_Attack.empty());
        EXPECT_EQ(100000 - block(target, 0)->getHP(), c.strikes * (row->mn_AttackValue + row->mn_AttackValue / 2))
            << "side " << c.user << (c.bomb ? " bomb" : " electro") << ": one shot's strikes";
        EXPECT_EQ(block(user, 0)->getHP(), 100000) << "never the user's own blocks";
        world.destroy(user->gameObject());
        world.destroy(target->gameObject());
        frames(1);
    }
}

}  // namespace
