/*
 * Builds the battle scene, lets an untouched base steer itself towards a point and checks that one
 * touch ends this for good, with input reset before and after so that no press leaks between
 * tests.
 */
#include <gtest/gtest.h>

#include "BaseFixture.h"
#include "battle/BattleScene.h"
#include "battle/SceneGame.h"
#include "battle/WanderSteering.h"
#include "engine/window/Input.h"

using engine::Input;
using engine::Vec2;

namespace {

class WanderSteeringTest : public BaseFixture {
protected:
    WanderSteeringTest() {
        GameData::getInstance().setCurrentSpeed(100);
        Input::reset();
        BattleScene::build(world);
        scene = SceneGame::getInstance();
        wander = scene->gameObject()->getComponent<WanderSteering>();
    }
    ~WanderSteeringTest() override { Input::reset(); }
    SceneGame* scene = nullptr;
    WanderSteering* wander = nullptr;
};

TEST_F(WanderSteeringTest, ABaseNobodySteersRoamsTheFieldUntilTheFirstTouch) {
    ASSERT_NE(wander, nullptr);
    engine::GameObject* base = scene->getPlayerUnit();
    frames(1);
    const Vec2 target = wander->mp_MoveTarget;
    EXPECT_LE(std::abs(target.x), 15);
    EXPECT_LE(std::abs(target.y), 15);
    seconds(2);
    EXPECT_TRUE(scene->getPlayer()->mbln_Engine);
    EXPECT_GT(base->position().length(), 1.0f) << "it flies";
    // The length of target is its distance from the origin, so the base passes only if it is now
    // nearer to the point than the origin is.
    EXPECT_LT(distance(base->position(), target), target.length()) << "towards its point";

    // A touch hands the base to the finger for good; released, it stops.
    Input::pressPointer({270, 480});
    // The frame between press and release lets the scene run once with the pointer down.
    frames(1);
    Input::releasePointer({270, 480});
    EXPECT_FALSE(wander->mbln_Active);
    seconds(3);
    const Vec2 rest = base->position();
    seconds(1);
    EXPECT_LT(distance(base->position(), rest), 0.05f);
}

}  // namespace
