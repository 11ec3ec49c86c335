/*
 * Runs the battle's adverts through the game's own calls and checks what is on screen and which
 * handlers run. The banner tests watch the strip on the battle screen while panels open, the game
 * pauses and the ads are removed. The video tests steer AdService, ask TavAdManager for a video
 * and read the answers from a component that records them. A length, failure or refusal is set
 * before the request it concerns, a skip after it.
 */
#include <gtest/gtest.h>

#include "BattleUIFixture.h"
#include "battle/ItemManager.h"
#include "engine/Application.h"

using engine::AdService;

namespace {

class AdvertTest : public BattleUITest {
protected:
    bool bannerOnScreen() const {
        return ui->getUI("UI_Ingame")->find("AdBanner/Strip")->activeSelf();
    }
};

TEST_F(AdvertTest, TheBannerShowsWhilePlayingAndGoesForGoodWhenAdsAreRemoved) {
    start();
    EXPECT_TRUE(AdService::instance().initialized());
    EXPECT_TRUE(bannerOnScreen());
    ui->showUI("UI_Option");
    frames(1);
    EXPECT_FALSE(bannerOnScreen()) << "hidden while a panel is open";
    ui->hideUI("UI_Option");
    frames(1);
    EXPECT_TRUE(bannerOnScreen());

    ItemManager::getInstance().ApplyItemString("REMOVEAD|1");
    frames(1);
    EXPECT_FALSE(bannerOnScreen()) << "at once";
    // Closing a panel brought the banner back earlier in this test, so that is repeated here,
    // followed by a pause and resume.
    ui->showUI("UI_Option");
    frames(1);
    ui->hideUI("UI_Option");
    engine::Application::pause(true);
    engine::Application::pause(false);
    frames(2);
    EXPECT_FALSE(bannerOnScreen());
}

TEST_F(AdvertTest, WithAdsRemovedBeforeTheBattleNoServiceStarts) {
    // Set before start(), so the battle finds the ads already removed as it begins.
    GameData::getInstance().setRemoveAds(true);
    start();
    EXPECT_FALSE(AdService::instance().initialized());
    EXPECT_FALSE(AdService::instance().bannerCreated());
    EXPECT_FALSE(TavAdManager::getInstance().can_VideoAds());
    EXPECT_FALSE(bannerOnScreen());
}

// Keeps the answers in the order they arrive, so a handler that runs twice shows up as an extra
// entry.
struct Answers : engine::Component {
    std::vector<std::string> heard;
    void yes() { heard.push_back("yes"); }
    void no() { heard.push_back("no"); }
    const engine::CommandMap* commands() const override {
        static const engine::CommandMap map =
            engine::CommandMap::of<Answers>({{"cmd_Yes", &Answers::yes}, {"cmd_No", &Answers::no}});
        return &map;
    }
};

// Finished runs the success handler; a skipped or failed video the failure handler, once each.
TEST_F(AdvertTest, EachVideoAnswersItsReceiverOnce) {
    start();
    auto* answers = world.create("Receiver")->addComponent<Answers>();
    TavAdManager& ads = TavAdManager::getInstance();
    AdService& service = AdService::instance();
    service.setLength(2);

    ASSERT_TRUE(ads.show_VideoAds(answers->gameObject(), "cmd_Yes", "cmd_No"));
    EXPECT_EQ(ui->getLastUI()->name(), "UI_VideoAd");
    EXPECT_TRUE(engine::Application::isPaused()) << "the advert takes the game to the background";
    EXPECT_EQ(scene->m_ResumeMode, RESUMEMODE_VIDEOAD);
    // 0.1 past the length of 2, so the first video ends by itself and gives the "yes".
    seconds(2.1);
    ASSERT_TRUE(ads.show_VideoAds(answers->gameObject(), "cmd_Yes", "cmd_No"));
    frames(3);
    service.skip();
    // A failing video still makes show_VideoAds return true; the failure arrives through the
    // handler a frame later.
    service.failNext();
    ASSERT_TRUE(ads.show_VideoAds(answers->gameObject(), "cmd_Yes", "cmd_No"));
    frames(1);
    EXPECT_EQ(answers->heard, (std::vector<std::string>{"yes", "no", "no"}));
    EXPECT_EQ(ui->showUICount(), 0);
    EXPECT_EQ(scene->m_ResumeMode, RESUMEMODE_NORMAL) << "the advert's return to the game took the video mode";
}

// A video that is ready but does not start answers false and leaves nothing behind: no video pending, no
// pause taken for an advert, no handler run later; the next request plays.
TEST_F(AdvertTest, AVideoThatDoesNotStartLeavesNoAdvertMode) {
    start();
    auto* answers = world.create("Receiver")->addComponent<Answers>();
    TavAdManager& ads = TavAdManager::getInstance();
    AdService& service = AdService::instance();
    // With no length, the video accepted at the end of the test finishes within two frames.
    service.setLength(0);
    service.refuseNext();
    EXPECT_FALSE(ads.show_VideoAds(answers->gameObject(), "cmd_Yes", "cmd_No"));
    EXPECT_FALSE(ads.doing_VideoAds());
    EXPECT_EQ(scene->m_ResumeMode, RESUMEMODE_NORMAL);
    // Gives a late handler time to run before the list is checked for being empty.
    frames(2);
    EXPECT_TRUE(answers->heard.empty());
    ASSERT_TRUE(ads.show_VideoAds(answers->gameObject(), "cmd_Yes", "cmd_No"));
    frames(2);
    EXPECT_EQ(answers->heard, std::vector<std::string>{"yes"});
}

}  // namespace
