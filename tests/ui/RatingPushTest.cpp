// The rating panel's push: a refused push closes the panel like any answer, and the rating, kept in the
// local save, goes with the next save that moves the counter.
#include "NetScreenFixture.h"
#include "engine/ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UI_Evaluation.h"

using Json = nlohmann::ordered_json;

namespace {

// Sets the rating panel up by hand against a scripted server, so that each test decides whether a
// save is taken (result 0) or refused (result 1).
class RatingPushTest : public NetScreenTest {
protected:
    RatingPushTest() {
        NetworkManager::useServer(server.root());
        engine::GameObject* uiObject = world.create("UIManager");
        ui = uiObject->addComponent<UIManager>();
        panel = world.create("UI_Evaluation");
        rating = panel->addComponent<UI_Evaluation>();
        // Each star needs a child named "On" and a handle in mp_Stars before the panel is used.
        for (size_t i = 0; i < rating->mp_Stars.size(); ++i) {
            engine::GameObject* star = world.create("Star", panel);
            world.create("On", star);
            rating->mp_Stars[i] = engine::Handle<engine::GameObject>::of(star);
        }
        // The panel starts hidden and is registered with the manager, so showUI() has to open it
        // and the test can later see it closed again.
        panel->setActive(false);
        ui->mPrefab_UIs.push_back(panel);
        frames(1);
    }
    // Answers every save exchange with `result`, keeping what was pushed.
    void answerSaves(int result) {
        // The result is captured by value because the script runs after answerSaves() has
        // returned.
        server.script = [result](const std::string&, const std::string&) {
            return ScriptedServer::wrapped(Json{{"RESULT", result}, {"MESSAGE", "거절"}});
        };
    }
    // Reads the newest request only, so at least one must have been sent. The ordered Json keeps
    // the keys in the order they were pushed, which lets a test compare whole lists.
    std::vector<std::string> pushedKeys() {
        const auto requests = server.requests();
        std::vector<std::string> keys;
        const Json sent = Json::parse(requests.back().body);
        if (sent.contains("PUSHDATA"))
            for (const auto& [key, value] : sent["PUSHDATA"].items()) keys.push_back(key);
        return keys;
    }

    ScriptedServer server;
    UIManager* ui = nullptr;
    engine::GameObject* panel = nullptr;
    UI_Evaluation* rating = nullptr;
};

TEST_F(RatingPushTest, ARefusedRatingClosesThePanelAndGoesWithTheNextSave) {
    GameData& data = GameData::getInstance();
    data.setSaveCnt(3);
    answerSaves(0);
    net->cmd_Synchronize("로그인", caller, "cmd_OK", "cmd_Fail");  // the device's copy wins and is acknowledged
    settle();
    ASSERT_EQ(journal, std::vector<std::string>{"ok"});

    // From here saves are refused, so the rating stays on the device only.
    answerSaves(1);
    ui->showUI("UI_Evaluation");
    rating->init();
    rating->setStar_4();
    rating->cmd_Evaluation();
    EXPECT_EQ(sentJson()["LOGDATA"], "평가:4");
    settle();
    EXPECT_EQ(pushedKeys(), (std::vector<std::string>{"SAVECNT", "STAR"}));
    EXPECT_FALSE(panel->activeSelf()) << "a refused push closes the panel too";
    EXPECT_EQ(data.getStar(), 4);
    popup->cmd_OK();  // the server's refusal

    answerSaves(0);
    // The caller names only SAVECNT and GOLD. STAR has to be added by the transport because its
    // earlier push was refused.
    net->cmd_SendData("SAVECNT|GOLD", nullptr, "", "", "골드 획득");
    settle();
    const auto keys = pushedKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "STAR"), keys.end()) << "the rating the server never took goes along";
    net->cmd_SendData("SAVECNT|GOLD");
    settle();
    EXPECT_EQ(pushedKeys(), (std::vector<std::string>{"SAVECNT", "GOLD"})) << "and only until it is taken";
}

}  // namespace
