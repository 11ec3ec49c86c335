#include <gtest/gtest.h>

#include "BattleUIFixture.h"
#include "battle/Unit.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "ui/UI_Ingame.h"

namespace {

class OverhitHudTest : public BattleUITest {
protected:
    OverhitHudTest() { start(); }
    UI_Ingame* hud() { return ui->getUI("UI_Ingame")->getComponent<UI_Ingame>(); }
    // The 5x flames slide in from the left edge; they are out when the tween has brought them back.
    float flameX() const { return ui->mp_Overheat4X_MOVE_L->gameObject()->localPosition().x; }
};

// The overhit button stays cool as long as the 5x mode it started runs, however long the artefact makes it:
// a press while 5x still runs would take an item and start nothing.
TEST_F(OverhitHudTest, TheOverhitButtonCoolsDownForTheWholeFiveTimesMode) {
    GameData& data = GameData::getInstance();
    data.setItem_Overhit(2);
    scene->getPlayer()->mpt_ArtefactValues[ARTEFACTTYPE_OVERHIT5X_TIME_UP].set(15);
    hud()->cmd_Item_Overhit();
    EXPECT_EQ(data.getItem_Overhit(), 1);
    seconds(12);  // past the default 10 s, inside the 15 s of 5x
    ASSERT_GT(scene->getPlayer()->msv_OverHit5xTime.get(), 0);
    hud()->cmd_Item_Overhit();
    EXPECT_EQ(data.getItem_Overhit(), 1) << "a press during 5x takes nothing";
    EXPECT_NEAR(hud()->mp_SpriteItemOverhit->fillAmount(), 3.0f / 15, 0.02f);
    seconds(3.2);
    hud()->cmd_Item_Overhit();
    EXPECT_EQ(data.getItem_Overhit(), 0) << "cool again once 5x is over";
}

// A repaired base is a fresh one, without 2x or 5x: the HUD's overhit flames go as on a continue.
TEST_F(OverhitHudTest, ARepairSwitchesTheOverhitFlamesOff) {
    const float out = flameX();
    GameData::getInstance().setItem_Overhit(1);
    hud()->cmd_Item_Overhit();
    seconds(1);
    ASSERT_NE(flameX(), out) << "5x shows its flames";
    scene->msv_FixTime.set(scene->msv_FixTimeMax.get());
    engine::sendCommand(ui->gameObject(), "cmd_Fix");
    seconds(2);
    EXPECT_EQ(scene->getPlayer()->msv_OverHit5xTime.get(), 0);
    EXPECT_EQ(flameX(), out);
}

}  // namespace
