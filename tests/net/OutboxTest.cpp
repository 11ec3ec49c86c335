// The pushes of one-shot changes kept in the local save until the server answers them, against a
// scripted server: a stop and a start between the grant and its answer, a fetch meeting a kept push, and
// a refusal that takes the device back.
#include "NetFixture.h"
#include "progression/StarManager.h"

using Json = nlohmann::ordered_json;

namespace {

class OutboxTest : public NetTest {
protected:
    OutboxTest() {
        NetworkManager::useServer(server.root());
        server.script = [this](const std::string& page, const std::string& body) { return answer(page, body); };
        StarManager::getInstance().load();
    }
    std::string answer(const std::string& page, const std::string& body) {
        if (page == "login.php")
            return ScriptedServer::wrapped(Json{{"RESULT", 0}, {"SEQ", 12}, {"LOGINKEY", ++mn_LoginKey}, {"NAME", "기지"},
                                                {"SAVECNT", 4}, {"SERVERTIME", kNow}, {"STARTIME", kNow - 36000},
                                                {"STARLEVEL", 0}});
        if (page == "pvp_reward.php") return ScriptedServer::wrapped(Json{{"RESULT", 0}, {"PVPREWARD", 1}});
        const bool push = Json::parse(body).contains("PUSHDATA");
        if (push && pushesBroken) return "broken";
        return ScriptedServer::wrapped(push && !refusal.is_null() ? refusal : executeAnswer);
    }
    // The process ends: only what the local save holds comes back, on a new manager.
    void restart() {
        engine::destroy(net->gameObject());
        frames(1);
        popup.cmd_Close();
        GameData::getInstance() = GameData();
        StarManager::getInstance().load();
        GameData::getInstance().load();
        net = NetworkManager::ensure(world);
        frames(1);
    }
    void login() {
        net->send_Login(caller, "cmd_OK", "cmd_Fail");
        settle();
    }
    std::vector<ScriptedServer::Request> pushes() {
        std::vector<ScriptedServer::Request> list;
        for (const auto& r : server.requests())
            if (r.page == "executedata.php") list.push_back(r);
        return list;
    }
    // A development on the device: one stage up for 500 gold, saved with its push.
    void develop() {
        GameData& data = GameData::getInstance();
        data.setGold(1500);
        data.spendGold(500);
        StarManager::getInstance().setLevel(1);
        net->cmd_SendPending("SAVECNT|GOLD|STARLEVEL|STARTIME", caller, "cmd_OK", "cmd_Fail", "행성발전");
        settle();
    }

    static constexpr int64_t kNow = 1767225600;
    ScriptedServer server;
    bool pushesBroken = false;
    Json executeAnswer = Json{{"RESULT", 0}, {"GET", Json::object()}};
    Json refusal;  // the answer to every push when set
    int mn_LoginKey = 40;
};

TEST_F(OutboxTest, APushLostWithTheGameGoesAgainUnderItsIdBeforeTheSynchronisation) {
    login();
    pushesBroken = true;
    develop();
    ASSERT_TRUE(retryShown());
    const Json first = Json::parse(pushes().at(0).body);

    // The game stops at the retry popup and starts again from its local save.
    restart();
    GameData& data = GameData::getInstance();
    EXPECT_EQ(data.getGold(), 1000u);
    EXPECT_EQ(StarManager::getInstance().getLevel(), 1);
    EXPECT_EQ(data.getSaveCnt(), first["PUSHDATA"]["SAVECNT"]);

    // The login's stage and stamp are the server's of before the push: the device keeps its own, and
    // counts the planet's hours from now, as the push makes the server do.
    pushesBroken = false;
    login();
    EXPECT_EQ(StarManager::getInstance().getLevel(), 1);
    EXPECT_EQ(StarManager::getInstance().mn_StarTime, kNow);
    net->cmd_Synchronize("로그인", caller, "cmd_OK", "cmd_Fail");
    settle();

    const auto sent = pushes();
    ASSERT_EQ(sent.size(), 3u) << "the lost push, its resend, the synchronisation";
    const Json resent = Json::parse(sent[1].body);
    EXPECT_EQ(resent["REQID"], first["REQID"]);
    EXPECT_EQ(resent["PUSHDATA"], first["PUSHDATA"]);
    EXPECT_EQ(resent["LOGINKEY"], 42) << "signed with the key of the new login";
    EXPECT_NE(Json::parse(sent[2].body).value("REQID", ""), first["REQID"]);

    // Answered: the local save no longer keeps it, and a further start sends nothing again.
    restart();
    EXPECT_TRUE(GameData::getInstance().mj_Outbox.empty());
    login();
    EXPECT_EQ(pushes().size(), 3u);
    EXPECT_EQ(StarManager::getInstance().getLevel(), 0) << "nothing kept: the login's stage holds";
}

TEST_F(OutboxTest, AFetchLeavesTheKeysOfAKeptPushAsTheDeviceHasThem) {
    login();
    pushesBroken = true;
    develop();
    restart();
    pushesBroken = false;
    executeAnswer = Json{{"RESULT", 0}, {"GET", {{"GOLD", 5}, {"CASH", 7}}}};
    net->cmd_RecvData("GOLD|CASH");  // before any login: the kept push waits for one
    settle();
    EXPECT_EQ(GameData::getInstance().getGold(), 1000u) << "its push is still to come";
    EXPECT_EQ(GameData::getInstance().getCash(), 7u);
    EXPECT_EQ(GameData::getInstance().mj_Outbox.size(), 1u);
}

// The server still says "claimable" until the claim's push reaches it: the device keeps the reward claimed.
TEST_F(OutboxTest, AClaimedRewardStaysClaimedWhileItsPushIsOnItsWay) {
    login();
    pushesBroken = true;
    GameData::getInstance().mn_PVPReward.set(2);
    GameData::getInstance().addCash(100);
    net->cmd_SendPending("SAVECNT|CASH|PVPREWARD", caller, "cmd_OK", "cmd_Fail", "대전모드 보상 수령");
    settle();
    restart();
    net->send_PVPReward(caller, "cmd_OK", "cmd_Fail");
    settle();
    EXPECT_EQ(GameData::getInstance().mn_PVPReward.get(), 2);
    EXPECT_EQ(GameData::getInstance().getCash(), 100u);
}

TEST_F(OutboxTest, ARefusedPushSaysSoAndTakesTheServersValuesBack) {
    login();
    refusal = Json{{"RESULT", 3}, {"MESSAGE", "골드가 부족합니다."}};
    executeAnswer = Json{{"RESULT", 0}, {"GET", {{"GOLD", 1500}, {"STARLEVEL", 0}, {"STARTIME", kNow - 36000}}}};
    develop();
    EXPECT_EQ(journal, (std::vector<std::string>{"ok", "fail"}));
    EXPECT_EQ(popup.shown().header, "에러");
    EXPECT_EQ(popup.shown().content, "골드가 부족합니다.");
    EXPECT_TRUE(GameData::getInstance().mj_Outbox.empty());

    // Behind the refusal went a fetch of what the push carried, and the device holds the server's again.
    EXPECT_EQ(Json::parse(pushes().back().body)["GETDATA"], Json::array({"GOLD", "STARLEVEL", "STARTIME"}));
    EXPECT_EQ(GameData::getInstance().getGold(), 1500u);
    EXPECT_EQ(StarManager::getInstance().getLevel(), 0);
    EXPECT_EQ(StarManager::getInstance().mn_StarTime, kNow - 36000);
}

}  // namespace
