/*
 * Checks how many intruders may be on the field at once. The player's own layout is queued and
 * spawned 40 times, in four runs of ten that each begin with a reset, and mn_RegenMax is held
 * against its bounds after every round.
 */
#include <gtest/gtest.h>

#include "BaseFixture.h"
#include "battle/BattleScene.h"
#include "battle/SceneGame.h"
#include "progression/CannonManager.h"

namespace {

class OtherPlayerTest : public BaseFixture {};

TEST_F(OtherPlayerTest, TheCapOnIntrudersAtOnceStartsAtOneAndNeverPassesSeven) {
    GameData::getInstance().setCurrentSpeed(100);
    BattleScene::build(world);
    SceneGame* scene = SceneGame::getInstance();
    frames(1);
    const std::string layout = CannonManager::getInstance().getMakeString();
    EXPECT_EQ(scene->mn_RegenMax, 1);
    int highest = 0;
    std::vector<int> afterThird;
    for (int round = 0; round < 40; ++round) {
        if (round % 10 == 0) engine::sendCommand(scene->gameObject(), "cmd_OtherPlayerReset");
        scene->mlst_OtherUserInfo.push_back({1000 + round, "가", 0, layout});
        scene->make_OtherPlayer(false);
        // The third round after a reset, where the cap can first leave 1: min(3, 8) - 1 = 2 at
        // most.
        if (round % 10 == 2) afterThird.push_back(scene->mn_RegenMax);
        highest = std::max(highest, scene->mn_RegenMax);
        EXPECT_GE(scene->mn_RegenMax, 1);
        // 1 to min(spawned, 8) - 1: 1 until the third spawn.
        EXPECT_LE(scene->mn_RegenMax, std::max(std::min(scene->mn_RegenCount, 8) - 1, 1));
    }
    EXPECT_LE(highest, 7);
    EXPECT_GE(highest, 2);
    for (int cap : afterThird) EXPECT_LE(cap, 2);
}

}  // namespace
