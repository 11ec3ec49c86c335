// Store purchases delivered through a real karbel-server, and the return from the background.
#include "NetScreenFixture.h"
#include "battle/SceneGame.h"
#include "ui/ShopManager.h"

using Json = nlohmann::ordered_json;

namespace {

TEST_F(ServerScreenTest, AGemPackBoughtThroughTheStoreIsOnTheServerOnceAndItsTokenOnlyOnce) {
    ShopManager* shop = ShopManager::ensure(world);
    ShopItem* pack = shop->getItem(SHOPITEMTYPE_CASH, 0);
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(shop->buyItem(pack));
    // Taken before settle(), so that the token and the shop records checked below are those of the
    // purchase's own push.
    const Json sent = sentJson();
    settle();
    GameData& data = GameData::getInstance();
    EXPECT_EQ(data.getCash(), 100u);
    const std::string token = sent["PUSHDATA"]["PURCHASE_TOKEN"];
    EXPECT_EQ(token, data.mstr_PurchaseToken);
    // rfind with position 0 matches at the start only. The records open with five gem packs, the
    // first of which holds one purchase.
    EXPECT_EQ(sent["PUSHDATA"]["SHOP_DATA"].get<std::string>().rfind("5|1|", 0), 0u);

    // The local save brings the gems back at the next start, and so does the server on a new device.
    GameData reloaded;
    ASSERT_TRUE(reloaded.load_string(data.save_string()));
    EXPECT_EQ(reloaded.getCash(), 100u);
    restartFromServer();
    EXPECT_EQ(data.getCash(), 100u);
    EXPECT_EQ(shop->getItem(SHOPITEMTYPE_CASH, 0)->mlst_Purchased.size(), 1u);

    // The same token once more, with more gems: refused, and the server keeps what it had.
    journal.clear();
    // The old token goes back in by hand beside 900 gems. Had the server taken this push, the last
    // check would read 900 instead of 100.
    data.mstr_PurchaseToken = token;
    data.setCash(900);
    net->cmd_SendData("CASH|PURCHASE_TOKEN", caller, "cmd_OK", "cmd_Fail", "replay");
    settle();
    EXPECT_EQ(journal, std::vector<std::string>{"fail"});
    EXPECT_EQ(popupText("lblContents"), "이미 지급된 구매입니다.");
    restartFromServer();
    EXPECT_EQ(data.getCash(), 100u);
}

// Puts a battle scene beside the real server and lets it run one frame before a test pauses the
// application.
class ResumeTest : public ServerScreenTest {
protected:
    ResumeTest() {
        scene = world.create("SceneGame")->addComponent<SceneGame>();
        frames(1);
    }
    void backgroundAndBack() {
        engine::Application::pause(true);
        engine::Application::pause(false);
    }
    SceneGame* scene = nullptr;
};

TEST_F(ResumeTest, ANewerServerCopyIsFetchedWholeOnReturn) {
    GameData& data = GameData::getInstance();
    // The server gets gold 777 under save count 20, then the device drops to gold 5 under count 3.
    // With the lower count the device must give way, so 777 has to come back.
    data.setGold(777);
    data.setSaveCnt(20);
    net->cmd_Synchronize("로그인", caller, "cmd_OK", "cmd_Fail");  // the server now holds 20
    settle();
    data.setGold(5);
    data.setSaveCnt(3);
    data.mn_PVPScore.set(0);

    backgroundAndBack();
    settle();
    const Json sent = sentJson();
    EXPECT_EQ(sent["LOGDATA"], "로그인_리쥼");
    EXPECT_EQ(sent["GETDATA"].get<std::vector<std::string>>(), NetworkManager::serverWinsKeys());
    EXPECT_NE(std::find(sent["GETDATA"].begin(), sent["GETDATA"].end(), "PVPSCORE"), sent["GETDATA"].end());
    EXPECT_EQ(data.getGold(), 777u);
    EXPECT_GE(data.getSaveCnt(), 20) << "raised to the server's";
}

TEST_F(ResumeTest, NoLoginAfterAVideoOrWithTheNetworkDown) {
    // The text of the last work item serves as the witness: any new request would replace it.
    const std::string before = net->mp_WorkItem.mstr_Data;
    scene->setResumeMode(RESUMEMODE_VIDEOAD);
    backgroundAndBack();
    settle();
    // One return uses the video mode up, so the second trip to the background tests the network
    // flag alone.
    EXPECT_EQ(scene->m_ResumeMode, RESUMEMODE_NORMAL);
    net->mbln_NetworkError = true;
    backgroundAndBack();
    settle();
    EXPECT_EQ(net->mp_WorkItem.mstr_Data, before) << "nothing was sent";
    net->mbln_NetworkError = false;
}

TEST_F(ResumeTest, AFailedReturnOffersOnlyToQuit) {
    // The tool has to succeed (exit code 0) before the return is tried, since the popup below
    // depends on the server turning this user away.
    ASSERT_EQ(runServerTool({"bar", std::to_string(GameData::getInstance().getUserSeq())},
                            "sqlite:" + (home.path() / "server.db").string()),
              0);
    backgroundAndBack();
    settle();
    frames(1);
    EXPECT_EQ(popupText("lblTitle"), "네트워크");
    // YES is bound to quitting and goes to the scene, so the player gets no way to play on.
    EXPECT_EQ(popup->mstr_MessageYES, "cmd_Exit");
    EXPECT_EQ(popup->mp_Receiver.get(), scene->gameObject());
}

}  // namespace
