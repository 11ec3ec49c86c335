/*
 * Exercises the UI manager on the in-game screen: the list of shown panels, the badges, the
 * head-up texts, the notices and the buff markers. Most tests write to shared data such as
 * GameData or CannonManager, call the matching refresh or command, and read the result from
 * labels, sprites and active flags. The refresh call matters, because the tests do not expect a
 * changed value to reach the screen without it. Notices and buff markers stay under their grid
 * when they end, inactive, and are taken again for the next one, so those tests look at active
 * children and at leftovers from the previous use.
 */
#include <gtest/gtest.h>

#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "battle/ItemInfo.h"
#include "battle/UnitItemAbility.h"
#include "ui/IngameUIFixture.h"
#include "progression/CannonInfo.h"
#include "progression/CannonManager.h"
#include "progression/CannonRemodelingInfo.h"
#include "progression/CannonSlot.h"
#include "ui/UI_Counter.h"

using namespace engine;

TEST_F(IngameUITest, ShownListKeepsOpeningOrderAndIgnoresUnknownPanels) {
    ASSERT_NE(ui->getUI("UI_Option"), nullptr);
    EXPECT_FALSE(ui->getUI("UI_Option")->activeSelf()) << "panels exist from the start, inactive";
    ui->showUI("UI_QuitEvaluation");
    ui->showUI("UI_Option");
    // The list goes from Evaluation, Option to Option, Evaluation. The panel is moved and not
    // added a second time, so the count stays at 2.
    ui->showUI("UI_QuitEvaluation");  // showing a shown panel moves it to the top
    EXPECT_EQ(ui->showUICount(), 2);
    EXPECT_EQ(ui->getLastUI(), ui->getUI("UI_QuitEvaluation"));

    ui->showUI("UI_Nickname");  // not in this scene: nothing happens
    ui->hideUI("UI_Nickname");
    EXPECT_EQ(ui->getUI("UI_Nickname"), nullptr);
    EXPECT_EQ(ui->showUICount(), 2);

    // Hiding the top panel makes the one opened before it the last again.
    ui->hideUI("UI_QuitEvaluation");
    EXPECT_FALSE(ui->getUI("UI_QuitEvaluation")->activeSelf());
    EXPECT_EQ(ui->getLastUI(), ui->getUI("UI_Option"));

    GameObject* hud = ui->getUI("UI_Ingame");
    ui->hideUI("UI_Ingame");  // active, but never shown through the list: left alone
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_EQ(ui->showUICount(), 1);
}

// The screens that carry the other badges come later; here every slot gets a plain badge.
TEST_F(IngameUITest, BadgesFollowTheirThresholds) {
    // Gives every counter slot a badge, so the lookups below never meet an empty slot.
    fillMissingCounters();
    struct Case {
        uint64_t cash;
        int freeDraws, level, star, bombs;
        // badges 9, 10, 11, 8, 3, 12 and 13, 0
        const char *one, *ten, *free, *artefact, *upgrade, *rating, *bomb;
    } cases[] = {
        {19, 0, 8, -1, 0, "", "", "", "", "", "", ""},
        {20, 0, 9, -1, 3, "!", "", "", "!", "!", "!", "3"},
        {190, 0, 9, 3, 0, "!", "!", "", "!", "!", "", ""},
        {0, 2, 30, -1, 0, "", "", "2", "!", "!", "!", ""},
        {UINT64_MAX, 0, 0, 5, 1, "!", "!", "", "!", "!", "", "1"},
    };
    // The rows sit on the edges of the thresholds. Cash of 19 lights nothing while 20 lights the
    // single draw, and 190 lights the ten draw too. Two free draws light the artefact and upgrade
    // badges even without cash. The rating badges need level 9 and a star of -1, so level 9 with 3
    // stars stays dark. The largest possible cash checks that no comparison overflows.
    for (const Case& c : cases) {
        GameData& data = GameData::getInstance();
        data.setCash(c.cash);
        data.setFreeArtefact(c.freeDraws);
        data.setLevel(c.level);
        data.setStar(c.star);
        data.setItem_Bomb(c.bombs);
        ui->cmd_RefreshCounter();
        auto shown = [&](int i) {
            UI_Counter* b = ui->mp_Counters[i];
            // A hidden badge may still hold its old text, so its active flag decides and it reads
            // as empty.
            return b->gameObject()->activeSelf() ? b->mlbl_Text->text() : std::string();
        };
        SCOPED_TRACE(c.cash);
        EXPECT_EQ(shown(UIManager::COUNTER_ARTEFACT_ONE), c.one);
        EXPECT_EQ(shown(UIManager::COUNTER_ARTEFACT_TEN), c.ten);
        EXPECT_EQ(shown(UIManager::COUNTER_ARTEFACT_FREE), c.free);
        EXPECT_EQ(shown(UIManager::COUNTER_CANNON_ARTEFACT), c.artefact);
        EXPECT_EQ(shown(UIManager::COUNTER_INGAME_UPGRADE), c.upgrade);
        EXPECT_EQ(shown(UIManager::COUNTER_EVALUATION_1), c.rating);
        EXPECT_EQ(shown(UIManager::COUNTER_EVALUATION_2), c.rating);
        EXPECT_EQ(shown(UIManager::COUNTER_BOMB), c.bomb);
    }
}

