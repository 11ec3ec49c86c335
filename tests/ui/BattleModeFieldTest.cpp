// The battle mode played headless on the real battle field against a real server: no enemy waves, one
// intruder after another, each destroyed one scoring; the end of the run is checked by the server and
// shown on the result screen, from which the next player's fight starts again.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "NetScreenFixture.h"
#include "ServerProcess.h"
#include "battle/BattleScene.h"
#include "battle/EnemyManager.h"
#include "battle/SceneGame.h"
#include "battle/UnitManager.h"
#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/ui/UIGrid.h"
#include "engine/window/Input.h"
#include "progression/RankingManager.h"
#include "support/Intruders.h"
#include "support/Tutorials.h"
#include "ui/UIManager.h"
#include "ui/UI_GameOverPVP.h"

namespace {

constexpr int64_t kStart = 1767225600;
constexpr float kReach = 120;  // screen pixels

class BattleModeFieldTest : public NetScreenTest {
protected:
    BattleModeFieldTest() {
        clockFile = (home.path() / "clock").string();
        std::ofstream(clockFile) << kStart << "\n";
        server = std::make_unique<ServerProcess>("sqlite:" + (home.path() / "server.db").string(), clockFile);
        NetworkManager::useServer("http://127.0.0.1:" + std::to_string(server->port()) + "/");
        engine::Input::reset();
        RankingManager::getInstance().reset();
    }
    ~BattleModeFieldTest() override {
        engine::Http::closeConnections();
        engine::Font::closeAll();
    }
    // A new player at the level the battle mode opens at, with the entries of the day read.
    std::pair<int, int> newPlayer(const std::string& name) {
        registerNewPlayer(name);
        GameData& data = GameData::getInstance();
        data.setLevel(9);
        data.setCurrentSpeed(100);
        markTutorialsSeen();
        return {data.getUserSeq(), data.getLoginKey()};
    }
    // Flies at the nearest intruder for `seconds` of battle time or until the base is lost, and ends the run.
    // Returns the score the run made: 50 for each intruder destroyed, less 20 for a lost base.
    int fly(int seconds) {
        UnitManager* units = UnitManager::getInstance();
        const int before = units->getIntrudersDestroyed();
        const engine::GameObject* result = UIManager::getInstance()->getUI(UI_GameOverPVP::kName);
        for (int frame = 0; frame < seconds * 30 && !result->activeSelf(); ++frame) {
            // The server's clock runs with the battle: it checks a finish against the fight's length.
            if (frame % 30 == 0) std::ofstream(clockFile) << ++clock << "\n";
            const engine::GameObject* player = SceneGame::getInstance()->getPlayerUnit();
            const engine::GameObject* prey = nearestIntruder(player);
            EXPECT_LE(units->countOtherPlayer(), 1) << "one intruder at a time";
            // The finger stays near the base, pointing the way: far out it would land on the HUD's buttons.
            if (prey) {
                const engine::Camera* camera = engine::Camera::main();
                const engine::Vec2 from = camera->worldToScreenPoint(player->position());
                engine::Vec2 way = camera->worldToScreenPoint(prey->position()) - from;
                if (const float length = std::sqrt(way.x * way.x + way.y * way.y); length > kReach) way = way * (kReach / length);
                engine::Input::pressPointer(from + way);
            } else
                engine::Input::releasePointer({});
            frames(1);
        }
        engine::Input::releasePointer({});
        // A base still flying ends as a lost one does.
        const bool lost = result->activeSelf();
        if (!lost) engine::sendCommand(SceneGame::getInstance()->getPlayerUnit(), "GameOverPVP");
        settle();
        return std::max(0, 50 * (units->getIntrudersDestroyed() - before) - (lost ? 20 : 0));
    }
    static int enemies() {
        const EnemyManager* e = EnemyManager::getInstance();
        int n = 0;
        for (const engine::GameObject* parent : {e->mp_Enemys_Small, e->mp_Enemys_Medium, e->mp_Enemys_Large, e->mp_Enemys_Generators})
            if (parent)
                for (const engine::GameObject* o : parent->children()) n += o->activeSelf() ? 1 : 0;
        return n;
    }
    std::vector<std::pair<std::string, int>> resultRows() const {
        std::vector<std::pair<std::string, int>> rows;
        const RankingGroup& group = RankingManager::getInstance().getGroup(RANKTYPE_BATTLE);
        for (int i = 0; i < group.countRankData(); ++i) rows.emplace_back(group.getRankData(i).strName, group.getRankData(i).nScore);
        return rows;
    }

    std::string clockFile;
    int64_t clock = kStart;
    std::unique_ptr<ServerProcess> server;
};

TEST_F(BattleModeFieldTest, TwoPlayersFightOnTheFieldFinishAndAreRankedByTheirScores) {
    const auto [seqB, keyB] = newPlayer("둘째기지");
    newPlayer("첫째기지");
    GameData& data = GameData::getInstance();
    net->send_PVPReady(caller, "cmd_OK", "cmd_Fail");
    settle();
    net->send_PVPStart(caller, "cmd_OK", "cmd_Fail");
    settle();
    ASSERT_EQ(journal, (std::vector<std::string>{"ok", "ok"}));
    data.m_GameMode = GAMEMODE_PVP;
    engine::Random::seed(7);
    BattleScene::build(world);
    frames(1);
    EXPECT_EQ(enemies(), 0) << "no enemy waves";

    const int firstScore = fly(120);
    EXPECT_EQ(enemies(), 0);
    UIManager* ui = UIManager::getInstance();
    ASSERT_TRUE(ui->getUI(UI_GameOverPVP::kName)->activeSelf()) << "the server took the finish";
    EXPECT_EQ(data.mn_PVPScore.get(), firstScore);
    EXPECT_EQ(resultRows(), (std::vector<std::pair<std::string, int>>{{"첫째기지", firstScore}}));

    // The other player's fight starts from the result screen and rebuilds the field.
    data.setUserSeq(seqB);
    data.setLoginKey(keyB);
    data.mstr_Name = "둘째기지";
    data.mn_PVPCoupon.set(5);
    auto* result = ui->getUI(UI_GameOverPVP::kName)->getComponent<UI_GameOverPVP>();
    result->cmd_Restart();
    settle();
    frames(1);
    EXPECT_FALSE(ui->getUI(UI_GameOverPVP::kName)->activeSelf());
    EXPECT_EQ(data.mn_PVPCoupon.get(), 4);
    EXPECT_EQ(data.mn_PVPScore.get(), 0) << "the day's score of the player now fighting";
    const int secondScore = fly(240);
    ASSERT_TRUE(ui->getUI(UI_GameOverPVP::kName)->activeSelf());
    const auto rows = resultRows();
    ASSERT_EQ(rows.size(), 2u);
    std::vector<std::pair<std::string, int>> expected{{"첫째기지", firstScore}, {"둘째기지", secondScore}};
    if (secondScore >= firstScore) std::swap(expected[0], expected[1]);  // a tie goes to the older account
    EXPECT_EQ(rows, expected) << "best first";
    EXPECT_GT(firstScore + secondScore, 0) << "intruders came and were destroyed";
    const auto* grid = result->mUI_RankingGrid;
    EXPECT_EQ(grid->gameObject()->childCount(), 2);
}

}  // namespace
