/*
 * Drives the battle's game-over screen through named commands and passing time, and checks the
 * ways out of it: a gem continue, a video continue and a restart, chosen by the player or by a
 * countdown. Each test sets gems and switches in the shared GameData, starts the battle, raises
 * the game over, then presses or waits. What the game sends to the server collects in `pushes`,
 * and answer() plays the server's reply, so the state between a sent payment and its answer can be
 * examined. Tests that loop over several cases keep one battle running and set their GameData
 * values again for each pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "BattleUIFixture.h"
#include "battle/EnemyManager.h"
#include "engine/Time.h"
#include "engine/Settings.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/UILabel.h"
#include "net/TavAnalytics.h"

using engine::GameObject;

namespace {

// Both commands lead to the same counter, so a count of zero proves that neither the yes nor the
// no was delivered.
struct Answers : engine::Component {
    int calls = 0;
    void answer() { ++calls; }
    const engine::CommandMap* commands() const override {
        // Static because commands() hands out a pointer to the map, which has to outlive the call.
        static const engine::CommandMap map =
            engine::CommandMap::of<Answers>({{"cmd_Yes", &Answers::answer}, {"cmd_No", &Answers::answer}});
        return &map;
    }
};

class GameOverTest : public BattleUITest {
protected:
    // The base is lost: the battle's named point of the game over opens the screen.
    void gameOver() {
        engine::sendCommand(scene->getPlayerUnit(), "GameOver");
        frames(1);
    }
    // The bare "다시 시작" means no restart countdown is running; while one runs, the text starts with
    // the seconds left.
    std::string restartText() const { return over->mp_AutoRestartLabel->text(); }
};

TEST_F(GameOverTest, AutomaticContinueSpendsAGemAfterFiveSecondsOnlyWithGems) {
    GameData& data = GameData::getInstance();
    data.setAutoStart(true);
    data.setCash(3);
    start();
    // Kept only for comparing addresses: a continue must put a different player unit in the field.
    GameObject* lost = scene->getPlayerUnit();
    gameOver();
    ASSERT_EQ(ui->getLastUI(), ui->getUI(UI_GameOver::kName));
    EXPECT_EQ(over->mp_AutoStartLabel->text(), "5초 후에 자동으로 보석을 사용합니다.");
    EXPECT_EQ(restartText(), "다시 시작");
    // 4.9 s and then 0.2 s make 5.1 s, so the two checks close in on the five-second mark from
    // both sides.
    seconds(4.9);
    EXPECT_TRUE(pushes.empty());
    seconds(0.2);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].fields, "SAVECNT|GOLD|CASH");
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the log free. The prefix already shows 2 gems: the gem is taken before the push is
    // written, not when the answer comes.
    EXPECT_EQ(pushes[0].log.rfind("재시작:보석 골드(0) 보석(2) ", 0), 0u) << pushes[0].log;
    EXPECT_EQ(data.getCash(), 2u);
    answer(true);
    frames(1);
    EXPECT_FALSE(shown(UI_GameOver::kName));
    EXPECT_NE(scene->getPlayerUnit(), lost);
    EXPECT_NE(scene->getPlayerUnit(), nullptr);
    seconds(10);
    EXPECT_EQ(pushes.size(), 1u) << "the countdown is spent";
}

// With the switch on but no gem, the switch goes off and no countdown starts: neither a continue nor a
// restart happens until the player chooses.
TEST_F(GameOverTest, WithoutGemsTheSwitchGoesOffAndNothingHappensByItself) {
    GameData& data = GameData::getInstance();
    data.setAutoStart(true);
    data.setCash(0);
    start();
    gameOver();
    EXPECT_FALSE(data.getAutoStart());
    EXPECT_FALSE(over->mp_AutoStartObject->activeSelf());
    EXPECT_FALSE(over->mp_AutoStartCheck->activeSelf());
    // Longer than both the 5 s gem countdown and the 30 s restart countdown, so either one would
    // have fired by now.
    seconds(40);
    EXPECT_TRUE(pushes.empty()) << "nothing continues or restarts by itself";
    EXPECT_TRUE(shown(UI_GameOver::kName));
    EXPECT_EQ(restartText(), "다시 시작");

    // The next game over with the switch off counts the 30 s down again.
    engine::sendCommand(ui->getUI(UI_GameOver::kName), "cmd_Restart");
    // A restart pushes the save count alone, without gold or gems, and the test goes on to the
    // next game over without answering it.
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].fields, "SAVECNT");
    EXPECT_EQ(pushes[0].log.rfind("재시작:일반 ", 0), 0u);
    gameOver();
    // 30 - 6 leaves the 24 shown; another 24.1 s makes 30.1 s, just past the end, and the
    // automatic restart adds the second push.
    seconds(6);
    EXPECT_EQ(restartText(), "24초 후 다시 시작");
    seconds(24.1);
    EXPECT_FALSE(shown(UI_GameOver::kName));
    EXPECT_EQ(pushes.size(), 2u);
}

// Once a gem continue is sent, the server's answer decides: the automatic continue does not pay again and
// the restart countdown does not rebuild the field under it, however slow the answer.
TEST_F(GameOverTest, ASentContinueStopsBothCountdowns) {
    for (bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "automatic continue" : "pressed with the switch off");
        GameData& data = GameData::getInstance();
        data.setAutoStart(automatic);
        data.setCash(3);
        pushes.clear();
        // The second pass goes on in the battle the first one continued; clearing `pushes` above
        // makes the counts below hold for one pass.
        if (!scene) start();
        gameOver();
        if (automatic)
            seconds(5.1);
        else {
            // Leaves 10 s of the 30 s restart countdown, so the 40 s wait below would run past its
            // end if sending the continue had not stopped it.
            seconds(20);
            engine::sendCommand(ui->getUI(UI_GameOver::kName), "cmd_Continue_Cash");
            engine::sendCommand(ui->getUI(UI_GameOver::kName), "cmd_Continue_Cash");  // pressed twice
        }
        ASSERT_EQ(pushes.size(), 1u);
        seconds(40);  // the server is slow
        EXPECT_EQ(pushes.size(), 1u);
        // 3 - 1 = 2; a second payment, from the repeated press or the countdown, would leave 1.
        EXPECT_EQ(data.getCash(), 2u) << "one gem for one continue";
        EXPECT_TRUE(shown(UI_GameOver::kName));
        answer(true);
        frames(1);
        EXPECT_FALSE(shown(UI_GameOver::kName));
        EXPECT_EQ(pushes.size(), 1u) << "continued, not restarted";
    }
}

// The game over is reported as an event, and the upgrade screen opened from it as a screen hit.
TEST_F(GameOverTest, TheGameOverAndItsUpgradeScreenAreReported) {
    start();
    const std::filesystem::path file = engine::Settings::instance().folder() / engine::Analytics::kFile;
    std::filesystem::remove(file);
    engine::Analytics::reset();
    // Cleared so that Ready() starts from the not-ready state even if something earlier in the
    // process had set the flag.
    TavAnalytics::getInstance().mbln_Ready = false;
    TavAnalytics::getInstance().Ready();
    gameOver();
    engine::sendCommand(ui->getUI(UI_GameOver::kName), "cmd_Upgrade");
    engine::Analytics::reset();
    std::ifstream in(file);
    std::vector<nlohmann::json> hits;
    // The file holds one JSON object per line; a malformed line makes parse throw and fails the
    // test.
    for (std::string line; std::getline(in, line);) hits.push_back(nlohmann::json::parse(line));
    auto has = [&](const char* key, const char* value) {
        // A hit that lacks the key yields "" and so doesn't match. Each has() call may be
        // satisfied by a different hit.
        return std::any_of(hits.begin(), hits.end(), [&](const nlohmann::json& h) { return h.value(key, "") == value; });
    };
    EXPECT_TRUE(has("action", "GAMEOVER"));
    EXPECT_TRUE(has("category", "GAME"));
    EXPECT_TRUE(has("name", "Upgrade"));
}

TEST_F(GameOverTest, TheRestartCountdownStandsStillWhileTheUpgradeScreenIsOnTop) {
    start();
    GameObject* upgrade = ui->getUI("UI_Upgrade");
    ASSERT_NE(upgrade, nullptr);
    gameOver();
    seconds(10);
    engine::sendCommand(ui->getUI(UI_GameOver::kName), "cmd_Upgrade");
    EXPECT_EQ(ui->getLastUI(), upgrade);
    // Twice the whole countdown, yet none of it counts: 30 - 10 leaves 20 before and after. Once
    // the upgrade screen is hidden, 19.9 s and 0.2 s bracket those remaining 20 s.
    seconds(60);
    EXPECT_TRUE(shown(UI_GameOver::kName));
    EXPECT_EQ(restartText(), "20초 후 다시 시작");
    ui->hideUI("UI_Upgrade");
    seconds(19.9);
    EXPECT_TRUE(shown(UI_GameOver::kName));
    seconds(0.2);
    EXPECT_FALSE(shown(UI_GameOver::kName));
}

// A continue keeps the field and its gold bonus; a restart rebuilds the field and clears the bonus.
TEST_F(GameOverTest, AContinueKeepsTheGoldBonusARestartClearsIt) {
    // `answered` marks the one way out that waits for the server; the other two must close the
    // screen within two frames without a reply. The bonus is set to 7 before each case, so the 0
    // after a restart comes from that restart.
    struct Case {
        const char* command;
        bool answered;
        int bonus;
    } cases[] = {{"cmd_Continue_Cash", true, 7}, {"cmd_Continue_Ad", false, 7}, {"cmd_Restart", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        GameData::getInstance().setCash(1);
        GameData::getInstance().setGoldUp(7);
        if (!scene) start();
        gameOver();
        engine::sendCommand(ui->getUI(UI_GameOver::kName), c.command);
        if (c.answered) answer(true);
        frames(2);
        EXPECT_FALSE(shown(UI_GameOver::kName));
        EXPECT_EQ(GameData::getInstance().getGoldUp(), c.bonus);
        EXPECT_NE(scene->getPlayerUnit(), nullptr);
    }
}

TEST_F(GameOverTest, ARefusedGemPaymentGivesTheGemBackAndLeavesTheScreenOpen) {
    GameData::getInstance().setCash(1);
    start();
    gameOver();
    engine::sendCommand(ui->getUI(UI_GameOver::kName), "cmd_Continue_Cash");
    // The gem is gone as soon as the continue is sent; only the refusal below brings the count
    // back to 1.
    EXPECT_EQ(GameData::getInstance().getCash(), 0u);
    answer(false);
    EXPECT_EQ(GameData::getInstance().getCash(), 1u);
    EXPECT_TRUE(shown(UI_GameOver::kName));
    EXPECT_TRUE(popup->isShow());
    EXPECT_NE(popupText().find("보석 1개를 돌려"), std::string::npos);

    // Without gems the shop is offered, with a package offer.
    popup->cmd_OK();
    GameData::getInstance().setCash(0);
    engine::sendCommand(ui->getUI(UI_GameOver::kName), "cmd_Continue_Cash");
    EXPECT_EQ(popup->m_PopupType, POPUPTYPE_YESNO);
    EXPECT_EQ(popup->mstr_MessageYES, "cmd_Shop_Open");
    // Still the one push of the refused payment: pressing without gems opens the popup and sends
    // nothing.
    EXPECT_EQ(pushes.size(), 1u);
}

TEST_F(GameOverTest, AVideoContinuesOnlyWhenWatchedToTheEnd) {
    start();
    engine::AdService& service = engine::AdService::instance();
    service.setLength(3);
    gameOver();
    GameObject* screen = ui->getUI(UI_GameOver::kName);
    engine::sendCommand(screen, "cmd_Continue_Ad");
    EXPECT_TRUE(TavAdManager::getInstance().doing_VideoAds());
    EXPECT_EQ(ui->getLastUI()->name(), "UI_VideoAd");
    EXPECT_EQ(scene->m_ResumeMode, RESUMEMODE_VIDEOAD);
    // A second request while it plays is answered yes and dropped.
    GameObject* other = world.create("Other");
    auto* second = other->addComponent<Answers>();
    // The true result doesn't promise a callback. The zero count after the skip shows that this
    // caller hears nothing when the running video ends.
    EXPECT_TRUE(TavAdManager::getInstance().show_VideoAds(other, "cmd_Yes", "cmd_No"));
    seconds(1);
    service.skip();
    frames(1);
    EXPECT_FALSE(TavAdManager::getInstance().doing_VideoAds());
    EXPECT_EQ(second->calls, 0);
    EXPECT_TRUE(shown(UI_GameOver::kName)) << "a skipped video gives no continue";
    EXPECT_TRUE(popup->isShow());
    EXPECT_EQ(popup->mstr_MessageYES, "cmd_Shop_Package_Open");
    popup->cmd_NO();

    engine::sendCommand(screen, "cmd_Continue_Ad");
    // Just past the 3 s length set above, so this video runs to its end, unlike the first one,
    // skipped after 1 s.
    seconds(3.1);
    EXPECT_FALSE(shown(UI_GameOver::kName));
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].log.rfind("재시작:광고 ", 0), 0u);
    // Counted from zero, the skipped video and the finished one make 2: a skip uses up one of the
    // day's videos, while the dropped request adds none.
    EXPECT_EQ(service.watchedToday(), 2);
}

TEST_F(GameOverTest, PastTheDailyLimitOrWithAdsRemovedNoVideoPlays) {
    start();
    engine::AdService::instance().setWatchedToday(engine::AdService::kDailyLimit - 1);
    EXPECT_TRUE(TavAdManager::getInstance().can_VideoAds()) << "the 25th of the day still plays";
    engine::AdService::instance().setWatchedToday(engine::AdService::kDailyLimit);
    gameOver();
    GameObject* screen = ui->getUI(UI_GameOver::kName);
    engine::sendCommand(screen, "cmd_Continue_Ad");
    EXPECT_FALSE(TavAdManager::getInstance().doing_VideoAds());
    EXPECT_NE(popupText().find("25회"), std::string::npos);
    popup->cmd_NO();

    // The day's limit is still reached here, so removed ads must take precedence over it; the
    // unchanged count below shows that no video was started.
    GameData::getInstance().setRemoveAds(true);
    engine::sendCommand(screen, "cmd_Continue_Ad");
    EXPECT_FALSE(shown(UI_GameOver::kName)) << "continued at once";
    EXPECT_EQ(engine::AdService::instance().watchedToday(), engine::AdService::kDailyLimit);
}

}  // namespace
