/*
 * Tests the in-game HUD by calling its button commands directly and then reading GameData, the
 * counters and the HUD's own fields. GameData holds the stock, speed and bonuses and is shared by
 * the tests through its single instance; after a change made there by hand, the matching refresh
 * command of the UIManager has to run before the HUD shows it. Time is advanced with frames(), 30
 * frames to a second.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/ui/UISprite.h"
#include "ui/IngameUIFixture.h"
#include "ui/UI_Counter.h"
#include "ui/UI_Ingame.h"

using namespace engine;

class UI_IngameTest : public IngameUITest {
protected:
    UI_Ingame* hud() { return ui->getUI("UI_Ingame")->getComponent<UI_Ingame>(); }
};

TEST_F(UI_IngameTest, ItemButtonsUseOneItemPerCooldown) {
    GameData& data = GameData::getInstance();
    data.setItem_Bomb(3);
    ui->cmd_RefreshCounter();
    hud()->cmd_Item_Bomb();
    frames(30);  // 1 s of the 2 s cool-down
    hud()->cmd_Item_Bomb();
    EXPECT_EQ(data.getItem_Bomb(), 2);
    EXPECT_EQ(ui->mp_Counters[UIManager::COUNTER_BOMB]->mlbl_Text->text(), "2");
    EXPECT_NEAR(hud()->mp_SpriteItemBomb->fillAmount(), 0.5f, 0.02f);

    Time::setTimeScale(0);  // paused: the cool-down waits
    frames(90);
    EXPECT_NEAR(hud()->mf_RemainTime_ItemBomb, 1, 0.05f);
    Time::setTimeScale(1);
    // One frame more than the remaining second, so rounding in the summed frame times cannot leave
    // a sliver of cool-down.
    frames(31);
    hud()->cmd_Item_Bomb();
    EXPECT_EQ(data.getItem_Bomb(), 1);

    hud()->cmd_Item_Overhit();  // none in stock
    EXPECT_EQ(data.getItem_Overhit(), 0);
    EXPECT_EQ(hud()->mf_RemainTime_ItemOverhit, 0);
}

TEST_F(UI_IngameTest, OneSpeedOffersThePackageAndKeepsTheSpeed) {
    GameData& data = GameData::getInstance();
    ASSERT_EQ(data.getSpeedCount(), 1);
    int speed = data.getCurrentSpeed();
    hud()->cmd_SpeedUp();
    EXPECT_EQ(data.getCurrentSpeed(), speed);
    EXPECT_TRUE(popup->isShow());
    EXPECT_EQ(text(popup->mp_PopupYESNO, "lblTitle"), "속도 변경");
    EXPECT_EQ(popup->mstr_MessageYES, "cmd_Shop_Package_Open");
    EXPECT_EQ(hud()->mlbl_Speed->text(), "x1.0");
}

TEST_F(UI_IngameTest, DailyGeneratorRunsWhilePausedAndGoldBonusShowsItsCap) {
    GameData& data = GameData::getInstance();
    data.mbln_DailyEffect = true;
    ui->cmd_Refresh_DailyReward();
    EXPECT_TRUE(hud()->mp_ItemGenerator->activeSelf());
    Time::setTimeScale(0);
    // 300 s at 30 frames a second is 9000 frames; the two extra carry the generator past its first
    // round, far short of a second one, so one of each item is expected.
    frames(30 * 300 + 2);
    EXPECT_EQ(data.getItem_Bomb(), 1);
    EXPECT_EQ(data.getItem_Electric(), 1);
    EXPECT_EQ(data.getItem_Overhit(), 1);
    EXPECT_EQ(ui->mp_Counters[UIManager::COUNTER_OVERHIT]->mlbl_Text->text(), "1");
    EXPECT_EQ(hud()->mp_ItemGenerator_Label->text(), "자동생성(300s)");
    data.mbln_DailyEffect = false;

    data.setGoldUp(1000);
    ui->cmd_GoldUp_Refresh();
    EXPECT_TRUE(hud()->mp_objGoldUp->activeSelf());
    EXPECT_EQ(hud()->mp_lblGoldUp->text(), "골드 + 1000%");
    EXPECT_TRUE(hud()->mp_lblGoldUpMax->activeSelf());
    data.setGoldUp(0);
    ui->cmd_GoldUp_Refresh();
    EXPECT_FALSE(hud()->mp_objGoldUp->activeSelf());
}
