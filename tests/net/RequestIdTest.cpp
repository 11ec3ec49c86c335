// Request ids and signatures of the main channel against a scripted server: which messages carry an id,
// that a resend keeps it, and that a request is signed with the login key of the moment it goes out.
#include <regex>
#include <set>

#include "NetFixture.h"

using Json = nlohmann::ordered_json;

namespace {

class RequestIdTest : public NetTest {
protected:
    RequestIdTest() {
        NetworkManager::useServer(server.root());
        server.script = [](const std::string&, const std::string&) { return ScriptedServer::wrapped(Json{{"RESULT", 0}}); };
        GameData::getInstance().setUserSeq(12);
        GameData::getInstance().setLoginKey(34);
    }
    // The REQID a request carried: from the JSON body, or from the query of a GET.
    static std::string reqIdOf(const ScriptedServer::Request& r) {
        const Json body = Json::parse(r.body, nullptr, false);
        if (body.is_object()) return body.value("REQID", "");
        std::smatch m;
        return std::regex_search(r.body, m, std::regex("(?:^|&)REQID=([^&]*)")) ? m[1].str() : "";
    }
    ScriptedServer server;
};

TEST_F(RequestIdTest, EveryMessageThatChangesStateCarriesItsOwnIdAndReadsCarryNone) {
    struct Case {
        const char* what;
        std::function<void(NetworkManager&)> send;
        bool changes;
    };
    engine::GameObject* c = caller;
    const std::vector<Case> cases = {
        {"save push", [](NetworkManager& n) { n.cmd_SendData("SAVECNT|GOLD"); }, true},
        {"pending push", [](NetworkManager& n) { n.cmd_SendPending("SAVECNT|CASH"); }, true},
        {"synchronisation, device ahead", [](NetworkManager& n) { n.send_ExecuteData(NetworkManager::deviceWinsKeys(), {"NAME"}, "", nullptr, "", ""); }, true},
        {"registration", [c](NetworkManager& n) { n.send_NicknameRegist("기지", c, "cmd_OK", "cmd_Fail"); }, true},
        {"coupon", [c](NetworkManager& n) { n.send_Coupon("ABC-123", c, "cmd_OK", "cmd_Fail"); }, true},
        {"battle-mode start", [c](NetworkManager& n) { n.send_PVPStart(c, "cmd_OK", "cmd_Fail"); }, true},
        {"battle-mode finish", [c](NetworkManager& n) { n.send_PVPFinish(c, "cmd_OK", "cmd_Fail"); }, true},
        {"battle-mode reward", [c](NetworkManager& n) { n.send_PVPReward(c, "cmd_OK", "cmd_Fail"); }, true},
        {"login", [c](NetworkManager& n) { n.send_Login(c, "cmd_OK", "cmd_Fail"); }, true},
        // After the login: the scripted answer settles no ask, and a login sends a kept ask again.
        {"promoted game's reward", [c](NetworkManager& n) { n.send_TocReceive("com.other.game", c, "cmd_OK", "cmd_Fail"); }, true},
        {"fetch", [](NetworkManager& n) { n.cmd_RecvData("GOLD|CASH"); }, false},
        {"battle-mode ready", [c](NetworkManager& n) { n.send_PVPReady(c, "cmd_OK", "cmd_Fail"); }, false},
        {"ranking", [c](NetworkManager& n) { n.send_Ranking(RANKTYPE_LEVEL, c, "cmd_OK", "cmd_Fail"); }, false},
        {"promoted games' list", [c](NetworkManager& n) { n.send_GetTocList(c, "cmd_OK", "cmd_Fail"); }, false},
    };
    std::set<std::string> seen;
    for (const Case& k : cases) {
        const size_t before = server.requests().size();
        k.send(*net);
        settle();
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 1) << k.what;
        const std::string id = reqIdOf(requests.back());
        if (!k.changes) {
            EXPECT_EQ(id, "") << k.what;
            continue;
        }
        EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << k.what << ": " << id;
        EXPECT_TRUE(seen.insert(id).second) << k.what << ": a new request takes a new id";
    }
}

// The retry popup's OK, for every way the answer went missing, resends the request under its first id.
TEST_F(RequestIdTest, AResendCarriesTheIdOfTheFirstSending) {
    int failures = 2;
    server.script = [&failures](const std::string&, const std::string&) {
        return failures-- > 0 ? std::string("broken") : ScriptedServer::wrapped(Json{{"RESULT", 0}, {"REWARD", "CASH|5"}});
    };
    net->send_Coupon("ABC-123", caller, "cmd_OK", "cmd_Fail");
    settle();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(retryShown());
        popup.cmd_OK();
        settle();
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(reqIdOf(requests[0]), "");
    EXPECT_EQ(requests[1].body, requests[0].body);
    EXPECT_EQ(requests[2].body, requests[0].body);
    EXPECT_EQ(journal, (std::vector<std::string>{"ok:CASH|5"}));
}