TEST_F(IngameUITest, ExclamationLeavesAShownBadgeAloneAndOffResetsTheWobble) {
    UI_Counter* badge = ui->mp_Counters[UIManager::COUNTER_BOMB];
    ASSERT_NE(badge, nullptr);
    badge->setNumber(4);
    // A number says more than the mark, so the call must change neither the text nor the wobble of
    // a badge that already shows one.
    badge->setExclamation();
    EXPECT_EQ(badge->mlbl_Text->text(), "4");
    EXPECT_FALSE(badge->mp_Rotation->enabled());

    badge->setOff();
    badge->setExclamation();
    EXPECT_EQ(badge->mlbl_Text->text(), "!");
    EXPECT_TRUE(badge->mp_Rotation->enabled());
    frames(5);
    EXPECT_NE(badge->gameObject()->localRotation(), 0);
    // Turning the badge off also sets the rotation back to 0; otherwise a number shown next would
    // appear at the angle where the wobble stopped.
    badge->setOff();
    EXPECT_FALSE(badge->gameObject()->activeSelf());
    EXPECT_EQ(badge->gameObject()->localRotation(), 0);
}

TEST_F(IngameUITest, HeadUpTextsAndBanners) {
    GameData& data = GameData::getInstance();
    data.setGold(1234567);
    data.setCash(3000);
    ui->refresh_Gold();
    ui->refresh_Cash();
    EXPECT_EQ(ui->mp_UIGold->text(), "1,234,567");
    EXPECT_EQ(ui->mp_UICash->text(), "3,000");

    // Levels count from 0 and the label from 1, so level 4 reads as 5.
    data.setLevel(4);
    ui->refresh_Exp();
    EXPECT_EQ(ui->mUI_ExpLabel->text(), "레벨 5");
    EXPECT_FLOAT_EQ(ui->mUI_ExpGauge->value(), data.getExpPercent());
    EXPECT_EQ(ui->mUI_ExpLabelPercent->text().back(), '%');
    EXPECT_FLOAT_EQ(ui->mUI_ExpLabel->gameObject()->localScale().x, 1);
    data.setLevel(5);  // a level up makes the label jump
    ui->refresh_Exp();
    EXPECT_GT(ui->mUI_ExpLabel->gameObject()->localScale().x, 1.5f);

    // The seconds are rounded up, so 11.2 reads as 12 and the 29.01 below as 30. The gauge takes
    // its fill from the last argument.
    ui->cmd_BossGauge_Generate_Set(3, 11.2f, 180, 0.25f);
    EXPECT_EQ(ui->mUI_BossLabel->text(), "LV.3 보스 등장 12초전");
    EXPECT_FLOAT_EQ(ui->mUI_BossGauge->fillAmount(), 0.25f);
    ui->cmd_BossGauge_Remain_Set(29.01f, 30);
    EXPECT_EQ(ui->mUI_BossLabel->text(), "제한시간 30초 남음");
    // The label is formatted again only when what it shows changes: the mode, the level or the second.
    ui->cmd_BossGauge_Generate_Set(3, 29.5f, 180, 0.5f);
    EXPECT_EQ(ui->mUI_BossLabel->text(), "LV.3 보스 등장 30초전");
    // Only the level differs from the call before, and in the next call only the second does: 29.5
    // reads as 30 and 28.5 as 29. If the comparison left out either one, the old text would stay.
    ui->cmd_BossGauge_Generate_Set(4, 29.5f, 180, 0.5f);
    EXPECT_EQ(ui->mUI_BossLabel->text(), "LV.4 보스 등장 30초전");
    ui->cmd_BossGauge_Generate_Set(4, 28.5f, 180, 0.5f);
    EXPECT_EQ(ui->mUI_BossLabel->text(), "LV.4 보스 등장 29초전");
    // Level and second stay the same here and only the mode changes, which must be enough to
    // replace the text.
    ui->cmd_BossGauge_Remain_Set(28.5f, 30);
    EXPECT_EQ(ui->mUI_BossLabel->text(), "제한시간 29초 남음");

    ui->cmd_BossMode_Message(true);
    EXPECT_TRUE(ui->mp_BossMessage->activeSelf());
    ui->cmd_BossMode_Message_Off();
    EXPECT_FALSE(ui->mp_BossMessage->activeSelf());

    ui->cmd_OtherPlayerJoin("홍길동");
    EXPECT_EQ(text(ui->mUI_OtherPlayerJoin, "Label"), "[FF9B87]홍길동[-]님이 전장에 참가 했습니다.");
    auto* banner = ui->mUI_OtherPlayerJoin->getComponent<UISprite>();
    EXPECT_FLOAT_EQ(banner->alpha(), 1);
    Time::setTimeScale(0);
    frames(100);  // fades on unscaled time
    EXPECT_FLOAT_EQ(banner->alpha(), 0);

    ui->cmd_Overhit2X_On();
    frames(30);
    EXPECT_FLOAT_EQ(ui->mp_Overheat2X_L->gameObject()->localPosition().x, -330);
    ui->cmd_Overhit2X_Off();
    // The component is switched off at once, while its object still travels back from x -330 to
    // -460 during the next frames.
    EXPECT_FALSE(ui->mp_Overheat2X_L->enabled());
    frames(30);
    EXPECT_FLOAT_EQ(ui->mp_Overheat2X_L->gameObject()->localPosition().x, -460);
}

