/*
 * Drives the base repair and the instant intrusion through the commands cmd_Fix and cmd_Recall, as
 * the HUD would send them. Each action has a gauge in the scene: a full one makes the action free
 * and immediate, while one that is not full leads to a YES/NO popup that asks for a gem. A paid
 * action takes the gem first, records a push in `pushes` and waits for answer(); a refusal returns
 * the gem. The remaining tests cover a field that is full of intruders, fetches that bring nobody,
 * and how the gauges and round buttons are drawn.
 */
#include <gtest/gtest.h>

#include "BattleUIFixture.h"
#include "battle/UnitManager.h"
#include "battle/UnitSubBlock.h"
#include "progression/CannonManager.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/Widget.h"

using engine::GameObject;

namespace {

// Starts a battle for each test and sets up the states that choose between the free and the paid
// path.
class RepairRecallTest : public BattleUITest {
protected:
    RepairRecallTest() { start(); }
    void press(const char* command) { engine::sendCommand(ui->gameObject(), command); }
    // Both gauges at their maximum select the free path of cmd_Fix and cmd_Recall.
    void fillGauges() {
        scene->msv_FixTime.set(scene->msv_FixTimeMax.get());
        scene->msv_RecallTime.set(scene->msv_RecallTimeMax.get());
    }
    // One hit point leaves every block below its maximum, so whole() turns false until a repair
    // has run.
    void wound() {
        for (const auto& b : scene->getPlayer()->mlst_SubBlocks) b->getComponent<UnitSubBlock>()->setHP(1);
    }
    // Stops at the first block below its maximum. A base without blocks counts as whole.
    bool whole() const {
        for (const auto& b : scene->getPlayer()->mlst_SubBlocks) {
            auto* block = b->getComponent<UnitSubBlock>();
            if (block->getHP() != block->getHPMax()) return false;
        }
        return true;
    }
    // Bare objects are enough here: the limit on the field looks at what stands under the unit
    // list on the OTHERPLAYER layer.
    void intruders(int n) {
        UnitManager* units = UnitManager::getInstance();
        for (int i = 0; i < n; ++i) world.create("Intruder", units->mList_Units)->setLayer(engine::Layer::OTHERPLAYER);
    }
};

TEST_F(RepairRecallTest, AFullGaugeRepairsAtOnceAndEmptiesTheGauge) {
    fillGauges();
    // The base stands away from the origin, so a repair that put it back at a starting place would
    // show in the x check below.
    scene->getPlayerUnit()->setPosition({3, -2});
    wound();
    press("cmd_Fix");
    EXPECT_FALSE(popup->isShow());
    EXPECT_TRUE(whole());
    EXPECT_EQ(scene->msv_FixTime.get(), 0.0f);
    EXPECT_NEAR(scene->getPlayerUnit()->position().x, 3, 1e-4);
    EXPECT_TRUE(pushes.empty()) << "free: nothing to pay";
}

TEST_F(RepairRecallTest, AnEarlyRepairCostsAGemAndHappensOnlyWhenTheServerTakesIt) {
    GameData::getInstance().setCash(2);
    // 100 is short of the maximum of 300, so the press has to ask for a gem.
    scene->msv_FixTime.set(100);
    wound();
    press("cmd_Fix");
    ASSERT_EQ(popup->m_PopupType, POPUPTYPE_YESNO);
    popup->cmd_YES();
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].fields, "SAVECNT|CASH");
    // The number in the log is what is left after paying: 2 gems less 1 leaves 1.
    EXPECT_EQ(pushes[0].log, "기지회복:보석 보석(1");
    EXPECT_FALSE(whole()) << "waits for the server";
    answer(true);
    EXPECT_TRUE(whole());
    EXPECT_FLOAT_EQ(scene->msv_FixTime.get(), 100) << "the gauge keeps its value";
    EXPECT_EQ(GameData::getInstance().getCash(), 1u);

    // Refused: the gem comes back and the base stays as it is.
    wound();
    // The gauge still stands at 100 after the paid repair, so this press asks for a gem again. The
    // count goes from 1 to 0 and back to 1.
    press("cmd_Fix");
    popup->cmd_YES();
    EXPECT_EQ(GameData::getInstance().getCash(), 0u);
    answer(false);
    EXPECT_EQ(GameData::getInstance().getCash(), 1u);
    EXPECT_FALSE(whole());
}

