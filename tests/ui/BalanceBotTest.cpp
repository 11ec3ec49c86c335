#include <gtest/gtest.h>

#include "BattleUIFixture.h"
#include "battle/ItemManager.h"
#include "battle/Unit.h"
#include "progression/CannonManager.h"
#include "progression/CannonOptionItem.h"
#include "ui/BalanceBot.h"
#include "ui/HeadlessAnswers.h"
#include "ui/UI_LevelUpReward.h"

using engine::AdService;

namespace {

// The bot in a whole battle scene beside the headless player's answers, as a balance run has it, with the
// level-up reward boxes paying gems only.
class BalanceBotTest : public BattleUITest {
protected:
    ~BalanceBotTest() override {
        ItemManager::getInstance().load();
        HeadlessAnswers::reset();
    }

    void begin(int boxes, float advertWait) {
        Item_LevelUpReward row;
        row.mn_Index = 7;
        row.mn_Type = 1;  // gems
        row.mn_PrefabIndex = 11;
        row.mstr_Name = "상품 {0}개";
        row.mn_AppearPercent = 1;
        row.setMakeNumber(300, 3, 100, 0);
        ItemManager::getInstance().mlst_LevelUpRewards = {row};
        GameData& data = GameData::getInstance();
        data.setLevelUpReward(boxes);
        data.setRemoveAds(false);
        data.setVideoAdRemainTime(advertWait);
        data.setCash(0);
        start();
        HeadlessAnswers::attach(world);
        BalanceBot::attach(world, "");
        frames(1);
        bot = world.find("BalanceBot")->getComponent<BalanceBot>();
    }
    // Frames until the bot has pushed a box's grant, which the server then accepts.
    void answerBoxes(int frameCount) {
        for (int i = 0; i < frameCount; ++i) {
            const size_t before = pushes.size();
            frames(1);
            if (pushes.size() > before) answer(true);
        }
    }