TEST_F(IngameUITest, MessagesStackAndRemoveThemselvesWhilePaused) {
    Time::setTimeScale(0);
    ui->cmd_UIMessage_Add("골드 +100", "img_Gold");
    ui->cmd_UIMessage_Add("아이템", "");
    GameObject* grid = ui->mp_MessageGrid->gameObject();
    ASSERT_EQ(grid->childCount(), 2);
    EXPECT_EQ(text(grid->child(0), "Label"), "골드 +100");
    EXPECT_TRUE(grid->child(0)->find("img_Gold")->activeSelf());
    EXPECT_FALSE(grid->child(1)->find("img_Gold")->activeSelf());
    // Two notices up together must not lie on top of each other.
    EXPECT_NE(grid->child(0)->localPosition(), grid->child(1)->localPosition());
    frames(30);
    // The third notice starts 30 frames late, so at the check the first two have run 100 frames
    // and this one 70. The 2.8 s have to fall between those two, so a change to the fixture's
    // frame length or to the notice's duration means choosing new counts.
    ui->cmd_UIMessage_Add("셋째", "");
    frames(70);  // the first two have run their 2.8 s
    // Faded notices remain children of the grid, so only the active ones count, in the grid's
    // child order.
    auto shown = [&] {
        std::vector<GameObject*> out;
        for (GameObject* c : grid->children())
            if (c->activeSelf()) out.push_back(c);
        return out;
    };
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(text(shown()[0], "Label"), "셋째");
    // With the two above it gone, the remaining notice has moved up to the first place.
    EXPECT_EQ(shown()[0]->localPosition(), (Vec2{0, 0}));

    // A faded notice is taken again for the next one: below the others, opaque, its old picture gone.
    GameObject* first = grid->child(0);
    ui->cmd_UIMessage_Add("넷째", "img_Cash");
    ASSERT_EQ(shown().size(), 2u);
    // The same object is back, now after the third notice in child order. Had it kept its old
    // place, the newest notice would appear above an older one.
    EXPECT_EQ(shown()[1], first);
    EXPECT_EQ(text(first, "Label"), "넷째");
    EXPECT_FALSE(first->find("img_Gold")->activeSelf());
    EXPECT_TRUE(first->find("img_Cash")->activeSelf());
    EXPECT_FLOAT_EQ(first->getComponent<UISprite>()->alpha(), 1.0f);
    frames(100);
    EXPECT_TRUE(shown().empty());

    ui->mPrefab_MessageItem.clear();  // a scene without the template shows nothing
    ui->cmd_UIMessage_Add("없음", "");
    EXPECT_TRUE(shown().empty());
}

