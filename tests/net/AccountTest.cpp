// Login, registration, the save exchange and the synchronisation against a real karbel-server.
#include <fstream>

#include "NetFixture.h"
#include "ServerProcess.h"
#include "shared/Log.h"
#include "engine/platform/LinkOpener.h"
#include "shared/UnitLayout.h"
#include "progression/SkinManager.h"

using Json = nlohmann::ordered_json;

namespace {

// Each test gets its own server process, with a SQLite database and a clock file in the test's
// home folder, so no player or name carries over from another test. The helpers send a request and
// settle it; the outcome is read from journal, where the handlers leave "ok" or "fail".
class AccountTest : public NetTest {
protected:
    AccountTest() {
        const std::string clock = (home.path() / "clock").string();
        // The temporary stream is closed at the end of this statement, so the clock file is
        // complete before the server is started with its path.
        std::ofstream(clock) << 1767225600 << "\n";
        server = std::make_unique<ServerProcess>("sqlite:" + (home.path() / "server.db").string(), clock);
        // The port is known only once the server process exists, so the client is pointed at it
        // last.
        NetworkManager::useServer("http://127.0.0.1:" + std::to_string(server->port()) + "/");
    }
    // No kept connection holds the server up while it stops.
    ~AccountTest() override { engine::Http::closeConnections(); }

    void login() {
        net->send_Login(caller, "cmd_OK", "cmd_Fail");
        settle();
    }
    // A new player's path: login (no base yet), registration, login again.
    void newPlayer(const std::string& name) {
        login();
        net->send_NicknameRegist(name, caller, "cmd_OK", "cmd_Fail");
        settle();
        login();
        // A fatal assertion in a helper returns from the helper only: the calling test goes on,
        // with the journal not cleared.
        ASSERT_EQ(journal, (std::vector<std::string>{"ok", "ok", "ok"}));
        // Emptied so that a test counts only the handlers run by its own requests.
        journal.clear();
    }
    void synchronize() {
        net->cmd_Synchronize("로그인", caller, "cmd_OK", "cmd_Fail");
        // Taken before settling, so it is the synchronisation's own request whatever is sent while
        // the answer is handled. Tests read it afterwards from lastSent.
        const Json sent = sentJson();
        settle();
        lastSent = sent;
    }
    // The same player on another device: a fresh local state, the same platform account.
    void freshDevice() { GameData::getInstance() = GameData(); CannonManager::getInstance().load(); }
    // Json is the ordered kind, which keeps its keys as they were inserted, so comparing the
    // result with a list checks the order of the fields as well as their presence.
    std::vector<std::string> keysOf(const Json& object) const {
        std::vector<std::string> keys;
        for (const auto& [key, value] : object.items()) keys.push_back(key);
        return keys;
    }
    // Works on the database file the running server uses, so a change made here is met by the next
    // login. The result is the tool's exit code, which the tests expect to be 0.
    int tool(const std::vector<std::string>& args) {
        return runServerTool(args, "sqlite:" + (home.path() / "server.db").string());
    }

