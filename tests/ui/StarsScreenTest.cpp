// The planet screen headless: what it shows, a collection (paid once however often it is tapped), the
// development with its refusals, and the notification switch kept in the local save.
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/EngineFixture.h"
#include "engine/Localization.h"
#include "engine/Settings.h"
#include "engine/TempDir.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "progression/StarManager.h"
#include "ui/PopupManager.h"
#include "ui/SceneUI.h"
#include "net/ServerSave.h"
#include "ui/StarsUIBuilder.h"
#include "ui/UIManager.h"
#include "ui/UI_Stars.h"

namespace {

// Server time at the start of each test. The star manager's stamp gets the same value, so the
// hours of gold count from zero.
constexpr int64_t kNow = 1767225600;

// Builds the planet screen over the game's singletons, with a save sender in the server's place.
// The screen pointer stays null until open() has run, so a test opens before it uses a screen
// command.
class StarsScreenTest : public EngineTest {
protected:
    StarsScreenTest() {
        engine::Settings::useFolder(home.path());
        engine::Localization::instance().setLanguage("ko");
        GameData::getInstance() = GameData();
        GameData::getInstance().setServerTime(kNow);
        StarManager& stars = StarManager::getInstance();
        stars.load();
        stars.mbln_Notification = true;
        stars.mn_StarTime = kNow;
        // Each push is recorded, then answered within the same call by sending the success command
        // to its receiver. The flag is read at every push, so a test can stop and resume the
        // answers midway.
        setSaveSender([this](const SaveRequest& r) {
            pushes.push_back(r);
            if (answerPushes) engine::sendCommand(r.receiver.get(), r.success);
        });
        const SceneUI scene = SceneUI::makeRoot(world);
        ui = scene.ui;
        popup = scene.popups;
        ui->mPrefab_UIs.push_back(StarsUIBuilder::build(SceneUI::addLayers(scene)));
        frames(1);
    }
    // The sender's lambda holds this fixture's address, so it is removed before the fixture goes.
    // StarManager is a singleton shared with later tests, hence the fresh load and the stamp of 0.
    ~StarsScreenTest() override {
        setSaveSender(nullptr);
        StarManager::getInstance().load();
        StarManager::getInstance().mn_StarTime = 0;
    }

    void open() {
        ui->showUI(UI_Stars::kName);
        screen = ui->getUI(UI_Stars::kName)->getComponent<UI_Stars>();
        frames(1);
    }
    void hours(double h) {
        clock.advance(h * 3600);
        frames(1);
    }
    std::string popupText() const {
        return popup->mp_PopupOK->find("lblContents")->getComponent<engine::UILabel>()->text();
    }

    TempDir home;
    UIManager* ui = nullptr;
    PopupManager* popup = nullptr;
    UI_Stars* screen = nullptr;
    std::vector<SaveRequest> pushes;
    bool answerPushes = true;
};

TEST_F(StarsScreenTest, ShowsTheStageTheGoldSoFarAndOnlyThePictureOfTheStage) {
    // Levels count from 0 but are shown from 1, so level 2 reads LV.3 beside the picture Star_2.
    // Its limit of 38,720 is eight hours at 4,840, and two hours fill 9,680 / 38,720 = 0.25 of the
    // slider.
    StarManager::getInstance().setLevel(2);
    GameData::getInstance().setGold(1234567);
    open();
    hours(2);  // 4,840 an hour: 9,680 of 38,720
    screen->cmd_RefreshGauge();
    EXPECT_EQ(screen->mp_lblStat->text(), "LV.3 - 시간당 4,840골드 생성 / 최대 38,720골드");
    EXPECT_EQ(screen->mp_CurrentReward->text(), "25.00% 9,680골드");
    EXPECT_FLOAT_EQ(screen->mp_Slider->value(), 0.25f);
    EXPECT_EQ(screen->mp_Buy->text(), "45,000골드");
    EXPECT_EQ(screen->mp_Gold->text(), "1,234,567");
    int shown = 0;
    for (const engine::GameObject* star : screen->mp_Stars->children()) shown += star->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(screen->mp_Stars->find("Star_2")->activeSelf());
}

TEST_F(StarsScreenTest, ACollectionPaysTheHoursOnceEvenWhenTheServersStampDoesNotCome) {
    open();
    hours(3);  // stage 1 makes 1,000 an hour
    answerPushes = false;  // the push (and so the fetch of the new stamp) never answers
    // The first collection pays 3 x 1,000 and must restart the hours locally, because no new stamp
    // can arrive. The second still sends a push but finds nothing to pay, so the gold stays at
    // 3,000.
    screen->cmd_Reward();
    screen->cmd_Reward();
    EXPECT_EQ(GameData::getInstance().getGold(), 3000u);
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].fields, "SAVECNT|GOLD|STARTIME");
    EXPECT_EQ(pushes[0].log, "행성보상 : 골드(3000), 레벨(0)");

    answerPushes = true;
    hours(1);
    screen->cmd_Reward();
    EXPECT_EQ(GameData::getInstance().getGold(), 4000u) << "the hour since the last collection";
    EXPECT_EQ(popupText(), "1,000골드를 획득 했습니다.");
}

TEST_F(StarsScreenTest, DevelopmentCostsItsPriceRestartsTheGoldAndEndsAtTheLastStage) {
    GameData& data = GameData::getInstance();
    StarManager& stars = StarManager::getInstance();
    open();
    hours(2);

    // One gold short of the price of 5,000: the refusal must leave the level alone and send no
    // push. cmd_Buy_Do checks the price itself, as cmd_Buy has not run before it.
    data.setGold(4999);
    screen->cmd_Buy_Do();
    EXPECT_EQ(popupText(), "발전에 필요한 골드가 부족합니다.\n골드를 더 모아서 시도해 주세요.");
    EXPECT_EQ(stars.getLevel(), 0);
    EXPECT_TRUE(pushes.empty());

    data.setGold(5000);
    screen->cmd_Buy_Do();
    EXPECT_EQ(stars.getLevel(), 1);
    EXPECT_EQ(data.getGold(), 0u);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].fields, "SAVECNT|GOLD|STARLEVEL|STARTIME");
    EXPECT_EQ(pushes[0].log, "행성발전 : 골드(0), 레벨(1)");
    EXPECT_EQ(popupText(), "행성 발전이 완료 되었습니다.");
    EXPECT_EQ(stars.getCurrentAmount(), 0u) << "the two hours before the development are gone, not paid at the new rate";

    // Jumps to the last index, the stage count less one. This bypasses the screen, so cmd_Refresh
    // has to redraw the button before its text is read.
    stars.setLevel(static_cast<int>(stars.mlst_Stars.size()) - 1);
    screen->cmd_Refresh();
    EXPECT_EQ(screen->mp_Buy->text(), "완료");
    screen->cmd_Buy();
    EXPECT_EQ(popupText(), "행성 발전이 모두 완료 되었습니다.");
}

TEST_F(StarsScreenTest, TheNotificationSwitchIsSavedAndReadBack) {
    open();
    EXPECT_TRUE(screen->mp_NotificationCheck->activeSelf());
    screen->cmd_toggleNotification();
    EXPECT_FALSE(screen->mp_NotificationCheck->activeSelf());
    StarManager& stars = StarManager::getInstance();
    // Memory is set to the opposite value before loading, so the false read afterwards can only
    // come from the local save.
    stars.mbln_Notification = true;
    GameData::getInstance().load();
    EXPECT_FALSE(stars.mbln_Notification);
}

}  // namespace