// The upgrade badges follow the gold exactly: an open slot's cannon at its price lights the main-cannon
// badge, a closed slot never does; a remodelling entry lights its badge only while it can still grow.
TEST_F(IngameUITest, UpgradeBadgesFollowTheGoldAgainstPrices) {
    fillMissingCounters();
    CannonManager& cannons = CannonManager::getInstance();
    ASSERT_GE(cannons.countCannonSlot(), 7);
    ASSERT_GE(cannons.countRemodeling(), 1);
    // The cannon tables belong to a singleton, so the flags are remembered before everything is
    // closed and put back at the end. With all slots and entries off, each badge can be traced to
    // the one entry a step turns on.
    std::vector<bool> open;
    for (int i = 0; i < cannons.countCannonSlot(); ++i) {
        open.push_back(cannons.getCannonSlot(i)->getOpen());
        cannons.getCannonSlot(i)->setOpen(false);
    }
    std::vector<bool> enabled;
    for (int i = 0; i < cannons.countRemodeling(); ++i) {
        enabled.push_back(cannons.getRemodelingInfo(i)->mbln_Enable);
        cannons.getRemodelingInfo(i)->mbln_Enable = false;
    }
    auto on = [&](UIManager::Counter c) { return ui->mp_Counters[c]->gameObject()->activeSelf(); };
    GameData& data = GameData::getInstance();

    CannonSlot* slot = cannons.getCannonSlot(3);
    // With the largest possible gold no price can be the reason for a dark badge, so the closed
    // slots must be.
    data.setGold(UINT64_MAX);
    ui->cmd_RefreshCounter_AddGold();
    EXPECT_FALSE(on(UIManager::COUNTER_CANNON_MAIN)) << "closed slots never light it";
    EXPECT_FALSE(on(UIManager::COUNTER_INGAME_UPGRADE));
    slot->setOpen(true);
    ASSERT_NE(slot->getCannonInfo(), nullptr);
    uint64_t price = slot->getCannonInfo()->getPrice();
    // One below the price keeps the badge dark and the exact price lights it, so the comparison
    // includes equality. The upgrade badge on the HUD follows the cannon badge.
    data.setGold(price - 1);
    ui->cmd_RefreshCounter_AddGold();
    EXPECT_FALSE(on(UIManager::COUNTER_CANNON_MAIN));
    data.setGold(price);
    ui->cmd_RefreshCounter_AddGold();
    EXPECT_TRUE(on(UIManager::COUNTER_CANNON_MAIN));
    EXPECT_TRUE(on(UIManager::COUNTER_INGAME_UPGRADE));
    // Closed again, so that the main cannon cannot light the upgrade badge during the remodelling
    // checks.
    slot->setOpen(false);

    CannonRemodelingInfo* r = cannons.getRemodelingInfo(0);
    r->mbln_Enable = true;
    data.setGold(r->getPrice());
    ui->cmd_RefreshCounter_AddGold();
    // The gold is enough here, so whether the entry can still grow decides. Asking the entry
    // itself keeps the check right whatever level it is at.
    EXPECT_EQ(on(UIManager::COUNTER_CANNON_REMODELING), r->canLevelUp());
    data.setGold(r->getPrice() - 1);
    ui->cmd_RefreshCounter_AddGold();
    EXPECT_FALSE(on(UIManager::COUNTER_CANNON_REMODELING));
    EXPECT_FALSE(on(UIManager::COUNTER_INGAME_UPGRADE));

    for (int i = 0; i < cannons.countCannonSlot(); ++i) cannons.getCannonSlot(i)->setOpen(static_cast<bool>(open[i]));
    for (int i = 0; i < cannons.countRemodeling(); ++i) cannons.getRemodelingInfo(i)->mbln_Enable = enabled[i];
}