    // Held by pointer because it can start only after the constructor body has written the clock
    // file.
    std::unique_ptr<ServerProcess> server;
    Json lastSent;
};

TEST_F(AccountTest, ANewPlayerRegistersLogsInAndTakesTheServersCopyAtEqualCounters) {
    GameData& data = GameData::getInstance();
    // A login without a registered base still runs the success handler; what tells the new player
    // apart is the empty name and the user number 0. Registration followed by a second login fills
    // in both, and the login key.
    login();
    EXPECT_EQ(journal, std::vector<std::string>{"ok"}) << "777 runs the success handler";
    EXPECT_TRUE(data.mstr_Name.empty());
    EXPECT_EQ(data.getUserSeq(), 0);
    const Json first = sentJson();
    EXPECT_EQ(keysOf(first), (std::vector<std::string>{"VER", "PLATFORM", "DEVICE", "USERID", "PUSHID", "REGION", "REQID"}));
    EXPECT_EQ(first["PLATFORM"], "PC");
    EXPECT_FALSE(first["USERID"].get<std::string>().empty());

    journal.clear();
    net->send_NicknameRegist("기지01", caller, "cmd_OK", "cmd_Fail");
    settle();
    login();
    EXPECT_EQ(journal, (std::vector<std::string>{"ok", "ok"}));
    EXPECT_EQ(data.mstr_Name, "기지01");
    EXPECT_GT(data.getUserSeq(), 0);
    EXPECT_NE(data.getLoginKey(), 0);

    journal.clear();
    synchronize();
    EXPECT_EQ(journal, std::vector<std::string>{"ok"});
    // Neither counter is ahead, so the request only asks for the server's values and pushes none.
    EXPECT_FALSE(lastSent.contains("PUSHDATA"));
    EXPECT_EQ(lastSent["GETDATA"].get<std::vector<std::string>>(), NetworkManager::serverWinsKeys());
    EXPECT_EQ(lastSent["LOGDATA"], "로그인");
}

TEST_F(AccountTest, AmountsAbove2To53ComeBackDigitForDigitOnAnotherDevice) {
    newPlayer("큰부자");
    // This reference outlives freshDevice, which assigns a new state over the single instance and
    // does not replace the object.
    GameData& data = GameData::getInstance();
    // Each amount would change if it passed through a double anywhere on the way. 2^53 + 1 is the
    // first whole number a double cannot hold and would come back as 2^53; near 2^60 doubles lie
    // 128 or more apart, so the 7 would be lost. UINT64_MAX - 2 is also too large for a signed
    // 64-bit integer.
    const uint64_t gold = (uint64_t(1) << 53) + 1, cash = UINT64_MAX - 2, exp = (uint64_t(1) << 60) + 7;
    data.setGold(gold);
    data.setCash(cash);
    data.setExp(exp);
    // Puts the local counter ahead of the server's, which is what turns the synchronisation into a
    // push.
    data.setSaveCnt(11);
    synchronize();  // the device is ahead: everything is pushed
    ASSERT_EQ(journal, std::vector<std::string>{"ok"}) << popup.shown().content;
    EXPECT_EQ(keysOf(lastSent["PUSHDATA"]), NetworkManager::deviceWinsKeys());
    EXPECT_EQ(lastSent["GETDATA"], Json::array({"NAME"}));
    EXPECT_TRUE(lastSent["PUSHDATA"]["GOLD"].is_number_unsigned());

    freshDevice();
    journal.clear();
    login();
    // The platform account is unchanged, so the login finds the same player and brings the counter
    // 11. The fresh local counter is 0, hence behind, and the synchronisation below fetches.
    EXPECT_EQ(data.mn_SaveCntServer, 11);
    synchronize();
    EXPECT_EQ(journal, (std::vector<std::string>{"ok", "ok"}));
    EXPECT_EQ(data.getGold(), gold);
    EXPECT_EQ(data.getCash(), cash);
    EXPECT_EQ(data.getExp(), exp);
    EXPECT_EQ(data.getSaveCnt(), 0) << "a fetched SAVECNT goes to the server counter only";
    EXPECT_EQ(data.mn_SaveCntServer, 11);

    // The local save document keeps them exact too.
    data.save();
    // A separate object, so the amounts can only come from the saved text and not from the live
    // instance.
    GameData reloaded;
    ASSERT_TRUE(reloaded.load_string(data.save_string()));
    EXPECT_EQ(reloaded.getGold(), gold);
    EXPECT_EQ(reloaded.getCash(), cash);
    EXPECT_EQ(reloaded.getExp(), exp);
}

TEST_F(AccountTest, AWornSkinGoesToTheServerAndIsWornAgainOnAnotherDevice) {
    newPlayer("스킨기지");
    SkinManager& skins = SkinManager::getInstance();
    skins.load();
    skins.getItem(1)->getItem(0, 0)->setHave(true);
    skins.getItem(1)->getItem(1, 3)->setHave(true);
    skins.setUse(1);
    // Taken before anything is sent, as the reference for both the pushed text and the collection
    // restored on the other device.
    const std::string collection = skins.getSaveString();
    GameData::getInstance().setSaveCnt(5);
    synchronize();
    ASSERT_EQ(journal, std::vector<std::string>{"ok"}) << popup.shown().content;
    EXPECT_EQ(lastSent["PUSHDATA"]["SKIN_DATA"], collection);
    // Other players meet this base wearing the skin.
    const UnitLayout base = UnitLayout::parse(lastSent["PUSHDATA"]["SETINFO"].get<std::string>());
    ASSERT_TRUE(base.m_Skin);
    EXPECT_EQ(base.m_Skin->mn_GroupIndex, 1);

    freshDevice();
    // freshDevice resets only GameData and the cannons. Without this load the skin manager would
    // still hold the skins given above, and the checks below could pass with nothing fetched.
    skins.load();
    journal.clear();
    login();
    synchronize();
    EXPECT_EQ(journal, (std::vector<std::string>{"ok", "ok"}));
    EXPECT_EQ(skins.getUse(), 1);
    EXPECT_EQ(skins.getItem(1)->countHave(), 2);
    EXPECT_EQ(skins.getSaveString(), collection);
    skins.load();
}

TEST_F(AccountTest, TheLargerCounterDecidesAndEqualCountersTakeTheServersCopy) {
    newPlayer("카운터");
    GameData& data = GameData::getInstance();
    struct Case {
        int local, server, state;
        bool pushes;
    };
    // Of the first three cases only 11 against 10 pushes; 10 against 10 and 9 against 10 fetch.
    // The last has the larger local counter too, but user state 2 makes it fetch all the same.
    for (const Case c : {Case{10, 10, 0, false}, Case{11, 10, 0, true}, Case{9, 10, 0, false}, Case{11, 10, 2, false}}) {
        data.setSaveCnt(c.local);
        data.mn_SaveCntServer = c.server;
        data.mn_UserState = c.state;
        net->cmd_Synchronize("로그인", caller, "cmd_OK", "cmd_Fail");
        const Json sent = sentJson();
        EXPECT_EQ(sent.contains("PUSHDATA"), c.pushes) << c.local << "/" << c.server;
        // A push still asks for one value, while a fetch asks for the whole server-wins list.
        EXPECT_EQ(sent["GETDATA"].size(), c.pushes ? 1u : NetworkManager::serverWinsKeys().size()) << c.local << "/" << c.server;
        settle();
    }
}

TEST_F(AccountTest, APushCarryingTheCounterBringsEveryValueChangedSinceTheLastAcknowledgedOne) {
    newPlayer("저장왕");
    GameData& data = GameData::getInstance();
    synchronize();
    // The new account's server holds none of the values the fetch asked for: the first counted push
    // brings every one of them.
    net->cmd_SendData("SAVECNT");
    std::vector<std::string> unheld = NetworkManager::deviceWinsKeys();
    // The key has to be in the list: if find returned end(), erasing there would be undefined
    // behaviour.
    unheld.erase(std::find(unheld.begin(), unheld.end(), "PUSHID"));  // the one the server returned
    EXPECT_EQ(keysOf(sentJson()["PUSHDATA"]), unheld);
    settle();
    data.setExp(5000);  // saved locally by the autosave only, never pushed on its own
    // Neither setter sends anything. The next push that carries SAVECNT has to bring these values
    // along, although its field set names only SAVECNT and GOLD; USER_LEVEL joins them even though
    // the test sets only the experience.
    data.setItem_Bomb(42);
    data.save();
    net->cmd_SendData("SAVECNT|GOLD", nullptr, "", "", "골드 획득");
    EXPECT_EQ(keysOf(sentJson()["PUSHDATA"]),
              (std::vector<std::string>{"SAVECNT", "GOLD", "USER_EXP", "USER_LEVEL", "ITEM_BOMB"}));
    settle();
    // The settle above let the answer arrive, which acknowledges the three extra values. Sent
    // before that, this push could not be expected to leave them out.
    net->cmd_SendData("SAVECNT|GOLD");
    EXPECT_EQ(keysOf(sentJson()["PUSHDATA"]), (std::vector<std::string>{"SAVECNT", "GOLD"})) << "acknowledged values stay out";
    settle();

    // At equal counters a second device takes the server's copy, which now holds them.
    freshDevice();
    login();
    synchronize();
    EXPECT_EQ(data.getExp(), 5000u);
    EXPECT_EQ(data.getItem_Bomb(), 42);
}

TEST_F(AccountTest, FieldSetsLeaveUnknownKeysOutAndAnEmptySetSendsOnlyTheSession) {
    newPlayer("필드");
    net->cmd_SendData("SAVECNT|FOO|GOLD");
    EXPECT_EQ(keysOf(sentJson()["PUSHDATA"]), (std::vector<std::string>{"SAVECNT", "GOLD"}));
    settle();
    net->cmd_SendData("", caller, "cmd_OK", "cmd_Fail");
    // With no fields named there is no PUSHDATA at all, yet the exchange is still made and its
    // success handler runs.
    EXPECT_EQ(keysOf(sentJson()), (std::vector<std::string>{"SEQ", "LOGINKEY"}));
    settle();
    EXPECT_EQ(journal, std::vector<std::string>{"ok"});
}

TEST_F(AccountTest, ServerRefusalsShowTheirPopupAndRunTheFailureHandler) {
    newPlayer("중복이름");
    // The same name for a second player.
    engine::GameService::forgetPlayer();
    // Both resets are needed. With the local state alone reset, the login would find the first
    // player again, as it does in the tests with a second device; forgetting the player makes this
    // a new one, whose registration then meets the taken name.
    freshDevice();
    login();
    net->send_NicknameRegist("중복이름", caller, "cmd_OK", "cmd_Fail");
    settle();
    // The "ok" is the new player's login, the "fail" the refused registration.
    EXPECT_EQ(journal, (std::vector<std::string>{"ok", "fail"}));
    EXPECT_EQ(popup.shown().header, "기지이름 등록");
    EXPECT_EQ(popup.shown().content, "이미 사용중인 기지이름입니다.");
    popup.cmd_OK();

    // A save exchange with a wrong key applies nothing.
    journal.clear();
    GameData& data = GameData::getInstance();
    data.setLoginKey(data.getLoginKey() + 1);
    // A marker value: it would be overwritten if the refused answer were applied.
    data.setGold(7);
    net->cmd_RecvData("GOLD", caller, "cmd_OK", "cmd_Fail");
    settle();
    EXPECT_EQ(journal, std::vector<std::string>{"fail"});
    EXPECT_EQ(popup.shown().header, "에러");
    EXPECT_EQ(data.getGold(), 7u);
}

TEST_F(AccountTest, AnOldVersionIsAskedToUpdateAndABarredAccountIsRefused) {
    newPlayer("버전");
    ASSERT_EQ(tool({"min-version", "9.9"}), 0);
    // Set before the popup is confirmed, because its OK button opens the market link that opened()
    // returns below.
    engine::LinkOpener::setHeadless(true);
    engine::LinkOpener::clearOpened();
    login();
    EXPECT_EQ(journal, std::vector<std::string>{"fail"});
    EXPECT_EQ(popup.shown().header, "버전 업데이트");
    popup.cmd_OK();
    EXPECT_EQ(engine::LinkOpener::opened(), std::vector<std::string>{NetworkManager::kDefaultMarket});

    ASSERT_EQ(tool({"min-version", ""}), 0);
    // The user number is still the one from newPlayer, since the login refused for its version did
    // not clear the local data.
    ASSERT_EQ(tool({"bar", std::to_string(GameData::getInstance().getUserSeq())}), 0);
    journal.clear();
    login();
    EXPECT_EQ(journal, std::vector<std::string>{"fail"});
    EXPECT_EQ(popup.shown().header, "로그인");
    EXPECT_EQ(popup.shown().content, "접속이 제한 된 유저입니다.");
}

// Login answers a real server does not give: a barred state with RESULT 0, attendance at its edges,
// other codes; and a save answer whose fetched values need care.
class ScriptedAccountTest : public NetTest {
protected:
    ScriptedAccountTest() { NetworkManager::useServer(server.root()); }
    void answerLogin(const Json& answer) {
        // The answer is captured by value because the script stays in place after this function
        // returns. It ignores what is asked, so any later request gets the same answer until a new
        // script is set.
        server.script = [answer](const std::string&, const std::string&) { return ScriptedServer::wrapped(answer); };
        net->send_Login(caller, "cmd_OK", "cmd_Fail");
        settle();
    }
    // A successful answer with only the attendance fields and the state left to the caller. SEQ is
    // text and DAILYREWARD is null on purpose, so each test using it also covers reading those
    // forms.
    static Json loginAnswer(int attention, int last, int today, int state = 0) {
        return Json{{"RESULT", 0}, {"SEQ", "17"}, {"STATE", state}, {"LOGINKEY", 99}, {"DAILYEFFECT", 1}, {"DAILYREWARD", nullptr},
                    {"DAILYCOUNT", 0}, {"TOCREWARD", 0}, {"SAVECNT", 4}, {"NAME", "기지"}, {"TODAY", today},
                    {"ATTENTION", attention}, {"ATTENTIONLAST", last}, {"SERVERTIME", 1767225600}};
    }
    ScriptedServer server;
};

TEST_F(ScriptedAccountTest, AFinishedAttendanceCycleStartsAgainOnANewDay) {
    struct Case {
        int attention, last, today, stored;
    };
    // A count of 8 last marked on day 41 becomes 0 when today is 42, but stays 8 when day 42 is
    // already marked. A count of 5 stays 5 even with the last mark on day 10: missed days do not
    // reset an unfinished cycle.
    for (const Case c : {Case{8, 41, 42, 0}, Case{8, 42, 42, 8}, Case{5, 10, 42, 5}, Case{5, 42, 42, 5}}) {
        answerLogin(loginAnswer(c.attention, c.last, c.today));
        EXPECT_EQ(GameData::getInstance().mn_Attention.get(), c.stored) << c.attention << "/" << c.last;
        EXPECT_EQ(GameData::getInstance().mn_AttentionLast.get(), c.last);
    }
    EXPECT_EQ(GameData::getInstance().getUserSeq(), 17) << "numbers may come as numeric strings";
    EXPECT_EQ(GameData::getInstance().mn_DailyCountDo, 0) << "no days paid, whatever the null grant";
}

TEST_F(ScriptedAccountTest, TheDebugLogOfAnswersNeverShowsTheLoginKey) {
    // The answers are logged only in debug mode, so with it off the search for the key would prove
    // nothing.
    EXPECT_TRUE(net->mbln_Debug);
    engine::LogCapture log;
    answerLogin(loginAnswer(0, 0, 1));
    // The loop below passes on an empty log, so there must be lines to look at.
    ASSERT_FALSE(log.lines().empty());
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find(R"("LOGINKEY":99)"), std::string::npos) << line;
    EXPECT_TRUE(log.contains(R"("LOGINKEY":"***")"));
    // Only the logged text is masked; the key itself is stored as it came.
    EXPECT_EQ(GameData::getInstance().getLoginKey(), 99);
}

