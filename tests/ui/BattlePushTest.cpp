// What the battle pushes to the server: the upgrade button's progress and the daily package's payout.
#include "NetScreenFixture.h"
#include "battle/BattleScene.h"
#include "battle/ItemManager.h"
#include "battle/SceneGame.h"
#include "engine/render/Font.h"
#include "ui/UIManager.h"

using Json = nlohmann::ordered_json;

namespace {

// Runs the battle against a scripted server that accepts each request, so the tests can read the
// exact body the client sent.
class BattlePushTest : public NetScreenTest {
protected:
    BattlePushTest() {
        NetworkManager::useServer(server.root());
        // The answer is in place before the scene is built, so a request made while building would
        // already get RESULT 0.
        server.script = [](const std::string&, const std::string&) { return ScriptedServer::wrapped(Json{{"RESULT", 0}}); };
        BattleScene::build(world);
        frames(1);
    }
    ~BattlePushTest() override { engine::Font::closeAll(); }
    // Keeps just the requests to the save page and parses their bodies, in the order they were
    // sent.
    std::vector<Json> saves() {
        std::vector<Json> sent;
        for (const auto& r : server.requests())
            if (r.page == "executedata.php") sent.push_back(Json::parse(r.body));
        return sent;
    }
    // ordered_json keeps members in the order they were parsed, so comparing this list checks the
    // order of the pushed fields as well as their names.
    static std::vector<std::string> keysOf(const Json& object) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : object.items()) keys.push_back(key);
        return keys;
    }
    ScriptedServer server;
};

TEST_F(BattlePushTest, OpeningTheUpgradeScreenBringsTheBattlesProgressToTheServer) {
    GameData& data = GameData::getInstance();
    data.setGold(777);
    const int before = data.getSaveCnt();
    // Sent by name, the way a button reaches its screen; the two frames that follow give the
    // request time to go out.
    engine::sendCommand(UIManager::getInstance()->getUI("UI_Ingame"), "cmd_Upgrade_Open");
    frames(2);
    const auto sent = saves();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(keysOf(sent[0]["PUSHDATA"]),
              (std::vector<std::string>{"SAVECNT", "GOLD", "CASH", "OPTION_DATA", "ITEM_BOMB", "ITEM_ELECTRO", "ITEM_OVERHIT",
                                        "OPTION_SEQ", "USER_LEVEL", "USER_KILL", "USER_EXP", "LEVELUP_REWARD", "BOSSLEVEL"}));
    EXPECT_EQ(sent[0]["PUSHDATA"]["GOLD"], 777u);
    // The counter is raised by the local save, and the raised value is what the server gets.
    EXPECT_EQ(sent[0]["PUSHDATA"]["SAVECNT"], before + 1) << "saved locally first";
    EXPECT_EQ(sent[0]["LOGDATA"].get<std::string>().rfind("업그레이드버튼:골드(777) 보석(", 0), 0u);
}

TEST_F(BattlePushTest, TheDailyPackagesPayoutIsPushedAndConfirmedByThePopup) {
    GameData& data = GameData::getInstance();
    // The payout is a list of name and amount, here 15 gems and one artefact, with a count of 2.
    // The push carries just the two fields it changes plus the save counter, and the count shows
    // up in the log as "x2".
    data.mstr_DailyRewardDo = "DAILYCASH|15|DAILYARTEFACT|1";
    data.mn_DailyCountDo = 2;
    ItemManager::getInstance().checkDailyItem();
    frames(2);
    const auto sent = saves();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(keysOf(sent[0]["PUSHDATA"]), (std::vector<std::string>{"SAVECNT", "CASH", "FREE_ARTEFACT"}));
    EXPECT_EQ(sent[0]["LOGDATA"].get<std::string>().find("정액제 상품:골드("), 0u);
    EXPECT_NE(sent[0]["LOGDATA"].get<std::string>().find(")x2"), std::string::npos);
    PopupManager* popup = PopupManager::getInstance();
    ASSERT_TRUE(popup->isShow());
    EXPECT_EQ(popup->mp_PopupOK->find("lblContents")->getComponent<engine::UILabel>()->text(), "정액제 일일 지급이 완료 되었습니다.");
}

}  // namespace