// A login keeps its id, on disk, through the retry popup and a restart until an answer is taken; the days
// the answer pays are kept to grant, added to those not granted yet, and an answer of a login already
// taken pays nothing again.
TEST_F(RequestIdTest, ALoginIsOneRequestUntilItsAnswerIsTakenAndItsDaysAreKeptOnce) {
    const std::string grant = "DAILYCASH|15|DAILYARTEFACT|1";
    int broken = 1, days = 2;
    server.script = [&](const std::string&, const std::string&) {
        if (broken-- > 0) return std::string("broken");
        return ScriptedServer::wrapped(Json{{"RESULT", 0}, {"SEQ", 12}, {"LOGINKEY", 77}, {"NAME", "기지"},
                                            {"DAILYCOUNT", days}, {"DAILYREWARD", days > 0 ? grant : ""}});
    };
    GameData& data = GameData::getInstance();
    net->send_Login(caller, "cmd_OK", "cmd_Fail");
    settle();
    ASSERT_TRUE(retryShown());
    const std::string id = reqIdOf(server.requests().back());
    // A stop here starts again with the same login.
    data = GameData();
    data.load();
    EXPECT_EQ(data.mstr_LoginReqId, id);
    popup.cmd_OK();
    settle();
    ASSERT_EQ(reqIdOf(server.requests().back()), id);
    EXPECT_EQ(data.mn_DailyCountDo, 2);
    EXPECT_EQ(data.mstr_LoginReqId, "") << "taken";

    // Taken again, as a late copy of that answer would be: nothing more.
    engine::sendCommand(net->gameObject(), "recv_Login",
                        Json{{"RESULT", 0}, {"SEQ", 12}, {"LOGINKEY", 78}, {"DAILYCOUNT", 2}, {"DAILYREWARD", grant}}.dump());
    EXPECT_EQ(data.mn_DailyCountDo, 2);

    // The days wait in the local save for the battle scene; the next login has an id of its own and
    // adds what it pays.
    data = GameData();
    data.load();
    EXPECT_EQ(data.mn_DailyCountDo, 2);
    EXPECT_EQ(data.mstr_DailyRewardDo, grant);
    days = 0;
    net->send_Login(caller, "cmd_OK", "cmd_Fail");
    settle();
    EXPECT_NE(reqIdOf(server.requests().back()), id);
    EXPECT_EQ(data.mn_DailyCountDo, 2) << "a login that pays nothing leaves the days to grant";
    days = 1;
    net->send_Login(caller, "cmd_OK", "cmd_Fail");
    settle();
    EXPECT_EQ(data.mn_DailyCountDo, 3);
}

// A push queued behind a login, and one resent after a login changed the key, go out signed with the key
// of that moment; the id stays the one the request was made with.
TEST_F(RequestIdTest, ARequestIsSignedWithTheLoginKeyOfTheMomentItGoesOut) {
    bool pushBroken = true;
    server.script = [&](const std::string& page, const std::string&) {
        if (page == "login.php")
            return ScriptedServer::wrapped(Json{{"RESULT", 0}, {"SEQ", 12}, {"LOGINKEY", 77}, {"NAME", "기지"}});
        return pushBroken ? std::string("broken") : ScriptedServer::wrapped(Json{{"RESULT", 0}});
    };
    net->send_Login(caller, "cmd_OK", "cmd_Fail");
    net->cmd_SendData("SAVECNT|GOLD");  // queued behind the login, made while the key was 34
    settle();
    ASSERT_TRUE(retryShown());
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    const Json first = Json::parse(requests[1].body);
    EXPECT_EQ(first["LOGINKEY"], 77);

    // The key changes while the push waits for its retry: the resend carries the new key, the same id.
    GameData::getInstance().setLoginKey(78);
    pushBroken = false;
    popup.cmd_OK();
    settle();
    requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    const Json resent = Json::parse(requests[2].body);
    EXPECT_EQ(resent["LOGINKEY"], 78);
    EXPECT_EQ(resent["REQID"], first["REQID"]);
    EXPECT_EQ(resent["PUSHDATA"], first["PUSHDATA"]);
}

}  // namespace
