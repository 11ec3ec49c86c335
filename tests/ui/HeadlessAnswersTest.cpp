#include <gtest/gtest.h>

#include "BattleUIFixture.h"
#include "engine/Summary.h"
#include "ui/HeadlessAnswers.h"

namespace {

// A headless battle meets what a window player would answer: a returning player's package offer at the
// start, a question, a notice, a game over with nothing counting down. Each is declined at once, the battle
// runs on, and the summary counts the answers.
TEST_F(BattleUITest, AHeadlessBattleDeclinesWhatWouldHoldIt) {
    HeadlessAnswers::reset();
    GameData& data = GameData::getInstance();
    data.setSaveCnt(6);  // a continued save: the package offer greets it
    data.setAutoStart(true);
    data.setCash(0);
    HeadlessAnswers::attach(world);
    start();
    frames(2);
    EXPECT_FALSE(shown("UI_EventPackage"));
    EXPECT_EQ(ui->showUICount(), 0);
    EXPECT_FALSE(scene->mbln_Pause);

    popup->show(POPUPTYPE_YESNO, "질문", "", nullptr, "cmd_Yes", "");
    frames(1);
    EXPECT_FALSE(popup->isShow());
    popup->show(POPUPTYPE_OK, "알림", "", nullptr, "", "");
    frames(1);
    EXPECT_FALSE(popup->isShow());

    // With the switch on and no gem, nothing counts down: the player restarts.
    engine::sendCommand(scene->getPlayerUnit(), "GameOver");
    frames(2);
    EXPECT_FALSE(shown(UI_GameOver::kName));
    ASSERT_FALSE(pushes.empty());
    EXPECT_EQ(pushes.back().log.rfind("재시작:일반 ", 0), 0u);
    EXPECT_EQ(HeadlessAnswers::answered(), 4);
    EXPECT_EQ(engine::Summary::get("answered"), "4");

    // A countdown that ends by itself is left to run.
    data.setAutoStart(false);
    engine::sendCommand(scene->getPlayerUnit(), "GameOver");
    frames(10);
    EXPECT_TRUE(shown(UI_GameOver::kName));
    EXPECT_EQ(HeadlessAnswers::answered(), 4);
}

}  // namespace