    BalanceBot* bot = nullptr;
};

// A box waiting with the advert wait over is opened through a video and the screen closed again; the next
// waits for its minute, then opens too.
TEST_F(BalanceBotTest, OpensAWaitingBoxOnceTheAdvertWaitIsOver) {
    begin(2, 0);
    GameData& data = GameData::getInstance();
    answerBoxes(60);
    EXPECT_EQ(data.getLevelUpReward(), 1);
    EXPECT_EQ(data.getCash(), 3u);
    EXPECT_EQ(bot->boxesOpened(), 1);
    EXPECT_FALSE(shown(UI_LevelUpReward::kName)) << "the screen is closed after the reward shows";

    answerBoxes(30 * 30);  // the battle goes on meanwhile, and its level-ups bring more boxes
    EXPECT_EQ(bot->boxesOpened(), 1) << "locked for the advert wait";
    EXPECT_EQ(data.getCash(), 3u);
    answerBoxes(35 * 30);
    EXPECT_EQ(bot->boxesOpened(), 2);
    EXPECT_EQ(data.getCash(), 6u);
}

// While the advert wait runs, or once the day's videos are spent, the box waits and the screen stays shut.
TEST_F(BalanceBotTest, LeavesTheBoxWhileItIsLocked) {
    begin(1, 30);
    GameData& data = GameData::getInstance();
    for (const bool spent : {false, true}) {
        if (spent) {
            data.setVideoAdRemainTime(0);
            AdService::instance().setWatchedToday(AdService::kDailyLimit);
        }
        answerBoxes(60);
        EXPECT_EQ(data.getLevelUpReward(), 1) << spent;
        EXPECT_FALSE(shown(UI_LevelUpReward::kName)) << spent;
        EXPECT_TRUE(pushes.empty()) << spent;
    }
    AdService::instance().setWatchedToday(0);
}

// The offer of the advert-free package, which a refused video brings up, is turned down: no purchase.
TEST_F(BalanceBotTest, NeverPaysMoney) {
    begin(3, 0);
    AdService::instance().failNext();
    answerBoxes(90);
    EXPECT_FALSE(engine::Store::instance().busy()) << "no purchase was started";
    EXPECT_FALSE(popup->isShow());
    EXPECT_FALSE(shown("UI_Shop"));
    EXPECT_FALSE(GameData::getInstance().getRemoveAds());
    EXPECT_EQ(GameData::getInstance().getCash(), 3u) << "the next video opened a box all the same";
}

// A base that has lost a block is rebuilt with the free repair once its gauge is full, never with gems.
TEST_F(BalanceBotTest, RepairsALostBlockOnlyWithTheFreeRepair) {
    begin(0, 0);
    Unit* base = scene->getPlayer();
    ASSERT_NE(base, nullptr);
    auto standing = [&] {
        int n = 0;
        for (const auto& block : scene->getPlayer()->mlst_SubBlocks) n += block.activeAlive();
        return n;
    };
    const int whole = standing();
    ASSERT_GE(whole, 1);
    base->mlst_SubBlocks.back()->setActive(false);
    GameData::getInstance().setCash(5);
    scene->msv_FixTime.set(0);
    seconds(BalanceBot::kShopInterval + 1);
    EXPECT_EQ(standing(), whole - 1) << "the gauge is not full: no repair";
    EXPECT_FALSE(popup->isShow()) << "the repair for a gem is not even asked for";
    EXPECT_EQ(GameData::getInstance().getCash(), 5u);

    scene->msv_FixTime.set(scene->msv_FixTimeMax.get());
    seconds(BalanceBot::kShopInterval + 1);
    EXPECT_EQ(standing(), whole);
    EXPECT_EQ(GameData::getInstance().getCash(), 5u);
}

// Option cannons of distinct levels (nothing to merge), the one at `weakIndex` far the weakest; every option slot
// closed, at a price no sale covers.
std::vector<CannonOptionItem*> makeOptions(int count, int weakIndex) {
    CannonManager& cannons = CannonManager::getInstance();
    for (CannonSlot& slot : cannons.mlst_CannonSlots)
        if (slot.mn_CannonType == CANNONTYPE_ADDCANNON) {
            slot.setOpen(false);
            slot.setPrice(uint64_t(1) << 60);
        }
    std::vector<CannonOptionItem*> made;
    for (int i = 0; i < count; ++i) {
        CannonOptionItem* item = cannons.makeCannonOption(0);
        item->setLevel(100 + i);  // apart from any the player has
        item->mn_AttackAdd.set(i == weakIndex ? 0 : 100000 + i);
        made.push_back(item);
    }
    GameData::getInstance().setGold(0);
    return made;
}

bool owned(const CannonOptionItem* item) {
    CannonManager& cannons = CannonManager::getInstance();
    for (int k = 0; k < cannons.countCannonOptions(); ++k)
        if (cannons.getCannonOptions(k) == item) return true;
    return false;
}

// A full inventory sells its weakest unmounted cannon, for its price, and keeps the rest; one with room sells nothing.
TEST_F(BalanceBotTest, SellsTheWeakestOptionCannonWhenTheInventoryIsFull) {
    begin(0, 0);
    GameData& data = GameData::getInstance();
    CannonManager& cannons = CannonManager::getInstance();
    const int max = data.getOptionCannonMax();
    std::vector<CannonOptionItem*> made = makeOptions(max - 1 - cannons.countCannonOptions(), 2);
    bot->shop();
    EXPECT_EQ(cannons.countCannonOptions(), max - 1) << "room for one more: nothing sold";

    CannonOptionItem* last = cannons.makeCannonOption(0);
    last->setLevel(200);
    last->mn_AttackAdd.set(100000);
    const uint64_t price = made[2]->getPrice();
    bot->shop();
    EXPECT_EQ(cannons.countCannonOptions(), max - 1);
    EXPECT_FALSE(owned(made[2])) << "the weakest went";
    EXPECT_TRUE(owned(made[1]) && owned(made[3]) && owned(last));
    EXPECT_EQ(data.getGold(), price);
}

// With every open slot taken, a stronger cannon takes the weakest mounted one's slot and the displaced one is sold.
TEST_F(BalanceBotTest, AStrongerOptionCannonDisplacesTheWeakestMountedOneWhichIsSold) {
    begin(0, 0);
    CannonManager& cannons = CannonManager::getInstance();
    CannonSlot* slot = nullptr;
    for (CannonSlot& s : cannons.mlst_CannonSlots)
        if (!slot && s.mn_CannonType == CANNONTYPE_ADDCANNON) slot = &s;
    ASSERT_NE(slot, nullptr);
    std::vector<CannonOptionItem*> made = makeOptions(2, 0);
    slot->setOpen(true);
    ASSERT_TRUE(cannons.equipCannonOption(slot->mn_Index, made[0]));
    bot->shop();
    EXPECT_FALSE(owned(made[0]));
    EXPECT_EQ(slot->getOptionCannonItem(), made[1]);
    CannonOptionItem* weak = cannons.makeCannonOption(0);
    weak->setLevel(200);
    bot->shop();
    EXPECT_EQ(slot->getOptionCannonItem(), made[1]) << "a weaker one never displaces it";
    EXPECT_TRUE(owned(weak));
}

}  // namespace
