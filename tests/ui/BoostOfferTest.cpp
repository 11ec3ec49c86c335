#include <gtest/gtest.h>

#include "BattleUIFixture.h"
#include "net/NetworkManager.h"
#include "ui/UI_ForceGoldOverhit.h"
#include "util/SoundManager.h"

using engine::AdService;

namespace {

class BoostOfferTest : public BattleUITest {
protected:
    void begin(bool removeAds) {
        GameData::getInstance().setRemoveAds(removeAds);
        start();
        boosts = ui->getUI("UI_Ingame")->find("ForceGoldOverhit")->getComponent<UI_ForceGoldOverhit>();
        quiet();
    }
    // Stops every effect, so that what plays next is what the next step played.
    void quiet() {
        for (auto& source : SoundManager::getInstance()->LIST_EFFECTS) source->stop();
    }
    bool played(const std::string& name) {
        return SoundManager::getInstance()->addSource(name, false)->isPlaying();
    }
    // The local save as it stands on disk now.
    static GameData stored() {
        GameData saved;
        saved.load();
        return saved;
    }
    std::string gaugeText(engine::GameObject* gauge) const {
        return gauge->find("Label")->getComponent<engine::UILabel>()->text();
    }

    UI_ForceGoldOverhit* boosts = nullptr;
};

// With adverts removed the overhit boost starts at once, silently and without a question; the gold boost
// plays its button sound first. The grant is saved and pushed before the answer; the answer says so.
TEST_F(BoostOfferTest, WithAdvertsRemovedBothBoostsStartAtOnce) {
    begin(true);
    GameData& data = GameData::getInstance();
    data.setCash(7);
    boosts->cmd_Overhit_Cash();
    EXPECT_FALSE(played("BUTTON"));
    EXPECT_FALSE(popup->isShow());
    EXPECT_FLOAT_EQ(data.getForceOverhitMode(), 600.0f);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].fields, "SAVECNT|CASH|FORCEOVERHIT");
    EXPECT_EQ(pushes[0].log, "강제 오버히트 구매:보석(7) 광고제거");
    EXPECT_FLOAT_EQ(stored().getForceOverhitMode(), 600.0f) << "saved on the device before the answer";
    answer(true);
    ASSERT_TRUE(popup->isShow());
    EXPECT_EQ(popupText(), "강제 오버히트2X 모드가 10분동안 활성화 되었습니다.");
    popup->cmd_OK();

    boosts->cmd_Gold_Cash();
    EXPECT_TRUE(played("BUTTON"));
    EXPECT_FLOAT_EQ(data.getForceGold2XMode(), 600.0f);
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[1].fields, "SAVECNT|FORCEGOLD2X");
    EXPECT_EQ(pushes[1].log, "강제 골드2X 구매:보석(7), 광고제거");
    EXPECT_FLOAT_EQ(stored().getForceGold2XMode(), 600.0f) << "saved on the device before the answer";
    answer(true);
    EXPECT_EQ(popupText(), "골드 2배 모드가 10분동안 활성화 되었습니다.");

    // A second press while a boost runs only refuses; a stray second grant pushes nothing.
    popup->cmd_OK();
    quiet();
    boosts->cmd_Gold_Cash();
    boosts->cmd_Overhit_Cash();
    boosts->cmd_Gold_Cash_Complete_AD();
    EXPECT_TRUE(played("NEGATIVE"));
    EXPECT_FALSE(played("BUTTON"));
    EXPECT_FALSE(popup->isShow());
    EXPECT_EQ(pushes.size(), 2u);
}

// Without removal the button asks first; YES plays the video, whose end starts the boost.
TEST_F(BoostOfferTest, AWatchedVideoStartsTheBoostAndASkippedOneGivesNothing) {
    begin(false);
    GameData& data = GameData::getInstance();
    data.setCash(2);
    boosts->cmd_Gold_Cash();
    EXPECT_TRUE(played("BUTTON"));
    ASSERT_TRUE(popup->isShow());
    EXPECT_EQ(popup->m_PopupType, POPUPTYPE_YESNO);
    EXPECT_EQ(popupText(), "동영상 광고를 시청하고,\n골드 획득량 2배 모드를 10분동안\n활성화 하겠습니까?\n\n주의! 게임 "
                           "삭제시 효과는 사라집니다.");
    AdService::instance().setLength(5);
    popup->cmd_YES();
    ASSERT_TRUE(AdService::instance().playing());
    AdService::instance().skip();
    frames(2);
    EXPECT_FLOAT_EQ(data.getForceGold2XMode(), 0.0f);
    EXPECT_TRUE(pushes.empty());
    EXPECT_EQ(popupText(), "광고 재생을 실패 했습니다.");
    popup->cmd_OK();

    AdService::instance().setLength(0);
    boosts->cmd_Overhit_Cash();
    EXPECT_EQ(popupText(), "짧은 광고를 시청하고,\n오버히트2X모드를 10분동안\n활성화 하겠습니까?\n\n주의! 게임 삭제시 "
                           "효과는 사라집니다.");
    popup->cmd_YES();
    frames(2);
    EXPECT_NEAR(data.getForceOverhitMode(), 600.0f, 0.1f);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].log, "강제 오버히트 구매:보석(2) 광고재생");
}

