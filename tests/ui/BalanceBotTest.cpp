#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "BattleUIFixture.h"
#include "battle/Cannon.h"
#include "battle/EnemyManager.h"
#include "battle/ItemManager.h"
#include "battle/Unit.h"
#include "battle/UnitManager.h"
#include "battle/Unit_AI.h"
#include "engine/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "progression/CannonManager.h"
#include "progression/CannonOptionItem.h"
#include "ui/BalanceBot.h"
#include "ui/BalanceBotLobby.h"
#include "ui/HeadlessAnswers.h"
#include "ui/UI_LevelUpReward.h"

using engine::AdService;
using engine::GameObject;
using engine::Vec2;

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

    // Reaches the battle mode in the first battle of a run of that plan: whether the bot has left for the lobby
    // before the battle's first boss is beaten, and just after.
    std::pair<bool, bool> leavesForTheBattleMode(BalanceBotLobby::Plan plan) {
        engine::SceneManager::add("SceneLobby", [](engine::World& w) { w.create("Lobby"); });
        GameData& data = GameData::getInstance();
        data.setExp(data.mp_MakeLevel.getValue(BalanceBotLobby::kBattleModeLevel - 2));
        EXPECT_EQ(data.getLevel() + 1, BalanceBotLobby::kBattleModeLevel);
        if (!bot) begin(0, 0);
        data.setBossLevel(0);
        BalanceBotLobby* lobby = BalanceBotLobby::attach(world, plan);
        auto left = [] { return engine::SceneManager::activeSceneName() == "SceneLobby"; };
        seconds(2);
        const bool before = left();
        data.addBossLevel(1);
        seconds(1);
        const bool after = left();
        engine::SceneManager::clear();
        world.destroy(lobby->gameObject());
        frames(1);
        return {before, after};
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

// The free repair is kept until a quarter of the base is lost, however many gems the player holds; a base
// down to less than half its blocks pays a gem for the repair at once, when it has one and no intruder is
// near to break it again, and so does one that has lost a quarter while it holds more gems than it keeps
// for repairs.
TEST_F(BalanceBotTest, RepairsForFreeUnlessMostBlocksAreLostOrGemsAreToSpare) {
    CannonManager& cannons = CannonManager::getInstance();
    for (int slot = 1; slot <= 4; ++slot) cannons.getCannonSlot(slot)->setOpen(true);
    begin(0, 0);
    EnemyManager::getInstance()->clear();  // no drops of gems, and no gold to buy a rebuilt base with
    GameData& data = GameData::getInstance();
    data.setGold(0);
    auto standing = [&] {
        int n = 0;
        for (const auto& block : scene->getPlayer()->mlst_SubBlocks) n += block.activeAlive();
        return n;
    };
    const int whole = standing();
    ASSERT_EQ(whole, 5);
    struct Case {
        const char* what;
        int lost;
        bool gaugeFull;
        uint64_t gems;
        bool intruder;  // one that outguns the base, near it
        int standingAfter;
        uint64_t gemsAfter;
    };
    const Case cases[] = {
        {"one lost, gauge full: kept for more", 1, true, 5, false, whole - 1, 5},
        {"two lost, gauge not full: it waits", 2, false, 5, false, whole - 2, 5},
        {"two lost, gauge not full, gems to spare: a gem", 2, false, BalanceBot::kRepairGems + 1, false, whole,
         BalanceBot::kRepairGems},
        {"two lost, gauge not full, only the gems kept: it waits", 2, false, BalanceBot::kRepairGems, false, whole - 2,
         BalanceBot::kRepairGems},
        {"one lost, gauge not full, gems to spare: kept for more", 1, false, BalanceBot::kRepairGems + 5, false,
         whole - 1, BalanceBot::kRepairGems + 5},
        {"two lost, gauge full: the free repair", 2, true, 5, false, whole, 5},
        {"most lost, gauge full: still the free repair", 3, true, 5, false, whole, 5},
        {"most lost, gauge not full: a gem", 3, false, 5, false, whole, 4},
        {"most lost, no gem: it waits", 3, false, 0, false, whole - 3, 0},
        {"most lost, an intruder near: not yet", 3, false, 5, true, whole - 3, 5},
    };
    for (const Case& c : cases) {
        engine::sendCommand(scene->gameObject(), "cmd_FixDo");  // whole again
        for (int k = 0; k < c.lost; ++k) scene->getPlayer()->mlst_SubBlocks[k]->setActive(false);
        Unit* intruder = nullptr;
        if (c.intruder) {
            intruder = makeBase(UNITSIDE_OTHERPLAYER, {{0, 0}}, 100000);
            intruder->gameObject()->setParent(UnitManager::getInstance()->mList_Units);
            intruder->gameObject()->setPosition(scene->getPlayerUnit()->position() + Vec2{3, 0});
            intruder->mlst_SubBlocks[0]->addComponent<Cannon>()->mpt_Info = cannons.getCannonInfo(0, 39);
        }
        data.setCash(c.gems);
        scene->msv_FixTime.set(c.gaugeFull ? scene->msv_FixTimeMax.get() : 0);
        pushes.clear();
        BalanceBot::repair();
        if (!pushes.empty()) answer(true);  // the server takes the gem
        frames(1);
        EXPECT_EQ(standing(), c.standingAfter) << c.what;
        EXPECT_EQ(data.getCash(), c.gemsAfter) << c.what;
        EXPECT_FALSE(popup->isShow()) << c.what;
        if (!intruder) continue;
        // It flies away, and pays the gem once the intruder is left behind.
        for (int look = 0; look < 3 && standing() < whole; ++look) {
            seconds(BalanceBot::kShopInterval);
            if (!pushes.empty()) answer(true);
            frames(1);
        }
        EXPECT_GE(distance(scene->getPlayerUnit()->position(), intruder->gameObject()->position()),
                  BalanceBot::kFleeDistance);
        EXPECT_EQ(standing(), whole);
        EXPECT_EQ(data.getCash(), 4u);
        world.destroy(intruder->gameObject());
    }
}

// An intruder that outguns the base is fled, and so is any intruder near a base down to less than half its
// blocks; a weaker one is left to automatic play, which fights it.
TEST_F(BalanceBotTest, FleesAnIntruderThatOutgunsTheBase) {
    CannonManager& cannons = CannonManager::getInstance();
    for (int slot = 1; slot <= 2; ++slot) cannons.getCannonSlot(slot)->setOpen(true);
    begin(0, 0);
    EnemyManager::getInstance()->clear();  // nothing else to steer to
    seconds(1);  // the look taken before was at the enemies
    struct Case {
        const char* what;
        bool armed;  // the intruder carries the strongest centre cannon
        int lost;    // of the base's three blocks
        bool flees;
    };
    const Case cases[] = {
        {"a harmless intruder is fought", false, 0, false},
        {"still fought by a base that lost one block", false, 1, false},
        {"fled by a base down to one block", false, 2, true},
        {"an intruder that outguns a whole base is fled", true, 0, true},
    };
    for (const Case& c : cases) {
        engine::sendCommand(scene->gameObject(), "cmd_FixDo");  // a whole new base
        GameObject* base = scene->getPlayerUnit();
        for (int k = 0; k < c.lost; ++k) scene->getPlayer()->mlst_SubBlocks[k]->setActive(false);
        Unit* intruder = makeBase(UNITSIDE_OTHERPLAYER, {{0, 0}}, 100000);
        intruder->gameObject()->setParent(UnitManager::getInstance()->mList_Units);  // where intruders are kept
        intruder->gameObject()->setPosition(base->position() + Vec2{6, 0});
        if (c.armed) {
            auto* cannon = intruder->mlst_SubBlocks[0]->addComponent<Cannon>();  // counted, never fired
            cannon->mpt_Info = cannons.getCannonInfo(0, 39);
        }
        seconds(0.5);
        auto* ai = base->getComponent<Unit_AI>();
        EXPECT_EQ(ai->mf_HoldTime > 1e-4f, c.flees) << c.what;
        if (c.flees) {
            seconds(4);
            EXPECT_GT(distance(base->position(), intruder->gameObject()->position()), BalanceBot::kFleeDistance - 2)
                << c.what << ": the base got away";
        }
        world.destroy(intruder->gameObject());
    }
}

// A battle-mode fight is the automatic play's: the bot does not steer it, and its minutes, with no enemies
// on the field, are not minutes of the report.
TEST_F(BalanceBotTest, LeavesABattleModeFightToAutomaticPlay) {
    GameData::getInstance().m_GameMode = GAMEMODE_PVP;
    begin(0, 0);
    seconds(61);
    EXPECT_TRUE(bot->mlst_Rows.empty());
    EXPECT_NEAR(scene->getPlayerUnit()->getComponent<Unit_AI>()->mf_HoldTime, 0, 1e-4);
}

// A player who has just reached the battle mode fights the battle's first boss before leaving for it.
TEST_F(BalanceBotTest, LeavesForTheBattleModeOnlyAfterTheFirstBoss) {
    EXPECT_EQ(leavesForTheBattleMode({1, 0, 0, {}}), std::pair(false, true));
}

// A run in days, even of one, leaves the battle only at a day's end, and meets the battle mode between days.
TEST_F(BalanceBotTest, ARunInDaysMeetsTheBattleModeBetweenDays) {
    for (const int days : {1, 3})
        EXPECT_EQ(leavesForTheBattleMode({days, 3600, 0, {}}), std::pair(false, false)) << days;
}

// Where the finger goes: away from a dangerous intruder first, then onto the boss, else towards the thickest
// group of enemies, and nowhere (automatic play) on an empty field.
TEST(BalanceBotSteering, SteersWhereAPlayerWould) {
    const std::vector<Vec2> field = {{9, 0}, {9, 1}, {10, 0}, {-3, 0}};  // a group of three, and one nearer
    struct Case {
        const char* what;
        Vec2 base;
        std::optional<Vec2> boss, threat;
        std::vector<Vec2> enemies;
        std::optional<Vec2> expected;
    };
    const Case cases[] = {
        {"the boss, whatever enemies are about", {0, 0}, Vec2{-5, 5}, std::nullopt, field, Vec2{-5, 5}},
        {"away from the intruder, before the boss", {0, 0}, Vec2{-5, 5}, Vec2{3, 0}, field,
         Vec2{-BalanceBot::kFleeDistance, 0}},
        {"away, along the wall rather than into it", {15, 0}, std::nullopt, Vec2{14, 0}, field,
         Vec2{15, BalanceBot::kFleeDistance}},
        {"the group of three over the lone enemy nearer", {0, 0}, std::nullopt, std::nullopt, field, Vec2{9, 0}},
        {"nowhere on an empty field", {0, 0}, std::nullopt, std::nullopt, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Vec2> point = BalanceBot::steerPoint(c.base, c.boss, c.threat, c.enemies);
        ASSERT_EQ(point.has_value(), c.expected.has_value()) << c.what;
        if (point) {
            EXPECT_NEAR(point->x, c.expected->x, 1e-4f) << c.what;
            EXPECT_NEAR(point->y, c.expected->y, 1e-4f) << c.what;
        }
    }
}

// While the boss is out the bot holds automatic play and flies the base at it, as a finger on its marker
// would, unless less than half of the base stands; once the boss is gone, with nothing else to seek,
// automatic play steers again.
TEST_F(BalanceBotTest, ChasesTheBossWhileOneIsOut) {
    CannonManager& cannons = CannonManager::getInstance();
    for (int slot = 1; slot <= 2; ++slot) cannons.getCannonSlot(slot)->setOpen(true);
    begin(0, 0);
    EnemyManager::getInstance()->clear();  // the boss alone on the field
    scene->setBossMode(BOSSMODE_WAIT);
    GameObject* boss = scene->mp_Boss.get();
    ASSERT_TRUE(boss);
    GameObject* base = scene->getPlayerUnit();
    auto* ai = base->getComponent<Unit_AI>();
    auto place = [&] {
        boss->setPosition(base->position() + Vec2{12, 5});
        if (auto* body = boss->getComponent<engine::Rigidbody>()) body->setVelocity({});
        return distance(base->position(), boss->position());
    };

    for (int k = 0; k < 2; ++k) scene->getPlayer()->mlst_SubBlocks[k]->setActive(false);
    place();
    seconds(1);
    EXPECT_NEAR(ai->mf_HoldTime, 0, 1e-4) << "a base down to one block of three leaves the boss alone";

    engine::sendCommand(scene->gameObject(), "cmd_FixDo");  // whole again: a new base
    base = scene->getPlayerUnit();
    ai = base->getComponent<Unit_AI>();
    const float start = place();
    seconds(3);
    EXPECT_GT(ai->mf_HoldTime, 0) << "the finger steers, not automatic play";
    EXPECT_LT(distance(base->position(), boss->position()), start - 4) << "the base closed in on the boss";

    scene->setBossMode(BOSSMODE_REGEN);  // its 30 s are over: it leaves
    seconds(1);
    EXPECT_NEAR(ai->mf_HoldTime, 0, 1e-4) << "automatic play steers again";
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