TEST_F(RepairRecallTest, WithoutAGemBothActionsOfferTheShopWithoutAPackage) {
    GameData::getInstance().setCash(0);
    for (const char* command : {"cmd_Fix", "cmd_Recall"}) {
        SCOPED_TRACE(command);
        press(command);
        // YES without a gem opens a second popup in place of the payment, and its own YES leads to
        // the shop.
        popup->cmd_YES();
        EXPECT_TRUE(popup->isShow());
        EXPECT_EQ(popup->mstr_MessageYES, "cmd_Shop_Open");
        EXPECT_FALSE(popup->mp_PopupYESNO->find("PackageAD")->activeSelf());
        popup->cmd_NO();
    }
    EXPECT_TRUE(pushes.empty());
}

TEST_F(RepairRecallTest, EightIntrudersOnTheFieldStopTheInstantIntrusion) {
    fillGauges();
    intruders(8);
    GameData::getInstance().setCash(5);
    press("cmd_Recall");
    EXPECT_FALSE(popup->isShow());
    EXPECT_FLOAT_EQ(scene->msv_RecallTime.get(), scene->msv_RecallTimeMax.get()) << "the gauge stays full";
    // New messages are appended to the grid, so the last child is the one this press produced.
    GameObject* message = ui->mp_MessageGrid->gameObject()->children().back();
    EXPECT_EQ(message->find("Label")->getComponent<engine::UILabel>()->text(), "8명 이상 소환 할 수 없습니다.");

    // With the gauge at 1 the press takes the paid path. The limit is then reported in an OK popup
    // after YES, before any gem is taken or any push is sent.
    scene->msv_RecallTime.set(1);
    press("cmd_Recall");
    popup->cmd_YES();
    EXPECT_EQ(popup->m_PopupType, POPUPTYPE_OK);
    EXPECT_NE(popupText().find("난입된 유저가 가득찼습니다."), std::string::npos);
    EXPECT_TRUE(pushes.empty());
    EXPECT_EQ(GameData::getInstance().getCash(), 5u);
}

// Fetched other players wait in the scene's list; an instant intrusion brings the next one in at once.
TEST_F(RepairRecallTest, InstantIntrusionBringsTheNextFetchedBaseIn) {
    UnitManager* units = UnitManager::getInstance();
    for (int64_t seq : {11, 12})
        scene->mlst_OtherUserInfo.push_back({seq, "침입자", 4, CannonManager::getInstance().getMakeString()});
    // The full gauge pays for the first base and is emptied by it, which sends the second press
    // down the paid path without further setup.
    fillGauges();
    press("cmd_Recall");
    EXPECT_EQ(units->countOtherPlayer(), 1);
    EXPECT_EQ(scene->msv_RecallTime.get(), 0.0f);

    GameData::getInstance().setCash(1);
    press("cmd_Recall");
    popup->cmd_YES();
    EXPECT_EQ(units->countOtherPlayer(), 1) << "waits for the server";
    answer(true);
    EXPECT_EQ(units->countOtherPlayer(), 2);
    EXPECT_EQ(GameData::getInstance().getCash(), 0u);
}

