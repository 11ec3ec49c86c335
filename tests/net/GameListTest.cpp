// The cross-promotion list: its answers, and a promoted game's reward through a real karbel-server.
#include <fstream>

#include "PlayerServerFixture.h"
#include "battle/SceneGame.h"
#include "engine/platform/InstalledApps.h"
#include "engine/platform/LinkOpener.h"
#include "net/GameListManager.h"

using Json = nlohmann::ordered_json;

namespace {

// Tests the list manager mostly by handing answers straight to the network manager's receive
// methods, so no server is started here.
class GameListTest : public NetTest {
protected:
    GameListTest() {
        // Cleared before the manager is made, because a new manager reads the installed games from
        // the save.
        GameData::getInstance().mstr_InstalledGame.clear();
        games = GameListManager::ensure(world);
        games->setSaveString("");
    }
    // The manager is reached through a static instance, so it goes with its test and the next one
    // makes its own.
    ~GameListTest() override { world.destroy(games->gameObject()); }
    GameListManager* games = nullptr;
};

TEST_F(GameListTest, TheListAnswerMarksWhatWasPaidByTheSaveOrByTheService) {
    // The form is a count followed by that many package names, separated by bars.
    games->setSaveString("1|com.example.b");
    net->recv_GetTocList(R"({"list":[
        {"AppName":"A","Package":"com.example.a","Icon":"http://x/a.png","Featured":"2","Result":1},
        {"AppName":"B","Package":"com.example.b","Icon":"http://x/b.png","Featured":"1","Result":"1"},
        {"AppName":"C","Package":"com.example.c","Icon":"http://x/c.png","Featured":"0","Result":0}]})");
    ASSERT_EQ(games->countTocList(), 3);
    // A Result of 0 marks a game as paid and 1 as not yet paid, whether sent as number or text,
    // and the save can add to that but is never overruled. Of the three Featured values here only
    // "2" counts as featured.
    struct Row {
        const char* name;
        bool featured;
        GAMELISTITEM_STATE state;
    } rows[] = {{"A", true, GAMELISTITEM_STATE_NONE},
                {"B", false, GAMELISTITEM_STATE_REWARDED},  // in the save although the service says not paid
                {"C", false, GAMELISTITEM_STATE_REWARDED}};
    for (int i = 0; i < 3; ++i) {
        const GameListItem* item = games->getTocList(i);
        EXPECT_EQ(item->mn_Index, i);
        EXPECT_EQ(item->mstr_Name, rows[i].name);
        EXPECT_EQ(item->mbln_Featured, rows[i].featured) << rows[i].name;
        EXPECT_EQ(item->m_State, rows[i].state) << rows[i].name;
    }
    EXPECT_EQ(games->getTocList(0)->mstr_ThumbPath, "http://x/a.png");
    EXPECT_EQ(games->makeSaveString(), "2|com.example.b|com.example.c") << "the service's word is kept";
    EXPECT_EQ(games->getTocList(3), nullptr);

    games->setSaveString("2|x");  // a count the ids do not fill: broken, nothing changes
    EXPECT_EQ(games->makeSaveString(), "2|com.example.b|com.example.c");
    games->setSaveString("");
    EXPECT_EQ(games->makeSaveString(), "0");
}

TEST_F(GameListTest, TheRewardAnswerByItsResult) {
    net->recv_GetTocList(R"({"list":[{"AppName":"A","Package":"com.example.a","Icon":"","Featured":"0","Result":1}]})");
    // Results 1 and 2 both pay. Result 0 runs the failure handler but still marks the game as
    // rewarded, since it was paid before; the negative ones leave it installed. An unknown or
    // unreadable result changes nothing and runs no handler.
    struct Case {
        const char* answer;
        GAMELISTITEM_STATE state;
        const char* journal;  // "" for nothing
        const char* popup;    // "" for none
    } cases[] = {
        {R"({"Result":1})", GAMELISTITEM_STATE_REWARDED, "ok", ""},
        {R"({"Result":2})", GAMELISTITEM_STATE_REWARDED, "ok", ""},
        {R"({"Result":0})", GAMELISTITEM_STATE_REWARDED, "fail", "이미 지급 받았습니다."},
        {R"({"Result":-1})", GAMELISTITEM_STATE_INSTALLED, "fail", "관리 아이디가 잘못 되었습니다."},
        {R"({"Result":-2})", GAMELISTITEM_STATE_INSTALLED, "fail", "유저 아이디가 잘못 되었습니다."},
        {R"({"Result":"-3"})", GAMELISTITEM_STATE_INSTALLED, "fail", "잘못된 패키지명 입니다."},
        {R"({"Result":5})", GAMELISTITEM_STATE_INSTALLED, "", ""},
        {R"({"list":[]})", GAMELISTITEM_STATE_INSTALLED, "", ""},  // no result: none of the codes
        {"not json", GAMELISTITEM_STATE_INSTALLED, "", ""},
    };
    for (const Case& c : cases) {
        GameListItem* item = games->getTocList(0);
        item->m_State = GAMELISTITEM_STATE_INSTALLED;
        // Sets up by hand what an ask leaves behind: the item in the list manager, and the
        // receiver with its two methods in the network manager. It is done again for each case, so
        // none depends on what the last answer left.
        games->mp_WorkItem = item;
        net->mp_WorkItem.mp_Receiver = engine::Handle<engine::GameObject>::of(caller);
        net->mp_WorkItem.mstr_CompleteMethod = "cmd_OK";
        net->mp_WorkItem.mstr_FailMethod = "cmd_Fail";
        // Closed before the journal is cleared, so whatever closing may run is not counted for
        // this case.
        popup.cmd_Close();
        journal.clear();
        net->recv_TocReceive(c.answer);
        EXPECT_EQ(item->m_State, c.state) << c.answer;
        EXPECT_EQ(journal, *c.journal ? std::vector<std::string>{c.journal} : std::vector<std::string>{}) << c.answer;
        EXPECT_EQ(popup.isShow(), *c.popup != 0) << c.answer;
        if (*c.popup) {
            EXPECT_EQ(popup.shown().header, "추천게임");
            EXPECT_EQ(popup.shown().content, c.popup);
        }
    }
}

