#include <gtest/gtest.h>

#include "BattleUIFixture.h"
#include "battle/Unit.h"
#include "battle/UnitManager.h"
#include "engine/Layer.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/Widget.h"
#include "progression/CannonManager.h"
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

namespace {

// Where a widget is drawn; a label is laid out first, so that its size is its printed text's.
engine::UIRect bounds(const engine::Widget* w) {
    if (const auto* label = dynamic_cast<const engine::UILabel*>(w)) label->printedSize();
    return engine::boundsOf(w->worldCorners());
}

// The marker of an intruder off screen follows the view's edge but keeps clear of the HUD's bars and
// controls: at the bottom-left it would sit on "오버히트", at the sides on the round buttons.
TEST_F(OverhitHudTest, AnIntrudersEdgeMarkerCoversNoControlOfTheHud) {
    scene->mlst_OtherUserInfo.push_back({31, "침입자", 2, CannonManager::getInstance().getMakeString()});
    scene->make_OtherPlayer(false);
    engine::GameObject* intruder = nullptr;
    for (engine::GameObject* o : UnitManager::getInstance()->mList_Units->children())
        if (o->layer() == engine::Layer::OTHERPLAYER) intruder = o;
    ASSERT_NE(intruder, nullptr);
    engine::GameObject* hud = ui->getUI("UI_Ingame");
    const char* controls[] = {"lblOverhitTitle", "OverhitGauge",   "BottomBar",        "TopBar",      "BossGauge",
                              "btnSpeed",        "btnAutoPlay",    "btnUpgrade",       "btnItemBomb", "btnLevelUpReward",
                              "btnFix",          "btnRecall",      "btnForceGold2X",   "btnForceOverhit"};
    const engine::Vec2 directions[] = {{-1, -1.6f}, {0, -1}, {1, -1.6f}, {-1, 1.6f}, {0, 1},
                                       {1, 1.6f},   {-1, -0.5f}, {1, -0.5f}, {-1, -0.1f}, {1, 0.2f}};
    for (engine::Vec2 d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y);
        intruder->setPosition(scene->getPlayerUnit()->position() + d * 60);
        frames(2);
        engine::GameObject* marker = intruder->getComponent<Unit>()->mp_Indicate.get();
        ASSERT_TRUE(marker && marker->activeInHierarchy());
        std::vector<engine::Widget*> parts;
        marker->getComponentsInChildren(parts, true);
        for (const char* name : controls) {
            engine::GameObject* control = hud->find(name);
            ASSERT_NE(control, nullptr) << name;
            std::vector<engine::Widget*> pieces;
            control->getComponentsInChildren(pieces, true);
            for (const engine::Widget* part : parts)
                for (const engine::Widget* piece : pieces)
                    EXPECT_TRUE(bounds(part).intersect(bounds(piece)).empty())
                        << part->gameObject()->name() << " over " << name << "/" << piece->gameObject()->name();
        }
    }
}

}  // namespace
