#include <gtest/gtest.h>

#include "BattleUIFixture.h"
#include "battle/ItemManager.h"
#include "engine/Random.h"
#include "engine/ui/UILabel.h"
#include "ui/UI_LevelUpReward.h"

using engine::AdService;

namespace {

class LevelUpRewardTest : public BattleUITest {
protected:
    ~LevelUpRewardTest() override { ItemManager::getInstance().load(); }

    void begin(int boxes, bool removeAds, float wait = 0) {
        GameData& data = GameData::getInstance();
        data.setLevelUpReward(boxes);
        data.setRemoveAds(removeAds);
        data.setVideoAdRemainTime(wait);
        data.setItem_Bomb(0), data.setItem_Electric(0), data.setItem_Overhit(0);
        start();
        box = ui->getUI(UI_LevelUpReward::kName)->getComponent<UI_LevelUpReward>();
    }
    // The HUD's reward button.
    void open() { ui->cmd_LevelUpReward_Open(); }
    void tap() { engine::sendCommand(box->gameObject(), "cmd_BoxOpen"); }
    // One reward row only, so what a box holds is known.
    void onlyRow(int type, int amount) {
        Item_LevelUpReward row;
        row.mn_Index = 7;
        row.mn_Type = type;
        row.mn_PrefabIndex = 11;
        row.mstr_Name = "상품 {0}개";
        row.mn_AppearPercent = 1;
        row.setMakeNumber(300, amount, 100, 0);
        ItemManager::getInstance().mlst_LevelUpRewards = {row};
    }
    std::string lockText() const {
        return box->mpt_TimeLock->find("Label")->getComponent<engine::UILabel>()->text();
    }

    UI_LevelUpReward* box = nullptr;
};

// With adverts removed a box opens at once, even while the advert wait runs; the grant is saved and pushed
// before the answer, the answer starts the animation and its end shows the reward.
TEST_F(LevelUpRewardTest, WithAdvertsRemovedABoxOpensAtOnceAndTheAnswerPlaysTheOpening) {
    onlyRow(1, 3);
    begin(2, true, 30);
    GameData& data = GameData::getInstance();
    data.setCash(10);
    open();
    ASSERT_TRUE(shown(UI_LevelUpReward::kName));
    EXPECT_FALSE(box->mpt_TimeLock->activeSelf());
    const int saves = data.getSaveCnt();
    tap();
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].fields, "SAVECNT|LEVELUP_REWARD|GOLD|CASH|ITEM_BOMB|ITEM_ELECTRO|ITEM_OVERHIT");
    EXPECT_EQ(pushes[0].log, "레벨업보상:골드(0) 보석(13) 아이템(0,0,0) 보상(7)x3");
    EXPECT_EQ(data.getCash(), 13u);
    EXPECT_EQ(data.getLevelUpReward(), 1);
    EXPECT_GT(data.getSaveCnt(), saves) << "saved before the push";
    EXPECT_TRUE(box->mbln_Doing);

    tap();
    engine::sendCommand(box->gameObject(), "cmd_BoxOpen_Success");  // a second answer to the same opening
    EXPECT_EQ(pushes.size(), 1u);
    EXPECT_EQ(data.getCash(), 13u);
    box->cmd_Close();
    EXPECT_TRUE(shown(UI_LevelUpReward::kName)) << "not closed while busy";

    answer(true);
    EXPECT_FLOAT_EQ(data.getVideoAdRemainTime(), 60.0f) << "the wait is set all the same";
    EXPECT_FALSE(box->mpt_BoxPrev->activeSelf());
    EXPECT_TRUE(box->mpt_BoxOpen->activeSelf());
    seconds(1.3);
    EXPECT_FALSE(box->mpt_BoxOpen->activeSelf());
    ASSERT_NE(box->mpt_BoxResult, nullptr);
    EXPECT_TRUE(box->mpt_BoxResult->activeSelf());
    EXPECT_TRUE(box->mlbl_Reward->gameObject()->activeSelf());
    EXPECT_EQ(box->mlbl_Reward->text(), "상품 3개");
    EXPECT_FALSE(box->mbln_Doing);
    box->cmd_Close();
    EXPECT_FALSE(shown(UI_LevelUpReward::kName));
}

// Without removal a box opens after a video; a second box within the minute stays locked, the lock counting
// down in minutes above 60 s and in seconds below, and opens once the wait is over.
TEST_F(LevelUpRewardTest, AfterAVideoTheNextBoxWaitsAMinute) {
    onlyRow(0, 100);
    begin(2, false);
    GameData& data = GameData::getInstance();
    open();
    EXPECT_FALSE(box->mpt_TimeLock->activeSelf());
    tap();
    frames(2);  // the 0 s video plays out
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(data.getGold(), 100u);
    answer(true);
    seconds(1.3);
    box->cmd_Close();

    seconds(10);
    open();
    EXPECT_TRUE(box->mpt_TimeLock->activeSelf());
    frames(1);
    EXPECT_EQ(lockText(), "49초 후에 열 수 있습니다.\n바로 열고 싶으면 광고제거 패키지를 구매하세요.");
    tap();
    frames(2);
    EXPECT_EQ(pushes.size(), 1u) << "refused during the wait";
    EXPECT_EQ(data.getLevelUpReward(), 1);
    EXPECT_FALSE(AdService::instance().playing());

    const struct {
        float wait;
        const char* shown;
    } waits[] = {{125, "3분"}, {61, "2분"}, {60, "60초"}, {0.5f, "1초"}};
    for (const auto& w : waits) {
        data.setVideoAdRemainTime(w.wait);
        frames(1);
        EXPECT_EQ(lockText().substr(0, lockText().find(' ')), w.shown) << w.wait;
    }
    frames(15);
    EXPECT_FALSE(box->mpt_TimeLock->activeSelf()) << "the lock goes when the wait is over";
    tap();
    frames(2);
    EXPECT_EQ(pushes.size(), 2u);
    EXPECT_EQ(data.getLevelUpReward(), 0);
}

