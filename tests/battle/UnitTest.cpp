/*
 * Steps whole bases through simulated time to check overhit modes, scheduled item shots, block
 * damage and regeneration, death and its rewards, and engine lights. A typical test builds a base,
 * writes artefact or skin values into it, triggers an action and then advances with frames() or
 * seconds(), because timers and delayed shots need the world to run. Damage to a block also
 * affects its base, which recentres the remaining blocks or dies with the last one. Level, scores,
 * gold bonus and forced mode are held in the shared GameData, so tests write their starting values
 * there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BaseFixture.h"
#include "engine/Commands.h"
#include "engine/Time.h"
#include "progression/CannonArtefactInfo.h"
#include "progression/SkinGroup.h"

using engine::GameObject;
using engine::Handle;
using engine::Time;
using engine::Vec2;

namespace {

class UnitTest : public BaseFixture {};

TEST_F(UnitTest, ChargesNeededForTwoTimesModeGrowWithTheLevel) {
    struct Case {
        int level, charges;
    };
    // The need is 10 charges plus 5 per level: 10, 15 and 30 here. A fresh base for each case
    // leaves no gauge or running mode behind.
    for (Case c : {Case{0, 10}, Case{1, 15}, Case{4, 30}}) {
        GameData::getInstance().setLevel(c.level);
        Unit* unit = makeBase(UNITSIDE_PLAYER, {{0, 0}});
        unit->mpt_ArtefactValues[ARTEFACTTYPE_OVERHIT2X_TIME_UP].set(5);
        frames(1);
        // Counting from 1 stops one charge short, so the mode must still be off. The next call
        // starts it and empties the gauge.
        for (int i = 1; i < c.charges; ++i) unit->addOverhitGauge();
        EXPECT_EQ(unit->msv_OverHitTime.get(), 0) << "level " << c.level;
        unit->addOverhitGauge();
        EXPECT_EQ(unit->msv_OverHitTime.get(), 5) << "level " << c.level;
        EXPECT_EQ(unit->msv_OverHit.get(), 0);
        EXPECT_TRUE(shows(unit, 0, "Effect_Overhit"));
        // Kills during the mode charge nothing.
        unit->addOverhitGauge();
        EXPECT_EQ(unit->msv_OverHit.get(), 0);
    }
}

TEST_F(UnitTest, IntrudersChargeNoOverhit) {
    Unit* unit = makeBase(UNITSIDE_OTHERPLAYER, {{0, 0}});
    for (int i = 0; i < 20; ++i) unit->addOverhitGauge();
    EXPECT_EQ(unit->msv_OverHit.get(), 0);
}

TEST_F(UnitTest, FiveTimesModeIsNotExtendedAndKeepsTheGlowAfterTwoTimesEnds) {
    Unit* unit = makeBase(UNITSIDE_PLAYER, {{0, 0}});
    unit->mpt_ArtefactValues[ARTEFACTTYPE_OVERHIT2X_TIME_UP].set(2);
    unit->mpt_ArtefactValues[ARTEFACTTYPE_OVERHIT5X_TIME_UP].set(4);
    unit->doUseItem_Overhit();
    EXPECT_EQ(unit->msv_OverHit5xTime.get(), 4);
    seconds(1);
    unit->doUseItem_Overhit();  // a second item while 5x runs
    // One of the four seconds has passed, and the second item neither restarts the time nor adds
    // to it.
    EXPECT_NEAR(unit->msv_OverHit5xTime.get(), 3, 1e-3);

    unit->setOverhit2X();
    EXPECT_FLOAT_EQ(unit->getAbilityOverhitAttackSpeed(), 7);  // both add up
    EXPECT_EQ(unit->getAbility(ABILITYTYPE_MORE_ATTACK), 5.0f);
    // 2x has 2 s left and 5x has 3, so this ends the first and leaves about 0.9 s of the second.
    // They share one glow, which must outlast 2x. The attack bonus drops from 5 percent to the 4
    // that 5x gives.
    seconds(2.1);  // 2x over, 5x still on
    EXPECT_EQ(unit->msv_OverHitTime.get(), 0);
    EXPECT_TRUE(shows(unit, 0, "Effect_Overhit"));
    EXPECT_EQ(unit->getAbility(ABILITYTYPE_MORE_ATTACK), 4.0f);
    seconds(1.1);
    EXPECT_EQ(unit->msv_OverHit5xTime.get(), 0);
    EXPECT_FALSE(shows(unit, 0, "Effect_Overhit"));
    EXPECT_EQ(unit->getAbility(ABILITYTYPE_MORE_ATTACK), 0.0f);
}

TEST_F(UnitTest, ForcedBoostHoldsTwoTimesModeAndEndsWithIt) {
    GameData& data = GameData::getInstance();
    Unit* unit = makeBase(UNITSIDE_PLAYER, {{0, 0}});
    data.setForceOverhitMode(2);
    frames(1);
    // The forced time replaces the mode's own with no frame time taken off, so exactly 2 is
    // expected, and 0.01 below.
    EXPECT_EQ(unit->msv_OverHitTime.get(), 2);
    EXPECT_TRUE(shows(unit, 0, "Effect_Overhit"));
    data.msv_ForceOverhit.set(0.01f);
    frames(1);
    EXPECT_FLOAT_EQ(unit->msv_OverHitTime.get(), 0.01f);
    data.setForceOverhitMode(0);
    frames(1);
    EXPECT_EQ(unit->msv_OverHitTime.get(), 0);
    EXPECT_FALSE(unit->getAbilityOverhit());
    EXPECT_FALSE(shows(unit, 0, "Effect_Overhit"));
}

TEST_F(UnitTest, AModeThatRunsOutOnZeroExactlyEnds) {
    // A quarter is exact in binary, so the countdown lands on 0 itself. An end check that waited
    // for a time below zero would fail here.
    clock.setStep(0.25);
    Unit* unit = makeBase(UNITSIDE_PLAYER, {{0, 0}});
    unit->mpt_ArtefactValues[ARTEFACTTYPE_OVERHIT2X_TIME_UP].set(1);
    unit->setOverhit2X();
    frames(4);  // 1 - 4 x 0.25 is 0 exactly
    EXPECT_FALSE(unit->getAbilityOverhit());
    EXPECT_FALSE(shows(unit, 0, "Effect_Overhit"));
    EXPECT_EQ(unit->getAbility(ABILITYTYPE_MORE_ATTACK), 0.0f);
}

TEST_F(UnitTest, BombAndElectroScheduleSixtyFourShotsOnScaledTime) {
    Unit* unit = makeBase(UNITSIDE_PLAYER, {{0, 0}});
    unit->gameObject()->setPosition({10, 20});
    unit->doUseItem_Bomb();
    ASSERT_EQ(unit->mlst_Attack.size(), 64u);
    // Ring r lies r + 1 units out, eight shots 45 degrees apart from 45 degrees, r x 0.2 s late.
    const Unit_Attack& first = unit->mlst_Attack[0];
    EXPECT_NEAR(first.mvec_Position.x, 10 + std::cos(45 * engine::kDegToRad), 1e-4);
    EXPECT_NEAR(first.mvec_Position.y, 20 + std::sin(45 * engine::kDegToRad), 1e-4);
    // Shots are stored ring by ring, so index 63 belongs to ring 7: radius 7 + 1 = 8, delay 7 x
    // 0.2 = 1.4 s.
    const Unit_Attack& last = unit->mlst_Attack[63];
    EXPECT_NEAR(distance(last.mvec_Position, {10, 20}), 8, 1e-4);
    EXPECT_FLOAT_EQ(last.mf_DelayTime, 1.4f);

    Time::setTimeScale(0);
    seconds(5);
    EXPECT_EQ(unit->mlst_Attack.size(), 64u);  // paused: none fires
    Time::setTimeScale(1);
    frames(1);
    EXPECT_EQ(unit->mlst_Attack.size(), 56u);  // the first ring at once
    seconds(1.4);
    EXPECT_EQ(unit->mlst_Attack.size(), 0u);

    unit->doUseItem_Electro();
    ASSERT_EQ(unit->mlst_Attack.size(), 64u);
    // Ring 1 starts 15 degrees further round, and the last ring waits 2.8 s.
    const Unit_Attack& ring1 = unit->mlst_Attack[8];
    EXPECT_NEAR(ring1.mvec_Position.x - 10, 2 * std::cos(60 * engine::kDegToRad), 1e-4);
    EXPECT_FLOAT_EQ(unit->mlst_Attack[63].mf_DelayTime, 2.8f);
    // Electro's rings are 0.4 s apart (2.8 / 7), so ring 6 is gone after 2.4 s and only the eight
    // shots of ring 7 wait.
    seconds(2.75);
    EXPECT_EQ(unit->mlst_Attack.size(), 8u);
    seconds(0.1);
    EXPECT_EQ(unit->mlst_Attack.size(), 0u);
}

TEST_F(UnitTest, BlockDamageAfterDefence) {
    struct Case {
        int hp, defence, damage, hpAfter;
        bool destroyed;
    };
    // Damage is a negative amount whose size defence reduces, but never into healing: 5 - 2 = 3
    // leaves 7 of 10, while 3 against 5 costs nothing. The loss stops at the hit points there are,
    // so 12 - 2 takes all 10.
    for (Case c : {Case{10, 0, -10, 0, true}, Case{10, 0, -3, 7, false}, Case{10, 5, -3, 10, false},
                   Case{10, 2, -5, 7, false}, Case{10, 2, -12, 0, true}, Case{10, 0, 4, 10, false}}) {
        // The second block keeps the base alive when the first is destroyed, so the end of the run
        // stays out of this test.
        Unit* unit = makeBase(UNITSIDE_PLAYER, {{0, 0}, {1, 0}}, c.hp);
        unit->mpt_SkinValues[SKINABILITYTYPE_DEFENSE_UP].set(c.defence);
        UnitSubBlock* b = block(unit, 0);
        int lost = b->addDamage(c.damage, {}, false, false, nullptr);
        EXPECT_EQ(b->getHP(), c.hpAfter) << c.hp << " " << c.defence << " " << c.damage;
        EXPECT_EQ(lost, c.hp - c.hpAfter);
        EXPECT_EQ(b->gameObject()->activeSelf(), !c.destroyed);
        world.destroy(unit->gameObject());
        frames(1);
    }
}

TEST_F(UnitTest, DeadBlocksLeaveTheRestCentredAndTheLastOneEndsTheRun) {
    Unit* unit = makeBase(UNITSIDE_PLAYER, {{0, 0}, {1, 0}, {2, 0}});
    GameObject* base = unit->gameObject();
    block(unit, 2)->addDamage(-10, {}, false, false, nullptr);
    // The blocks left at 0 and 1 have their middle at 0.5, so both shift by -0.5.
    EXPECT_NEAR(unit->mlst_SubBlocks[0]->localPosition().x, -0.5f, 1e-5);
    EXPECT_NEAR(unit->mlst_SubBlocks[1]->localPosition().x, 0.5f, 1e-5);
    EXPECT_FALSE(unit->mbln_IsDead);

    block(unit, 0)->addDamage(-10, {}, false, false, nullptr);
    block(unit, 1)->addDamage(-10, {}, false, false, nullptr);
    EXPECT_TRUE(unit->mbln_IsDead);
    EXPECT_TRUE(engine::isInvoking(base, "GameOver"));
    seconds(1.4);
    EXPECT_TRUE(engine::isInvoking(base, "GameOver"));
    seconds(0.2);
    EXPECT_FALSE(engine::isInvoking(base, "GameOver"));
    EXPECT_TRUE(base->activeSelf());  // the player's base stays for the game-over screen
}

TEST_F(UnitTest, DestroyedIntrudersRaiseTheGoldBonusUpToOneThousand) {
    GameData& data = GameData::getInstance();
    data.setGoldUp(995);
    // The first kill would pass the top from 995 and is cut to 1000; the second changes nothing,
    // yet both count as kills.
    for (int expected : {1000, 1000}) {
        Unit* unit = makeBase(UNITSIDE_OTHERPLAYER, {{0, 0}});
        // The base is gone after the next frame, so its raw pointer cannot be asked; the handle
        // still can.
        Handle<GameObject> h(unit->gameObject());
        block(unit, 0)->addDamage(-99, {}, false, false, nullptr);
        EXPECT_EQ(data.getGoldUp(), expected);
        frames(1);
        EXPECT_FALSE(h.alive());
    }
    EXPECT_EQ(data.getKillMax(), 2);
}

TEST_F(UnitTest, BattleModeScoresBasesOnBothSides) {
    GameData& data = GameData::getInstance();
    data.m_GameMode = GAMEMODE_PVP;
    data.mn_PVPScore.set(10);
    Unit* intruder = makeBase(UNITSIDE_OTHERPLAYER, {{0, 0}});
    block(intruder, 0)->addDamage(-99, {}, false, false, nullptr);
    // A destroyed intruder scores 50 in this mode, 10 + 50 = 60, and leaves the gold bonus alone.
    EXPECT_EQ(data.mn_PVPScore.get(), 60);
    EXPECT_EQ(data.getGoldUp(), 0);

    data.mn_PVPScore.set(10);
    Unit* player = makeBase(UNITSIDE_PLAYER, {{0, 0}});
    block(player, 0)->addDamage(-99, {}, false, false, nullptr);
    EXPECT_EQ(data.mn_PVPScore.get(), 0);  // loses 20, not below 0
    EXPECT_TRUE(engine::isInvoking(player->gameObject(), "GameOverPVP"));
}

TEST_F(UnitTest, BlocksRegenerateOncePerSecondUpToTheirMaximum) {
    Unit* unit = makeBase(UNITSIDE_PLAYER, {{0, 0}, {1, 0}});
    unit->mpt_ArtefactValues[ARTEFACTTYPE_CANNON_HP_REGEN].set(3);
    block(unit, 0)->setHP(5);
    frames(1);
    seconds(1.0);
    EXPECT_EQ(block(unit, 0)->getHP(), 8);
    seconds(1.0);
    // 8 + 3 would be 11, so the gain is cut to the maximum of 10.
    EXPECT_EQ(block(unit, 0)->getHP(), 10);
    EXPECT_EQ(block(unit, 1)->getHP(), 10);

    block(unit, 1)->addDamage(-10, {}, false, false, nullptr);
    seconds(3);
    EXPECT_EQ(block(unit, 1)->getHP(), 0);  // dead blocks stay dead
}

TEST_F(UnitTest, EnginesLightTheRearBlockOfEachColumnWithAnAfterglow) {
    // Two columns: x = 0 (y = 1, 0, -1) and x = 1 (y = 0.5).
    Unit* unit = makeBase(UNITSIDE_PLAYER, {{0, 1}, {0, 0}, {0, -1}, {1, 0.5f}});
    frames(1);
    unit->setEngineOn();
    EXPECT_FALSE(shows(unit, 0, "engine"));
    EXPECT_FALSE(shows(unit, 1, "engine"));
    // The rear block is the lowest of its column, and a block alone in its column is its own rear.
    EXPECT_TRUE(shows(unit, 2, "engine"));
    EXPECT_TRUE(shows(unit, 3, "engine"));

    unit->setEngineOff();
    // The afterglow counts the physics step (1/50 s) once a frame: 0.3 s takes about 15 frames.
    frames(13);
    // 13 x 0.02 = 0.26 s is short of 0.3; three more frames make 0.32 s.
    EXPECT_TRUE(shows(unit, 2, "engine"));
    frames(3);
    EXPECT_FALSE(shows(unit, 2, "engine"));
    EXPECT_FALSE(shows(unit, 3, "engine"));
}

}  // namespace
