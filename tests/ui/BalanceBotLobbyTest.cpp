// The balance bot's round in the lobby against a real karbel-server on a clock file the test steps: the
// lobby plays itself through as a balance run's does, and the bot's round runs on the mode screen before
// each start.
#include "LobbyServerFixture.h"
#include "progression/StarManager.h"
#include "ui/BalanceBotLobby.h"
#include "ui/LobbyAutoPlay.h"
#include "ui/SceneLobby.h"
#include "ui/UIManager.h"

namespace {

class BalanceBotLobbyTest : public LobbyServerTest {
protected:
    BalanceBotLobbyTest() {
        StarManager::getInstance().load();
        SceneLobby::mbln_AutoPlay = true;
        engine::SceneManager::add("SceneLobby", [](engine::World& w) {
            SceneLobby::build(w);
            BalanceBotLobby::attach(w, {});
        });
        // The battle itself is not played here: the scene it loads is enough to tell which mode it is.
        engine::SceneManager::add("SceneLoading", [](engine::World& w) { w.create("SceneLoading"); });
    }
    ~BalanceBotLobbyTest() override { SceneLobby::mbln_AutoPlay = false; }

    // One visit to the lobby: from the title to the start of a battle.
    void visit() {
        engine::SceneManager::loadNow(world, "SceneLobby");
        for (int i = 0; i < 600 && engine::SceneManager::activeSceneName() == "SceneLobby"; ++i) frames(1);
        ASSERT_EQ(engine::SceneManager::activeSceneName(), "SceneLoading") << "the round ended in a start";
    }
};

// Attendance once a day; the planet collected when there is gold in it, and developed when the gold covers a
// stage that pays for itself within a day's collection.
TEST_F(BalanceBotLobbyTest, ClaimsAttendanceOnceADayAndCollectsAndDevelopsThePlanet) {
    GameData& data = GameData::getInstance();
    StarManager& stars = StarManager::getInstance();
    visit();
    EXPECT_EQ(data.mn_Attention.get(), 1) << "the first day's place";
    EXPECT_EQ(data.m_GameMode, GAMEMODE_NORMAL);
    const uint64_t gold = data.getGold();

    setClockHours(10);  // the same day, the store full (eight hours)
    visit();
    EXPECT_EQ(data.mn_Attention.get(), 1) << "once a day";
    EXPECT_EQ(data.getGold(), gold + 8000 - 5000) << "collected in full, then the next stage bought";
    EXPECT_EQ(stars.getLevel(), 1);

    setClockHours(11);  // an hour at the new stage: collected, and the gold does not cover the next
    visit();
    EXPECT_EQ(data.getGold(), gold + 8000 - 5000 + 2200);
    EXPECT_EQ(stars.getLevel(), 1);

    setClockHours(11 + 24);
    visit();
    EXPECT_EQ(data.mn_Attention.get(), 2) << "the next day's place";
}

// A stage is bought when a full store's extra gold covers its price: the first three stages of the table pay
// within a day's collection, the fourth (135,000 for 102,216 more a day) does not.
TEST_F(BalanceBotLobbyTest, DevelopsOnlyAStageThatPaysForItselfInADay) {
    StarManager& stars = StarManager::getInstance();
    for (const auto& [stage, pays] : {std::pair{0, true}, {2, true}, {3, false}, {9, false}}) {
        ASSERT_TRUE(stars.setLevel(stage));
        EXPECT_EQ(BalanceBotLobby::developPays(), pays) << stage;
    }
    stars.setLevel(0);
}

// The battle mode from level 10, once a day: the finished day's reward claimed first, then one fight.
TEST_F(BalanceBotLobbyTest, EntersTheBattleModeOnceADayOnceItMay) {
    GameData& data = GameData::getInstance();
    visit();
    struct Case {
        int shownLevel, hours;
        GAMEMODE mode;
        int entries;
    } cases[] = {
        {9, 1, GAMEMODE_NORMAL, 5},   // below level 10: the login's count of entries stands
        {10, 2, GAMEMODE_PVP, 4},     // one of the day's five entries spent
        {10, 3, GAMEMODE_NORMAL, 4},  // fought today
        {10, 27, GAMEMODE_PVP, 4},    // the next day, five again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        data.setExp(data.mp_MakeLevel.getValue(c.shownLevel - 2));  // the save keeps the level as experience
        ASSERT_EQ(data.getLevel() + 1, c.shownLevel);
        data.save();
        setClockHours(c.hours);
        visit();
        EXPECT_EQ(data.m_GameMode, c.mode);
        EXPECT_EQ(data.mn_PVPCoupon.get(), c.entries);
    }
}

}  // namespace