TEST_F(ScriptedAccountTest, ABarredStateStopsAtAPopupWhoseOKQuitsFromTheLobby) {
    // RESULT is 0 here, as in a good login: the state of 1 alone stops the player.
    answerLogin(loginAnswer(0, 0, 1, 1));
    EXPECT_TRUE(journal.empty()) << "neither handler runs";
    EXPECT_EQ(popup.shown().content, "접속이 제한 된 유저입니다.");
    popup.cmd_OK();
    EXPECT_EQ(journal, std::vector<std::string>{"exit"});
}

TEST_F(ScriptedAccountTest, OtherLoginCodesRunTheFailureHandlerThenShowTheirText) {
    struct Case {
        int code;
        const char* text;
    };
    // MESSAGE comes with each code, but its text is shown only for 99; codes 2 and 1 show fixed
    // texts of the client's own.
    for (const Case c : {Case{99, "서버 점검 중"}, Case{2, "접속이 제한 된 버전입니다."}, Case{1, "접속이 제한 된 유저입니다."}, Case{5, ""}}) {
        journal.clear();
        answerLogin(Json{{"RESULT", c.code}, {"MESSAGE", "서버 점검 중"}});
        EXPECT_EQ(journal, std::vector<std::string>{"fail"}) << c.code;
        EXPECT_EQ(popup.shown().header, "로그인") << c.code;
        EXPECT_EQ(popup.shown().content, c.text) << c.code;
        popup.cmd_OK();
        EXPECT_EQ(journal.size(), 1u) << "the popup has no receiver";
    }
}