// An instant intrusion is paid only for a base that comes: while a fetch is with the server it is refused
// with a message and costs nothing; a fetch of its own that brings nobody gives the gauge or the gem back.
TEST_F(RepairRecallTest, AnInstantIntrusionThatBringsNobodyCostsNothing) {
    UnitManager* units = UnitManager::getInstance();
    auto lastMessage = [&] {
        GameObject* m = ui->mp_MessageGrid->gameObject()->children().back();
        return m->find("Label")->getComponent<engine::UILabel>()->text();
    };
    // The two flags span all four combinations: whether a fetch is already under way and whether
    // the gauge is full. Each has its own message, except that a waiting fetch reads the same for
    // free and paid.
    struct Case {
        const char* name;
        bool fetching, full;
        const char* message;
    } cases[] = {
        {"free, a fetch waits", true, true, "난입할 유저를 찾고 있습니다. 잠시 후 다시 시도해 주세요."},
        {"paid, a fetch waits", true, false, "난입할 유저를 찾고 있습니다. 잠시 후 다시 시도해 주세요."},
        {"free, nobody fetched", false, true, "지금은 난입할 유저가 없습니다."},
        {"paid, nobody fetched", false, false, "난입할 유저가 없어 사용한 보석 1개를 돌려 드렸습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pushes.clear();
        GameData::getInstance().setCash(2);
        scene->blnRequestOtherPlayer = c.fetching;  // this scene has no server: its own fetches find nobody
        // A value of 3 is short of the maximum and selects the paid path. The gauge is remembered
        // because it must be the same after the press, whether it was never spent or was given
        // back.
        scene->msv_RecallTime.set(c.full ? scene->msv_RecallTimeMax.get() : 3);
        const float gauge = scene->msv_RecallTime.get();
        press("cmd_Recall");
        if (!c.full) popup->cmd_YES();
        // Only the paid case without a waiting fetch gets this far. Its push is accepted, nobody
        // comes, and the gem returns: 2, then 1, then 2.
        if (!pushes.empty()) answer(true);
        EXPECT_EQ(units->countOtherPlayer(), 0);
        EXPECT_EQ(GameData::getInstance().getCash(), 2u);
        EXPECT_FLOAT_EQ(scene->msv_RecallTime.get(), gauge);
        EXPECT_EQ(pushes.size(), c.fetching ? 0u : c.full ? 0u : 1u);
        EXPECT_EQ(lastMessage(), c.message);
        // Cleared so that the flag does not reach beyond its own case.
        scene->blnRequestOtherPlayer = false;
    }
}

TEST_F(RepairRecallTest, AnEarlyIntrusionIsPaidWithAGem) {
    GameData::getInstance().setCash(1);
    // Seven is one below the limit of eight, so the press still gets as far as the payment.
    intruders(7);
    scene->msv_RecallTime.set(4);
    press("cmd_Recall");
    popup->cmd_YES();
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].success, "cmd_RecallDo");
    EXPECT_EQ(pushes[0].log, "즉시난입:보석 보석(0");
    answer(false);
    EXPECT_EQ(GameData::getInstance().getCash(), 1u);
    EXPECT_FLOAT_EQ(scene->msv_RecallTime.get(), 4);
}

TEST_F(RepairRecallTest, TheHudGaugesShowWhatIsStillMissing) {
    scene->msv_FixTime.set(0);
    scene->msv_RecallTime.set(0);
    // From empty, 15 seconds fill 15 of 300 for the repair and half of the recall gauge. The
    // sprites show the rest, 0.95 and 0.5.
    seconds(15);
    EXPECT_NEAR(scene->mp_FixGauge->fillAmount(), 1 - 15.0f / 300, 0.01);
    EXPECT_NEAR(scene->mp_RecallGauge->fillAmount(), 0.5f, 0.01);
}

// Every window shape shows the 720 x 1280 design area whole, so the round HUD buttons, with their rings,
// plates and marks, stay inside it, clear of its edge by a margin (a button touching the edge reads as cut).
TEST_F(RepairRecallTest, TheRoundHudButtonsLieInsideTheDesignArea) {
    constexpr float kMargin = 16;
    // Centred on the origin and 688 by 1248 in size, so x runs from -344 to 344 and y from -624 to
    // 624.
    const engine::UIRect screen = engine::UIRect::around({}, 720 - 2 * kMargin, 1280 - 2 * kMargin);
    for (const char* name : {"btnFix", "btnRecall", "btnForceGold2X", "btnForceOverhit"}) {
        GameObject* button = ui->getUI("UI_Ingame")->find(name);
        ASSERT_NE(button, nullptr) << name;
        std::vector<engine::Widget*> parts;
        button->getComponentsInChildren(parts, true);
        ASSERT_FALSE(parts.empty()) << name;
        for (const engine::Widget* part : parts) {
            const engine::UIRect r = engine::boundsOf(part->worldCorners());
            // Two opposite corners inside an upright rectangle put the whole part inside it.
            EXPECT_TRUE(screen.contains({r.xMin, r.yMin}) && screen.contains({r.xMax, r.yMax}))
                << name << "/" << part->gameObject()->name() << " spans x " << r.xMin << ".." << r.xMax << ", y "
                << r.yMin << ".." << r.yMax;
        }
    }
}

}  // namespace