// A skipped video, a failed one, and none to show all give nothing and offer the package shop.
TEST_F(LevelUpRewardTest, NoFinishedVideoGivesNothingAndOffersThePackages) {
    onlyRow(0, 100);
    begin(3, false);
    GameData& data = GameData::getInstance();
    open();
    const std::function<void()> ways[] = {
        [] { AdService::instance().setLength(5); },
        [] { AdService::instance().failNext(); },
        [] { AdService::instance().setWatchedToday(1000); },
    };
    for (const auto& way : ways) {
        AdService::instance().setLength(0);
        AdService::instance().setWatchedToday(0);
        way();
        tap();
        if (AdService::instance().playing()) AdService::instance().skip();
        frames(2);
        EXPECT_EQ(data.getGold(), 0u);
        EXPECT_EQ(data.getLevelUpReward(), 3);
        EXPECT_TRUE(pushes.empty());
        EXPECT_FALSE(box->mbln_Doing);
        ASSERT_TRUE(popup->isShow());
        EXPECT_EQ(popup->m_PopupType, POPUPTYPE_YESNO);
        EXPECT_EQ(popupText(), "광고는 하루에 25회까지 재생 가능합니다.\n보석을 함께 드리는 광고 제거 패키지를 구매해 "
                               "보세요.\n지금 구매하러 가겠습니까?");
        popup->cmd_NO();
    }
    tap();
    EXPECT_EQ(popup->mp_Receiver.get(), ui->gameObject());
    EXPECT_EQ(popup->mstr_MessageYES, "cmd_Shop_Package_Open") << "YES opens the shop's package page";
}

// A failed push leaves neither a locked screen nor a lost reward: the reward stays granted and saved on the
// device (the next push carries it) and the opening plays on.
TEST_F(LevelUpRewardTest, AFailedPushDoesNotLeaveTheScreenBusy) {
    onlyRow(3, 2);
    begin(1, true);
    GameData& data = GameData::getInstance();
    open();
    tap();
    ASSERT_EQ(pushes.size(), 1u);
    answer(false);
    seconds(1.3);
    EXPECT_FALSE(box->mbln_Doing);
    EXPECT_EQ(box->mlbl_Reward->text(), "상품 2개");
    EXPECT_EQ(data.getItem_Bomb(), 2);
    EXPECT_EQ(data.getLevelUpReward(), 0);
    box->cmd_Close();
    EXPECT_FALSE(shown(UI_LevelUpReward::kName));
}

// Each kind pays its own stock, and a kind the game does not know pays nothing (the box is still used).
TEST_F(LevelUpRewardTest, EachKindPaysItsOwnStock) {
    begin(0, true);
    GameData& data = GameData::getInstance();
    const struct {
        int type;
        uint64_t gold, cash;
        int overhit, bomb, electro;
    } kinds[] = {{0, 4, 0, 0, 0, 0}, {1, 0, 4, 0, 0, 0}, {2, 0, 0, 4, 0, 0},
                 {3, 0, 0, 0, 4, 0}, {4, 0, 0, 0, 0, 4}, {9, 0, 0, 0, 0, 0}};
    for (const auto& k : kinds) {
        onlyRow(k.type, 4);
        data.setGold(0), data.setCash(0), data.setItem_Overhit(0), data.setItem_Bomb(0), data.setItem_Electric(0);
        data.setLevelUpReward(1);
        box->StartImmidiately();
        tap();
        EXPECT_EQ(data.getGold(), k.gold) << k.type;
        EXPECT_EQ(data.getCash(), k.cash) << k.type;
        EXPECT_EQ(data.getItem_Overhit(), k.overhit) << k.type;
        EXPECT_EQ(data.getItem_Bomb(), k.bomb) << k.type;
        EXPECT_EQ(data.getItem_Electric(), k.electro) << k.type;
        EXPECT_EQ(data.getLevelUpReward(), 0);
    }
}

TEST_F(LevelUpRewardTest, WithoutABoxTheScreenDoesNotOpen) {
    begin(0, true);
    open();
    EXPECT_FALSE(shown(UI_LevelUpReward::kName));
    ASSERT_TRUE(popup->isShow());
    EXPECT_EQ(popupText(), "받을 수 있는 보상이 없습니다.");
}

}  // namespace
