// A long battle against the game's own server, whose bases (made on its first start) intrude: the
// strength of intruders against the player and the enemies, seen from the run's counts.
#include <fstream>

#include "NetFixture.h"
#include "ServerProcess.h"
#include "battle/BattleScene.h"
#include "support/Intruders.h"
#include "support/Tutorials.h"
#include "battle/SceneGame.h"
#include "battle/UnitManager.h"
#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/window/Input.h"

namespace {

class IntruderBattleTest : public NetTest {
protected:
    IntruderBattleTest() {
        const std::string clock = (home.path() / "clock").string();
        std::ofstream(clock) << 1767225600 << "\n";
        server = std::make_unique<ServerProcess>("sqlite:" + (home.path() / "server.db").string(), clock);
        NetworkManager::useServer("http://127.0.0.1:" + std::to_string(server->port()) + "/");
        engine::Input::reset();
    }
    ~IntruderBattleTest() override {
        engine::Http::closeConnections();
        engine::Font::closeAll();
    }
    std::unique_ptr<ServerProcess> server;
};

TEST_F(IntruderBattleTest, AFifteenMinuteBattleAboveLevelFourMeetsIntrudersAndDestroysSome) {
    // A new player: login, base name, login again.
    net->send_Login(caller, "cmd_OK", "cmd_Fail");
    settle();
    net->send_NicknameRegist("기지", caller, "cmd_OK", "cmd_Fail");
    settle();
    net->send_Login(caller, "cmd_OK", "cmd_Fail");
    settle();
    ASSERT_EQ(journal, (std::vector<std::string>{"ok", "ok", "ok"}));
    GameData& data = GameData::getInstance();
    data.setLevel(5);
    data.setCurrentSpeed(100);
    markTutorialsSeen();
    engine::Random::seed(15);
    BattleScene::build(world);
    // The player chases the nearest intruder, as its edge marker shows the way, and otherwise leaves the
    // base to itself.
    UnitManager* units = UnitManager::getInstance();
    for (int frame = 0; frame < 15 * 60 * 30; ++frame) {
        const engine::GameObject* player = SceneGame::getInstance()->getPlayerUnit();
        const engine::GameObject* prey = nearestIntruder(player);
        if (prey)
            engine::Input::pressPointer(engine::Camera::main()->worldToScreenPoint(prey->position()));
        else
            engine::Input::releasePointer({});
        frames(1);
    }
    EXPECT_GT(units->getIntrudersMade(), 0);
    EXPECT_GT(units->getIntrudersDestroyed(), 0);
}

}  // namespace