// A video that does not start tells the player so, as a failed one does, and grants nothing.
TEST_F(BoostOfferTest, AVideoThatDoesNotStartShowsTheFailure) {
    begin(false);
    for (const char* header : {"강제 오버히트2X 모드", "골드 2배 모드"}) {
        SCOPED_TRACE(header);
        const bool overhit = std::string(header) == "강제 오버히트2X 모드";
        overhit ? boosts->cmd_Overhit_Cash() : boosts->cmd_Gold_Cash();
        AdService::instance().refuseNext();
        popup->cmd_YES();
        ASSERT_TRUE(popup->isShow());
        EXPECT_EQ(popup->mp_PopupOK->find("lblTitle")->getComponent<engine::UILabel>()->text(), header);
        EXPECT_EQ(popupText(), "광고 재생을 실패 했습니다.");
        popup->cmd_OK();
        EXPECT_FALSE(TavAdManager::getInstance().doing_VideoAds());
    }
    frames(2);
    EXPECT_FLOAT_EQ(GameData::getInstance().getForceOverhitMode(), 0.0f);
    EXPECT_FLOAT_EQ(GameData::getInstance().getForceGold2XMode(), 0.0f);
    EXPECT_TRUE(pushes.empty());
}

// With no video to show, the player is offered the package shop; YES opens it.
TEST_F(BoostOfferTest, WithNoVideoThePackageShopIsOffered) {
    begin(false);
    AdService::instance().setWatchedToday(1000);
    boosts->cmd_Overhit_Cash();
    quiet();
    popup->cmd_YES();
    EXPECT_TRUE(played("NEGATIVE"));
    ASSERT_TRUE(popup->isShow());
    EXPECT_EQ(popupText(), "광고는 하루에 25회까지 재생 가능합니다.\n보석을 함께 드리는 광고 제거 패키지를 구매해 "
                           "보세요.\n지금 구매하러 가겠습니까?");
    EXPECT_TRUE(popup->mp_PopupYESNO->find("PackageAD/btnBuy")->activeInHierarchy());
    EXPECT_EQ(popup->mp_Receiver.get(), ui->gameObject());
    EXPECT_EQ(popup->mstr_MessageYES, "cmd_Shop_Package_Open") << "YES opens the shop's package page";
    EXPECT_FLOAT_EQ(GameData::getInstance().getForceOverhitMode(), 0.0f);
}

// The ten minutes run on real time while the battle plays (not faster at double speed, not while paused);
// the gauge shows a frame after the start, counts whole seconds up and goes at 0; the server keeps whole
// seconds and a later game resumes from them.
TEST_F(BoostOfferTest, TheTenMinutesRunOnRealTimeAndResumeFromTheSave) {
    GameData::getInstance().setCurrentSpeed(200);
    begin(true);
    GameData& data = GameData::getInstance();
    engine::GameObject* gauge = boosts->mp_ForceGold2XGauge;
    boosts->cmd_Gold_Cash();
    answer(true);
    popup->cmd_OK();
    EXPECT_FALSE(gauge->activeSelf());
    frames(1);
    EXPECT_TRUE(gauge->activeSelf());
    EXPECT_EQ(gaugeText(gauge), "") << "filled from the next frame on";
    EXPECT_FALSE(boosts->mp_ForceOverhitGauge->activeSelf());
    frames(1);
    EXPECT_EQ(gaugeText(gauge), "600초 남음");

    seconds(100.4);
    EXPECT_NEAR(data.getForceGold2XMode(), 600 - 100.5, 0.1) << "real seconds, not battle seconds";
    EXPECT_EQ(gaugeText(gauge), "500초 남음");
    ui->showUI("UI_Option");
    seconds(30);
    ui->hideUI("UI_Option");
    EXPECT_NEAR(data.getForceGold2XMode(), 600 - 100.5, 0.1) << "paused with the battle";

    EXPECT_EQ(NetworkManager::pushValue("FORCEGOLD2X"), nlohmann::ordered_json(499));
    data.setForceGold2XMode(0);
    nlohmann::ordered_json fetched = {{"FORCEGOLD2X", 499}};
    NetworkManager::applyFetched("FORCEGOLD2X", fetched);
    EXPECT_FLOAT_EQ(data.getForceGold2XMode(), 499.0f);

    data.setForceGold2XMode(1);
    seconds(1.1);
    EXPECT_FLOAT_EQ(data.getForceGold2XMode(), 0.0f);
    EXPECT_FALSE(gauge->activeSelf());
}

}  // namespace
