// Sign-in and push ids through the desktop's game-service profile.
#include "NetFixture.h"

namespace {

class SocialTest : public NetTest {
protected:
    // The base fixture has already fetched a push id and signed in. Both singletons are reset so
    // that each test starts signed out and without a push id.
    SocialTest() {
        engine::GameService::instance().reset();
        SocialManager::getInstance().reset();
    }
    SocialManager& social = SocialManager::getInstance();
    engine::GameService& service = engine::GameService::instance();
};

TEST_F(SocialTest, ThePushIdIsAskedOnceAndARefusalGoesOnWithAPlaceholder) {
    social.ready_PushNotification(caller, "cmd_OK", "cmd_Fail");
    EXPECT_EQ(journal, std::vector<std::string>{"ok"});
    EXPECT_EQ(social.mn_PushState, PUSHSTATE_READY);
    const std::string id = social.getPushID();
    EXPECT_EQ(id.size(), 32u);

    service.setRefusePush(true);  // not asked again: the stored answer stands
    social.ready_PushNotification(caller, "cmd_OK", "cmd_Fail");
    EXPECT_EQ(journal, (std::vector<std::string>{"ok", "ok"}));
    EXPECT_EQ(social.getPushID(), id);

    // Forgets the stored id while the service still refuses, so this request reaches the refusal
    // and ends with the placeholder.
    social.reset();
    social.ready_PushNotification(caller, "cmd_OK", "cmd_Fail");
    EXPECT_EQ(journal.back(), "fail");
    EXPECT_EQ(social.getPushID(), "NOID");
    EXPECT_EQ(social.mn_PushState, PUSHSTATE_FAIL);
}

TEST_F(SocialTest, TheLocalProfileIsTheSamePlayerOnEveryStartAndCanRefuseOrDrop) {
    EXPECT_EQ(social.getUserID(), "") << "no id before the sign-in";
    social.login(caller, "cmd_OK", "cmd_Fail");
    EXPECT_TRUE(social.isLogin());
    EXPECT_EQ(journal, std::vector<std::string>{"ok"});
    const std::string id = social.getUserID();
    EXPECT_EQ(id.size(), 16u);

    // Both resets drop the signed-in state but leave the settings store alone, so the second
    // sign-in must find the same 16-character id.
    service.reset();
    social.reset();
    social.login(caller, "cmd_OK", "cmd_Fail");
    EXPECT_EQ(social.getUserID(), id) << "kept in the settings store";

    // The drop takes no handler of its own; the failure goes to the cmd_Fail given with the last
    // login, and the user id is emptied with the login state.
    service.dropConnection();  // the failure handler of the last stored request
    EXPECT_EQ(journal.back(), "fail");
    EXPECT_FALSE(social.isLogin());
    EXPECT_EQ(social.getUserID(), "");

    service.setRefuseSignIn(true);
    social.login(caller, "cmd_OK", "cmd_Fail");
    EXPECT_EQ(journal.back(), "fail");
    EXPECT_NE(service.lastResultCode(), 0);
    // A refused sign-in must also end the working state, or the manager would look busy after its
    // answer came.
    EXPECT_FALSE(social.isWorking());
}

}  // namespace