// A running buff's marker on the HUD shows the time left in its gauge and leaves with the buff.
TEST_F(IngameUITest, BuffMarkerFollowsItsBuffAndLeavesWithIt) {
    // The buff holds a plain pointer to this row, so the row is declared first and outlives it;
    // the second buff and its row follow the same order.
    ItemInfo row;
    auto buff = std::make_shared<UnitItemAbility>();
    buff->mp_Info = &row;
    buff->mf_RemainTimeMax = 10;
    buff->mf_RemainTime = 10;
    ui->cmd_ItemEffect_Add(buff);
    GameObject* grid = ui->mp_ItemEffectsGrid->gameObject();
    ASSERT_EQ(grid->children().size(), 1u);
    GameObject* marker = grid->children()[0];
    auto* gauge = marker->find("Gauge")->getComponent<UISprite>();

    // The gauge is the remaining time over the maximum, 4 of 10, and is brought up to date by the
    // next frame.
    buff->mf_RemainTime = 4;
    frames(1);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.4f);

    buff->mf_RemainTime = 0;
    frames(2);
    EXPECT_FALSE(marker->activeSelf());

    // The next buff takes the parked marker again: its own picture alone and its own time.
    ItemInfo second;
    // This number selects the picture by name, so the marker must switch to img_Item_3 and turn
    // off the img_Item_0 left by the first buff.
    second.mn_Prefab = 3;
    auto next = std::make_shared<UnitItemAbility>();
    next->mp_Info = &second;
    next->mf_RemainTimeMax = 10;
    next->mf_RemainTime = 10;
    ui->cmd_ItemEffect_Add(next);
    ASSERT_TRUE(marker->activeSelf());
    // The gauge is full as soon as the buff is added, before any frame runs, so the 0 of the
    // previous buff never shows.
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.0f);
    EXPECT_FALSE(marker->find("img_Item_0")->activeSelf());
    EXPECT_TRUE(marker->find("img_Item_3")->activeSelf());
    next->mf_RemainTime = 5;
    frames(1);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.5f);
}

// Every template the UI manager names exists and has the children its users look up.
TEST_F(IngameUITest, TemplatesCarryTheChildrenTheirUsersFind) {
    struct Case {
        std::string name;
        std::vector<const char*> children;
    } cases[] = {
        {ui->mPrefab_MessageItem, {"Label", "img_Gold", "img_Cash", "img_Item_0", "img_Item_12"}},
        {ui->mPrefab_ItemEffect, {"Gauge", "img_Item_0", "img_Item_7", "img_Item_12"}},
        {ui->mPrefab_OtherPlayerPositionItem, {"Label", "Container"}},
        {ui->mPrefab_OtherPlayerNameItem, {"Label"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing template ends the test here, before it is instantiated, while the children
        // below are only expected, so one run lists every missing child of a template.
        ASSERT_TRUE(Templates::has(c.name));
        GameObject* o = instantiate(c.name, {}, 0, uiRoot);
        ASSERT_NE(o, nullptr);
        for (const char* child : c.children) EXPECT_NE(o->find(child), nullptr) << child;
    }
}
