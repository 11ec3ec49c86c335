// The retry popup of the transport on the scene's popup manager: it outlasts later popups, and a scene
// change brings it back on the next scene's manager.
#include "NetScreenFixture.h"

using Json = nlohmann::ordered_json;

namespace {

class RetryPopupTest : public NetScreenTest {
protected:
    RetryPopupTest() { NetworkManager::useServer(server.root()); }
    void send(const std::string& data, const std::string& recv = "recv_Tap") {
        net->sendMessage(recv, caller, "cmd_OK", "cmd_Fail", NetworkManager::mstr_BaseUrl, "page.php", data);
    }
    ScriptedServer server;
};

TEST_F(RetryPopupTest, TheRetryPopupOutlastsLaterPopupsWhichOpenAfterIt) {
    server.script = [](const std::string&, const std::string&) { return std::string("broken"); };
    popup->show(POPUPTYPE_OK, "먼저 온 알림", "", caller, "", "");  // open before: it waits too
    send("{}");
    settle();
    ASSERT_TRUE(retryShown());
    popup->show(POPUPTYPE_OK, "다른 알림", "나중에", caller, "cmd_Exit", "");
    EXPECT_TRUE(retryShown()) << "a later popup does not drop the retry popup";
    EXPECT_EQ(popupText("lblTitle"), "네트워크");
    EXPECT_EQ(popup->waitingCount(), 2u);

    server.script = [](const std::string&, const std::string&) { return ScriptedServer::wrapped(Json{{"RESULT", 0}}); };
    popup->cmd_OK();  // resends, then the waiting popups open in turn: the one it covered first
    EXPECT_EQ(popupText("lblTitle"), "먼저 온 알림");
    settle();
    EXPECT_EQ(tap->answers.size(), 1u);
    popup->cmd_OK();
    EXPECT_EQ(popupText("lblTitle"), "다른 알림");
    popup->cmd_OK();
    EXPECT_EQ(journal, std::vector<std::string>{"exit"});
    EXPECT_FALSE(popup->isShow());
}

TEST_F(RetryPopupTest, TheRetryPopupComesBackOnTheNextScenesPopupManager) {
    server.script = [](const std::string&, const std::string&) { return std::string("broken"); };
    send("{}");
    settle();
    ASSERT_TRUE(retryShown());
    engine::destroy(popup->gameObject());  // the scene changes; the manager stays
    PopupManager* nextPopup = addPopupManager(world);
    frames(2);
    EXPECT_TRUE(nextPopup->isPinnedFor(net->gameObject()));
    EXPECT_EQ(nextPopup->mp_PopupOK->find("lblContents")->getComponent<engine::UILabel>()->text(),
              "데이터에 오류가 있습니다. 다시 시도합니다.");
}

}  // namespace
