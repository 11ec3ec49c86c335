// The planet's rules: gold by the hour up to the cap, the stages and their development, the full-planet
// notification's time, and the two keys of the local save.
#include <gtest/gtest.h>

#include <cstdint>

#include "data/GameData.h"
#include "engine/Localization.h"
#include "engine/Settings.h"
#include "engine/TempDir.h"
#include "engine/platform/LocalNotifications.h"
#include "progression/StarManager.h"

namespace {

// The price belongs to the row being bought, not to the one being left: in the development test,
// the third row's 150 is what getLevelUpPrice() returns at stage 1.
StarItem stage(uint64_t perHour, uint64_t cap, uint64_t price = 0, bool start = false, int image = 0) {
    StarItem s;
    s.mn_GoldPerTime.set(perHour);
    s.mn_GoldMax.set(cap);
    s.mn_BuyPrice.set(price);
    s.mbln_Start = start;
    s.mn_ImageIndex = image;
    return s;
}

class StarManagerTest : public ::testing::Test {
protected:
    // The manager and the game data are singletons that outlive each test, so every test begins by
    // resetting them. The switch and the stamp are set after load(), so whatever load() leaves in
    // them, a test starts with notices on and nothing accumulated.
    StarManagerTest() {
        engine::Settings::useFolder(home.path());
        engine::Localization::instance().setLanguage("ko");
        GameData::getInstance() = GameData();
        GameData::getInstance().setServerTime(kNow);
        stars.load();
        stars.mbln_Notification = true;
        stars.mn_StarTime = kNow;
        engine::LocalNotifications::instance().reset();
    }
    // A table swapped in by setStars() or a notice still pending would otherwise outlast this
    // test.
    ~StarManagerTest() override {
        stars.load();
        engine::LocalNotifications::instance().reset();
    }
    // Moves the accumulation's start back, as if `seconds` had passed on the server since.
    void elapsed(int64_t seconds) { stars.mn_StarTime = kNow - seconds; }