TEST_F(ScriptedAccountTest, FetchedFlagsAndCountersAreReadFromTheirText) {
    GameData& data = GameData::getInstance();
    struct Case {
        Json removeAds;
        bool removed;
    };
    for (const Case& c : {Case{"1", true}, Case{"true", true}, Case{2, true}, Case{"0", false}, Case{0, false}}) {
        // Starts from the opposite value, so a case cannot pass because the fetched flag was
        // ignored.
        data.setRemoveAds(!c.removed);
        // Captures by reference, which holds only while the loop runs. Each request is settled
        // within its round; one sent after the loop would need a new script.
        server.script = [&](const std::string&, const std::string&) {
            return ScriptedServer::wrapped(Json{{"RESULT", 0}, {"GET", {{"REMOVEADS", c.removeAds}, {"SAVECNT", "12"}, {"GOLD", 5.0}}}});
        };
        net->cmd_RecvData("REMOVEADS|SAVECNT|GOLD", caller, "cmd_OK", "cmd_Fail");
        settle();
        EXPECT_EQ(data.getRemoveAds(), c.removed) << c.removeAds.dump();
    }
    EXPECT_EQ(data.mn_SaveCntServer, 12);
    EXPECT_EQ(data.getSaveCnt(), 0);
    EXPECT_EQ(data.getGold(), 5u);
}

}  // namespace