TEST_F(GameListTest, AnEmptyListEndsTheCheckAtOnce) {
    games->cmd_TocList_Request(caller, "cmd_OK");
    net->recv_GetTocList(R"({"list":[]})");  // the answer, as the transport hands it over
    // Nothing is settled in between: the state and the handler must be right by the time the
    // receive call returns.
    EXPECT_EQ(games->getState(), GAMELIST_STATE_WAIT);
    EXPECT_EQ(journal, std::vector<std::string>{"ok"});
}

TEST_F(GameListTest, AnAnswerNestedThousandsDeepReadsAsNoAnswer) {
    // Code that recurses once for each level could run out of stack on 80000 of them. The answer
    // is dropped as a whole, so even the well-formed game in front of the nested part is not
    // listed, and the check still ends.
    const std::string deep = std::string(80000, '[') + std::string(80000, ']');
    games->cmd_TocList_Request(caller, "cmd_OK");
    net->recv_GetTocList(R"({"list":[{"AppName":"A","Package":"com.example.a"},)" + deep + "]}");
    EXPECT_EQ(games->countTocList(), 0);
    EXPECT_EQ(games->getState(), GAMELIST_STATE_WAIT);
    EXPECT_EQ(journal, std::vector<std::string>{"ok"});
    journal.clear();
    // Read on its own, Result 0 would run the failure handler, so an empty journal shows that the
    // value before the nested part was not used either.
    net->recv_TocReceive(R"({"Result":0,"X":)" + deep + "}");
    EXPECT_TRUE(journal.empty()) << "no result read";
}

// A promoted game installed from the store pays 20 gems once, also after the game restarts from its local
// save or from the server's copy.
class PromotedGameTest : public BattleServerTest {
protected:
    PromotedGameTest() {
        // Checked with EXPECT because the ASSERT macros return from the function, which a
        // constructor does not allow in that form.
        EXPECT_EQ(runServerTool({"promo-add", "com.example.one", "하나", "http://127.0.0.1/one.png", "--featured", "2"}, dbUrl()), 0);
        EXPECT_EQ(runServerTool({"promo-add", "com.example.two", "둘", "http://127.0.0.1/two.png"}, dbUrl()), 0);
        // Points the search for installed games at an empty folder of the test's own, so only what
        // install() writes there is found.
        engine::InstalledApps::setFolders({apps.path().string()});
        engine::LinkOpener::clearOpened();
        GameData::getInstance().mstr_InstalledGame.clear();
        games = GameListManager::ensure(world);
        games->setSaveString("");
        scene = world.create("SceneGame")->addComponent<SceneGame>();
        frames(1);
    }
    ~PromotedGameTest() override {
        engine::InstalledApps::setFolders({});
        // Looked up afresh because games may point at a manager that newProcess destroyed, and
        // there may be none if a test stopped before making the next.
        if (GameListManager* g = GameListManager::getInstance()) world.destroy(g->gameObject());
    }
    // A game counts as installed when a desktop entry named after its package is in the folder.
    void install(const char* id) { std::ofstream(apps.path() / (std::string(id) + ".desktop")) << "[Desktop Entry]\n"; }
    void fetchList() {
        games->cmd_TocList_Request(caller, "cmd_OK");
        settle();
    }
    // The game stopped and started again: a new list manager reads the installed games from the save.
    void newProcess() {
        // games is left pointing at the destroyed object, so a caller must assign it from ensure
        // before using it again.
        world.destroy(games->gameObject());
        // Destruction needs a frame to take effect; only then does the static instance read as
        // null.
        frames(1);
        ASSERT_EQ(GameListManager::getInstance(), nullptr);
    }
    // The player leaves for the store and comes back.
    void storeAndBack() {
        // Call it right after a doInstall that opened the store: that sets the resume mode checked
        // here, and coming back returns it to normal. The outcome arrives only once the caller
        // settles.
        EXPECT_EQ(scene->m_ResumeMode, RESUMEMODE_TOCGAME);
        engine::Application::pause(true);
        engine::Application::pause(false);
        EXPECT_EQ(scene->m_ResumeMode, RESUMEMODE_NORMAL);
    }
    TempDir apps;
    GameListManager* games = nullptr;
    SceneGame* scene = nullptr;
};