    // The tests shift mn_StarTime against this server time instead of advancing the clock.
    static constexpr int64_t kNow = 1767225600;
    TempDir home;
    StarManager& stars = StarManager::getInstance();
};

// The amount is rate times seconds divided by 3600, rounded down and then capped. At 1000 an hour,
// 3 h 29 min 59 s is 12599 s, and 12599000 / 3600 = 3499.7 gives 3499.
TEST(StarItemTest, GoldComesByTheHourCutTowardZeroAndHeldAtTheCap) {
    struct Case {
        uint64_t perHour, cap;
        // Signed, so that the -600 row arrives as a negative span and not as a huge unsigned one.
        int64_t seconds;
        uint64_t expected;
    } cases[] = {
        {3600, 1000000, 30, 30},      // a gold a second
        {3600, 20, 30, 20},           // the cap holds
        {100, 1000000, 35, 0},        // 0.97 cuts to 0
        {1000, 8000, 3 * 3600 + 1799, 3499},
        {1000, 8000, -600, 0},        // a start ahead of the server's clock
        {1207234, 9657872, 7 * 3600, 8450638},
        {UINT64_MAX / 2, 500, 1000, 500},  // a product past 64 bits is full, not wrapped
    };
    for (const Case& c : cases)
        EXPECT_EQ(stage(c.perHour, c.cap).getAmount(c.seconds), c.expected) << c.perHour << "/h for " << c.seconds << " s";
}

// Levels are zero-based positions in the table given to setStars(), so three rows end at level 2.
TEST_F(StarManagerTest, StartsAtTheFlaggedStageAndDevelopsToTheLast) {
    stars.setStars({stage(100, 800), stage(200, 1600, 50, true), stage(400, 3200, 150)});
    EXPECT_EQ(stars.getLevel(), 1) << "the flagged row, not the first";
    EXPECT_TRUE(stars.canLevelUP());
    EXPECT_EQ(stars.getLevelUpPrice(), 150u);
    stars.doLevelUp();
    EXPECT_EQ(stars.getLevel(), 2);
    EXPECT_FALSE(stars.canLevelUP());
    EXPECT_EQ(stars.getLevelUpPrice(), 0u);
    // Developing at the last stage changes nothing, so a caller that skips canLevelUP() cannot run
    // off the table.
    stars.doLevelUp();
    EXPECT_EQ(stars.getLevel(), 2);

    // Below the table, just past its end and far past it: a refused level leaves both the index
    // and the current row as they were.
    for (int missing : {-1, 3, 1000}) {
        EXPECT_FALSE(stars.setLevel(missing));
        EXPECT_EQ(stars.getLevel(), 2);
        EXPECT_EQ(stars.getCurrent().mn_GoldMax.get(), 3200u);
    }
}

TEST_F(StarManagerTest, NothingAccumulatesWithoutTheServersStampOrBeforeIt) {
    stars.mn_StarTime = 0;
    EXPECT_EQ(stars.getCurrentAmount(), 0u) << "a missing stamp is not 56 years of gold";
    stars.mn_StarTime = kNow + 3600;
    EXPECT_EQ(stars.getCurrentAmount(), 0u);
    // One hour gives 1000 because the table that load() brings in starts with a stage of 1000 an
    // hour.
    elapsed(3600);
    EXPECT_EQ(stars.getCurrentAmount(), 1000u);
    stars.restartAccumulation();
    EXPECT_EQ(stars.getCurrentAmount(), 0u);
}

TEST_F(StarManagerTest, TheFullPlanetNotificationComesWhenTheCapIsReached) {
    engine::LocalNotifications& notices = engine::LocalNotifications::instance();
    elapsed(2 * 3600);  // stage 1: 2,000 of 8,000, six hours to go
    stars.setLocalPush();
    ASSERT_EQ(notices.pending().size(), 1u);
    const auto n = notices.pending()[0];
    EXPECT_EQ(n.id, StarManager::NOTIID);
    EXPECT_EQ(n.title, "카르벨");
    EXPECT_EQ(n.text, "행성발전으로 생성된 골드가 가득 찼습니다. 바로 회수해 주세요");
    // The missing 6000 gold at 1000 an hour takes 21600 s; one second of slack is allowed.
    EXPECT_NEAR(stars.getPushDelay(), 6 * 3600, 1);
    stars.resetLocalPush();
    EXPECT_TRUE(notices.pending().empty());

    struct Case {
        const char* why;
        std::function<void()> set;
    } none[] = {
        {"already full", [&] { elapsed(9 * 3600); }},
        {"full within 2 s", [&] { stars.setStars({stage(3600, 2, 0, true)}); elapsed(0); }},
        {"switched off", [&] { stars.mbln_Notification = false; }},
        {"no stamp yet", [&] { stars.mn_StarTime = 0; }},
    };
    // Each case starts again from one hour of gold with the switch on, a state far from full, so
    // only its own change can be why no notice is posted. The load() also takes back the tiny
    // table of the second case.
    for (const Case& c : none) {
        stars.load();
        stars.mbln_Notification = true;
        elapsed(3600);
        c.set();
        stars.setLocalPush();
        EXPECT_TRUE(notices.pending().empty()) << c.why;
    }
}

TEST_F(StarManagerTest, TheSaveKeepsTheStageAndTheSwitchAndSkipsAStageThatIsGone) {
    GameData& data = GameData::getInstance();
    stars.setLevel(3);
    stars.mbln_Notification = false;
    const std::string saved = data.save_string();

    // The live state is moved away from the saved one first; otherwise the checks below would pass
    // even if load_string() restored nothing.
    stars.load();
    stars.mbln_Notification = true;
    ASSERT_TRUE(data.load_string(saved));
    EXPECT_EQ(stars.getLevel(), 3);
    EXPECT_FALSE(stars.mbln_Notification);

    // The two keys fall back differently: an unusable stage keeps the current one, here 3 from the
    // load above, while an absent switch is set to on even though it was just off.
    ASSERT_TRUE(data.load_string(R"({"STARSLEVEL":99})"));
    EXPECT_EQ(stars.getLevel(), 3) << "a stage the table does not have is skipped";
    EXPECT_TRUE(stars.mbln_Notification) << "a document without the switch has it on";
}

}  // namespace
