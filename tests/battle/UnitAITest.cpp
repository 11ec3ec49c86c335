/*
 * Checks the steering of bases that fly by themselves, first as a lone intruder and then as the
 * player's base under automatic play. The first fixture has no scene: tests report objects to the
 * unit through Rader_Find and Rader_Exit, run frames and read the state, target and steering point
 * of Unit_AI. The later fixtures build the whole battle, where touch input, the autoplay settings
 * and the scene's commands decide whether the same component is active. Input is static, so it is
 * reset around those tests.
 */
#include <gtest/gtest.h>

#include "BaseFixture.h"
#include "battle/BattleScene.h"
#include "battle/SceneGame.h"
#include "battle/Unit_AI.h"
#include "engine/Time.h"
#include "engine/window/Input.h"

using engine::GameObject;
using engine::Input;
using engine::Time;
using engine::Vec2;

namespace {

class UnitAITest : public BaseFixture {
protected:
    UnitAITest() {
        unit = makeBase(UNITSIDE_OTHERPLAYER, {{0, 0}});
        ai = unit->gameObject()->addComponent<Unit_AI>();
        unit->AI_Active(true);
    }
    // Only an object on the enemy layer, with no collider or enemy component. The AI learns of it
    // when a test calls Rader_Find, so the radar's contents are entirely in the test's hands.
    GameObject* thing(Vec2 at) {
        GameObject* o = world.create("Enemy");
        o->setLayer(engine::Layer::ENEMY);
        o->setPosition(at);
        return o;
    }
    Unit* unit = nullptr;
    Unit_AI* ai = nullptr;
};

TEST_F(UnitAITest, ItAttacksTheNearestThingItsRadarHolds) {
    GameObject* far = thing({5, 0});
    GameObject* near = thing({0, -3});
    GameObject* gone = thing({1, 0});
    for (GameObject* o : {far, near, gone}) unit->Rader_Find(o);
    // At distance 1 it would win over near at 3 and far at 5, so choosing near proves that
    // inactive entries are passed over.
    gone->setActive(false);  // the nearest, but no longer in play
    frames(1);
    EXPECT_EQ(ai->m_State, UNITAISTATE_ATTACK);
    EXPECT_EQ(ai->mpt_Target.get(), near);
    EXPECT_EQ(ai->mlst_Targets.size(), 2u) << "the inactive entry is dropped from the list";

    // Equal distances: the one reported first.
    unit->Rader_Exit(near);
    unit->Rader_Exit(far);
    // The radar is empty by now. Going back to PATROL makes the unit choose anew between the two
    // objects at distance 4.
    ai->setState(UNITAISTATE_PATROL);
    GameObject* first = thing({4, 0});
    GameObject* second = thing({-4, 0});
    unit->Rader_Find(first);
    unit->Rader_Find(second);
    frames(1);
    EXPECT_EQ(ai->mpt_Target.get(), first);
}

TEST_F(UnitAITest, ATargetOutOfRadarIsKeptWithinTenUnitsAndDroppedAtOnceWhenItDies) {
    GameObject* enemy = thing({0, 6});
    unit->Rader_Find(enemy);
    frames(1);
    ASSERT_EQ(ai->mpt_Target.get(), enemy);
    // From here on only the distance keeps the target: 9.5 is inside the limit of 10 and 10.5 is
    // outside, and one frame is enough to drop it.
    unit->Rader_Exit(enemy);
    enemy->setPosition({0, 9.5f});
    frames(5);
    EXPECT_EQ(ai->m_State, UNITAISTATE_ATTACK) << "still within 10 units";
    EXPECT_EQ(ai->mpt_Target.get(), enemy);
    EXPECT_EQ(ai->mp_MoveTarget.y, enemy->position().y) << "it steers to where the target is";

    enemy->setPosition({0, 10.5f});
    frames(1);
    EXPECT_EQ(ai->m_State, UNITAISTATE_PATROL);
    EXPECT_FALSE(ai->mpt_Target.alive());

    GameObject* other = thing({2, 2});
    unit->Rader_Find(other);
    frames(1);
    ASSERT_EQ(ai->mpt_Target.get(), other);
    world.destroy(other);
    // A destroyed target is let go without any Rader_Exit call, so the AI cannot rely on being
    // told.
    frames(2);
    EXPECT_EQ(ai->m_State, UNITAISTATE_PATROL);
    EXPECT_FALSE(ai->mpt_Target.alive());
}

TEST_F(UnitAITest, ItTurnsAndPushesOnlyWhileTheGameRunsAndCoastsWithinEightUnits) {
    GameObject* base = unit->gameObject();
    auto* body = base->getComponent<engine::Rigidbody>();
    // The distance of 9.5 is chosen between two limits: beyond the 8 units within which it stops
    // pushing, and inside the 10 at which a target out of radar is dropped.
    GameObject* enemy = thing({9.5f, 0});  // to the right: the nose (local +y) turns to -90 degrees
    unit->Rader_Find(enemy);

    Time::setTimeScale(0);
    frames(10);
    EXPECT_EQ(body->velocity().length(), 0.0f) << "no push while paused";
    EXPECT_EQ(base->rotation(), 0.0f) << "and no turn";

    Time::setTimeScale(1);
    frames(3);
    EXPECT_GT(body->velocity().x, 0.0f) << "pushed towards the target";
    const float turned = base->rotation();
    EXPECT_LT(turned, 0.0f);
    EXPECT_GT(turned, -90.0f) << "the turn is blended, not at once";
    frames(60);
    EXPECT_NEAR(base->rotation(), -90.0f, 15.0f) << "and keeps turning towards it";

    // Within 8 units it stops pushing; the drag slows it down.
    body->setVelocity({});
    // Now 6.5 from the enemy. The velocity was cleared first, so any push at all would show in the
    // exact comparison below.
    base->setPosition({3, 0});
    frames(3);
    EXPECT_EQ(body->velocity().length(), 0.0f);
}

TEST_F(UnitAITest, AHoldSuspendsItInUnscaledTimeAndSwitchingOffStopsTheEngines) {
    frames(1);
    EXPECT_TRUE(unit->mbln_Engine) << "patrolling, its engines burn";
    unit->AI_Hold(1.0f);
    GameObject* enemy = thing({0, 4});
    unit->Rader_Find(enemy);
    // At half speed the hold of one second still has to end after about 30 frames. Counted in
    // scaled time it would last 60, and the check after 31 would fail.
    Time::setTimeScale(0.5f);
    frames(29);
    EXPECT_EQ(ai->m_State, UNITAISTATE_PATROL) << "held";
    frames(2);
    EXPECT_EQ(ai->m_State, UNITAISTATE_ATTACK) << "a second of real time later it runs again";
    unit->AI_Active(false);
    EXPECT_FALSE(unit->mbln_Engine);
    // The enemy is still in the radar, so a running AI would be back in ATTACK after the next
    // frame.
    ai->setState(UNITAISTATE_PATROL);
    frames(3);
    EXPECT_EQ(ai->m_State, UNITAISTATE_PATROL) << "switched off, its state is frozen";
}

// The player's base in the battle: it moves only under the finger or under automatic play, and a
// touch holds automatic play for a second after the last frame of the touch.
class AutoPlayTest : public BaseFixture {
protected:
    AutoPlayTest() {
        GameData::getInstance().setCurrentSpeed(100);
        Input::reset();
        BattleScene::build(world);
        scene = SceneGame::getInstance();
        frames(1);
    }
    ~AutoPlayTest() override { Input::reset(); }
    // Looked up on each call, so no pointer is kept from before the scene had its player unit.
    Unit_AI* ai() { return scene->getPlayerUnit()->getComponent<Unit_AI>(); }
    SceneGame* scene = nullptr;
};

TEST_F(AutoPlayTest, NobodySteeringAndNoAutomaticPlayLeavesTheEnginesOff) {
    seconds(2);
    EXPECT_FALSE(scene->getPlayer()->mbln_Engine);
    EXPECT_LT(scene->getPlayerUnit()->position().length(), 0.5f);
}

TEST_F(AutoPlayTest, AutomaticPlayFliesTheBaseAndATouchHoldsItForASecond) {
    GameData& data = GameData::getInstance();
    data.setCanAutoPlay(1);
    data.setAutoPlayDo(1);
    // The settings alone do not reach a battle that is already running; the command makes the
    // scene switch the AI on.
    engine::sendCommand(scene->gameObject(), "cmd_AutoPlay", "1");
    ASSERT_TRUE(ai()->mbln_Active);
    seconds(3);
    EXPECT_GT(scene->getPlayerUnit()->position().length(), 1.0f) << "it roams on its own";

    Input::pressPointer({270, 300});
    frames(10);
    Input::releasePointer({270, 300});
    frames(1);
    // Taken one frame after the release, when the hold is already counting. The 27 frames that
    // follow make 28 in all, just under a second, and three more take it past the end.
    const float held = ai()->mf_UpdatePositionTime;
    const Vec2 point = ai()->mp_MoveTarget;
    frames(27);
    EXPECT_GT(ai()->mf_HoldTime, 0.0f);
    EXPECT_EQ(ai()->mf_UpdatePositionTime, held) << "no steering step while held";
    EXPECT_EQ(ai()->mp_MoveTarget, point);
    frames(3);
    EXPECT_EQ(ai()->mf_HoldTime, 0.0f);
    frames(3);
    // A new value means that a steering step has run again, which happens within three frames of
    // the hold's end.
    EXPECT_NE(ai()->mf_UpdatePositionTime, held) << "steering again";

    engine::sendCommand(scene->gameObject(), "cmd_AutoPlay", "0");
    EXPECT_FALSE(ai()->mbln_Active);
}

// Automatic play chosen before the battle: nobody touches anything, and the base flies, fights and
// levels up on its own.
class AutoPlayFromTheStartTest : public BaseFixture {};

// The autoplay settings are made before the scene is built, so the AI has to be active without any
// command.
TEST_F(AutoPlayFromTheStartTest, TheBaseLevelsUpWithoutAnyInput) {
    GameData& data = GameData::getInstance();
    data.setCurrentSpeed(100);
    data.setCanAutoPlay(1);
    data.setAutoPlayDo(1);
    Input::reset();
    BattleScene::build(world);
    SceneGame* scene = SceneGame::getInstance();
    GameObject* base = scene->getPlayerUnit();
    ASSERT_TRUE(base->getComponent<Unit_AI>()->mbln_Active);
    float travelled = 0;
    Vec2 last = base->position();
    for (int s = 0; s < 120; ++s) {
        seconds(1);
        // Adds up the straight distance of each second, so a base that circles and comes back
        // still counts as having flown.
        travelled += distance(base->position(), last);
        last = base->position();
    }
    EXPECT_GT(data.getLevel(), 0);
    EXPECT_GT(travelled, 10.0f) << "it flew about the field";
}

}  // namespace