TEST_F(PromotedGameTest, InstalledFromTheStoreItPaysOnceAcrossRestarts) {
    GameData& data = GameData::getInstance();
    fetchList();
    ASSERT_EQ(games->getState(), GAMELIST_STATE_WAIT);
    ASSERT_EQ(games->countTocList(), 2);
    EXPECT_TRUE(games->getTocList(0)->mbln_Featured);
    EXPECT_EQ(games->getTocList(0)->m_State, GAMELISTITEM_STATE_NONE);

    // To the store and back without installing: nothing is paid.
    journal.clear();
    games->doInstall(0, caller, "cmd_OK", "cmd_Fail");
    EXPECT_EQ(engine::LinkOpener::opened(),
              std::vector<std::string>{std::string(engine::LinkOpener::kStorePage) + "com.example.one"});
    storeAndBack();
    settle();
    EXPECT_EQ(journal, std::vector<std::string>{"fail"});
    EXPECT_EQ(data.getCash(), 0u);

    // Installed this time.
    install("com.example.one");
    journal.clear();
    games->doInstall(0, caller, "cmd_OK", "cmd_Fail");
    storeAndBack();
    settle();
    EXPECT_EQ(journal, std::vector<std::string>{"ok"});
    EXPECT_EQ(data.getCash(), GameListManager::kRewardCash);
    // After settling, the last request is the save that carries the reward, with the 20 gems and
    // the package in its log text.
    EXPECT_EQ(sentJson()["LOGDATA"], "톡설치:보석(20) 유물뽑기권(0) 설치게임(com.example.one)");
    EXPECT_EQ(sentJson()["PUSHDATA"]["INSTALLEDGAME"], "1|com.example.one");

    // Asked again in the same run: refused at once, the service not asked.
    journal.clear();
    // Kept to compare with the data after the refusal: unchanged data means no new request was
    // made.
    const std::string lastSent = net->mp_WorkItem.mstr_Data;
    games->doInstall(0, caller, "cmd_OK", "cmd_Fail");
    EXPECT_EQ(journal, std::vector<std::string>{"fail"});
    EXPECT_EQ(net->mp_WorkItem.mstr_Data, lastSent);

    // Restarted from the local save.
    newProcess();
    // Wiped first, so what the new manager knows can only come from the save file loaded next.
    data = GameData();
    data.load();
    games = GameListManager::ensure(world);
    EXPECT_TRUE(games->isComplete("com.example.one"));
    EXPECT_FALSE(games->isComplete("com.example.two"));

    // Restarted from the server's copy (local save lost), the list fetched again.
    newProcess();
    // Must come before ensure, since the manager takes its list of paid games from GameData when
    // it is made.
    restartFromServer();
    games = GameListManager::ensure(world);
    EXPECT_EQ(data.getCash(), GameListManager::kRewardCash);
    fetchList();
    EXPECT_EQ(games->getTocList(0)->m_State, GAMELISTITEM_STATE_REWARDED);
    journal.clear();
    games->doInstall(0, caller, "cmd_OK", "cmd_Fail");
    EXPECT_EQ(journal, std::vector<std::string>{"fail"});
    EXPECT_EQ(data.getCash(), GameListManager::kRewardCash) << "paid once";
}

// The reward button pressed again while its ask waits behind another request: the service is asked once,
// so no second ask comes back refused as paid.
TEST_F(PromotedGameTest, ASecondPressWhileTheAskIsOnItsWayAsksNothing) {
    install("com.example.one");
    fetchList();
    // An installed game is asked for directly, without a trip to the store, so storeAndBack is not
    // needed here.
    ASSERT_EQ(games->getTocList(0)->m_State, GAMELISTITEM_STATE_INSTALLED);
    net->cmd_RecvData("GOLD");  // in flight: the ask waits its turn
    journal.clear();
    games->doInstall(0, caller, "cmd_OK", "cmd_Fail");
    games->doInstall(0, caller, "cmd_OK", "cmd_Fail");
    // The count covers waiting requests only: the GOLD fetch is already in flight and not part of
    // it. A second ask would make it 2.
    EXPECT_EQ(net->queuedCount(), 1u) << "one ask queued";
    settle();
    EXPECT_EQ(journal, std::vector<std::string>{"ok"});
    EXPECT_FALSE(popup.isShow()) << "no refusal";
    EXPECT_EQ(GameData::getInstance().getCash(), GameListManager::kRewardCash);
    EXPECT_TRUE(GameData::getInstance().mstr_TocReqId.empty()) << "the ask is settled";
}

}  // namespace
