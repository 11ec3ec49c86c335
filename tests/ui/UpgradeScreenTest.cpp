/*
 * Plays the upgrade screen inside a built battle: buying levels, opening slots, mounting, selling
 * and merging option cannons, and letting BalanceBot do the same on its own. A typical test sets
 * up the managers, calls open(), picks a page with a cmd_CategorySet command, then presses a
 * button or sends a command. The result is checked in the managers and GameData, in the widgets,
 * and in the newest save request with the expected fields. The last two tests stand apart from the
 * screen: one checks the bot's CSV and SVG reports, the other the battle HUD in worlds it builds
 * itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleScene.h"
#include "battle/Cannon.h"
#include "battle/SceneGame.h"
#include "engine/Commands.h"
#include "engine/Localization.h"
#include "engine/render/Font.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "progression/CannonInfo.h"
#include "progression/CannonManager.h"
#include "ui/BalanceBot.h"
#include "ui/CannonOptionItem_Compose.h"
#include "ui/CannonOptionItem_Select.h"
#include "ui/PopupManager.h"
#include "net/ServerSave.h"
#include "ui/UIManager.h"
#include "ui/UI_AutoSell.h"
#include "ui/UI_Counter.h"
#include "ui/UI_Ranking.h"
#include "ui/UI_Upgrade.h"
#include "ui/UpgradeFixture.h"

using engine::GameObject;

namespace {

// The upgrade screen opened from the HUD.
class UpgradeScreenTest : public UpgradeFixture {
protected:
    // The message sits in one of two panels, depending on the type. The text alone doesn't prove
    // that the popup is open, so tests that care check isShow as well.
    std::string popupText() const {
        return text(popup->m_PopupType == POPUPTYPE_OK ? popup->mp_PopupOK : popup->mp_PopupYESNO, "lblContents");
    }
    // Rows are taken by their place in the grid, which matches the cannon index passed to
    // cmd_MainCannon_Buy.
    GameObject* mainRow(int i) { return upgrade->mp_MainCannon->find("Scroll View/Grid")->child(i); }
    GameObject* cell(int k) { return upgrade->mp_OptionCannon->find("Scroll View/Grid")->child(k); }
    // The key is the slot index, not a position on screen: 0 is a main cannon, while the tests use
    // 7 to 10 for option slots.
    GameObject* diagram(int index) { return upgrade->mdic_SlotObjects.at(index); }
    // A missing object counts as hidden, so an expected false also passes when the path doesn't
    // exist.
    bool badge(GameObject* o, std::string_view path) {
        GameObject* b = o->find(path);
        return b && b->activeSelf();
    }
    // The strongest hit among the cannons of the player's base in the battle.
    int baseAttack() {
        // Walks the whole tree under the player's unit with an explicit stack and keeps the
        // highest attack value; 0 means that no cannon with data was found.
        int best = 0;
        std::vector<GameObject*> todo{SceneGame::getInstance()->getPlayerUnit()};
        while (!todo.empty()) {
            GameObject* o = todo.back();
            todo.pop_back();
            // After a rebuild the old base can still hang in the tree until the frame ends.
            // Skipping it, and with it its children, keeps the old cannons out of the result.
            if (o->isDestroying()) continue;
            if (auto* cannon = o->getComponent<Cannon>(); cannon && cannon->mpt_Info)
                best = std::max(best, cannon->mpt_Info->mn_AttackValue);
            for (GameObject* c : o->children()) todo.push_back(c);
        }
        return best;
    }
    // Searches from the newest request back and needs the field list to match exactly, order
    // included. The pointer leads into pushes, so it is good only until the next request or clear.
    const SaveRequest* lastPush(const std::string& fields) const {
        for (auto it = pushes.rbegin(); it != pushes.rend(); ++it)
            if (it->fields == fields) return &*it;
        return nullptr;
    }

};

}  // namespace

TEST_F(UpgradeScreenTest, TheHudButtonPushesTheBattleAndClosingPushesTheBaseEvenWithoutPurchases) {
    data.setGold(1234);
    open();
    ASSERT_TRUE(ui->getUI("UI_Upgrade")->activeSelf());
    const SaveRequest* opened = lastPush(
        "SAVECNT|GOLD|CASH|OPTION_DATA|ITEM_BOMB|ITEM_ELECTRO|ITEM_OVERHIT|OPTION_SEQ|USER_LEVEL|USER_KILL|USER_EXP|"
        "LEVELUP_REWARD|BOSSLEVEL");
    ASSERT_NE(opened, nullptr);
    // The log describes the moment of the press, so it carries the 1234 gold set before opening.
    EXPECT_EQ(opened->log, "업그레이드버튼:골드(1234) 보석(0) 아이템(5,5,5) 레벨(0) 보스레벨(0) 오토(0) 배속(100)");
    EXPECT_EQ(upgrade->mn_Page, 3) << "the first opening shows the artefacts";
    EXPECT_TRUE(upgrade->mp_BtnCategories[3]->find("check")->activeSelf());
    upgrade->cmd_CategorySet_0();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the battle holds while the screen is open";

    upgrade->cmd_CategorySet_2();
    EXPECT_FALSE(upgrade->mp_BtnCategories[0]->find("check")->activeSelf());
    EXPECT_TRUE(upgrade->mp_BtnCategories[2]->find("check")->activeSelf());
    // Taken just before closing, so the increase can only come from the close.
    const int saves = data.getSaveCnt();
    upgrade->cmd_Close();
    EXPECT_FALSE(ui->getUI("UI_Upgrade")->activeSelf());
    EXPECT_GT(data.getSaveCnt(), saves) << "saved locally";
    // Closing uses a field list of its own, which keeps this request apart from the one sent on
    // opening.
    ASSERT_NE(lastPush("SAVECNT|SETINFO|SETLEVEL"), nullptr);
    open();
    EXPECT_EQ(upgrade->mn_Page, 2) << "later openings keep the page last chosen";
    EXPECT_TRUE(upgrade->mp_Remodeling->activeSelf());
    EXPECT_FALSE(upgrade->mp_MainCannon->activeSelf());
}

TEST_F(UpgradeScreenTest, MainCannonPurchasesChangeTheRunningBattleAndRefuseWhatTheGoldDoesNotCover) {
    open();
    upgrade->cmd_CategorySet_0();
    // Measured before the purchase; the rise is checked without a frame in between, so the rebuild
    // has to happen inside the buy command.
    const int before = baseAttack();
    // This is the price for leaving the current level. Having exactly that much must be enough and
    // leave 0.
    const uint64_t price = cannons.getCannonCurrentInfo(0)->getPrice();
    data.setGold(price);  // exactly the price
    upgrade->cmd_MainCannon_Buy(0);
    EXPECT_EQ(data.getGold(), 0u);
    EXPECT_EQ(cannons.getCannonSlot(0)->getLevel(), 1);
    EXPECT_GT(baseAttack(), before) << "the base in the battle was rebuilt with the new level";
    // Levels are stored from 0 but shown from 1, so stored level 1 reads "Lv.2". The log below
    // keeps the stored number.
    EXPECT_EQ(text(mainRow(0), "lblName"), "주포 Lv.2");
    const SaveRequest* push = lastPush("SAVECNT|GOLD|CANNON_DATA");
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->log, "주포업그레이드:골드(0) 보석(0) 주포인덱스(0) 레벨(1)");

    // A second press with the gold gone: refused, nothing spent, the package offer below.
    pushes.clear();
    // The list was cleared first, so an empty list afterwards proves that a refusal saves nothing.
    upgrade->cmd_MainCannon_Buy(0);
    EXPECT_TRUE(popup->isShow());
    EXPECT_EQ(popupText(), "업그레이드에 필요한 골드가 부족합니다.");
    EXPECT_EQ(cannons.getCannonSlot(0)->getLevel(), 1);
    EXPECT_TRUE(pushes.empty());
    popup->cmd_OK();

    // A closed slot: "구입" with its opening price; bought, it reads level 1 and logs level 0.
    EXPECT_EQ(text(mainRow(1), "Button/lblHeader"), "구입");
    EXPECT_TRUE(mainRow(1)->find("lock")->activeSelf());
    // One gold short must be refused; the addGold(1) further down then reaches the exact price and
    // the same command succeeds.
    data.setGold(cannons.getCannonSlot(1)->getPrice() - 1);
    upgrade->cmd_MainCannon_Buy(1);
    EXPECT_EQ(popupText(), "구입에 필요한 골드가 부족합니다.");
    popup->cmd_OK();
    data.addGold(1);
    upgrade->cmd_MainCannon_Buy(1);
    EXPECT_TRUE(cannons.getCannonSlot(1)->getOpen());
    EXPECT_FALSE(mainRow(1)->find("lock")->activeSelf());
    EXPECT_EQ(text(mainRow(1), "lblName"), "속사포대 Lv.1");
    EXPECT_EQ(text(mainRow(1), "Button/lblHeader"), "업그레이드");
    // The search returns the newest request with these fields, so this is the opening of slot 1
    // and not the earlier upgrade of slot 0.
    EXPECT_EQ(lastPush("SAVECNT|GOLD|CANNON_DATA")->log, "주포업그레이드:골드(0) 보석(0) 주포인덱스(1) 레벨(0)");

    // The last level: "MAX" and the maximum popup.
    cannons.getCannonSlot(0)->setLevel(cannons.getCannonGroup(0)->count() - 1);
    // The level was changed directly in the manager, so the screen has to be told to redraw. The
    // last stored level is count - 1 because counting starts at 0.
    upgrade->cmd_Refresh();
    EXPECT_EQ(text(mainRow(0), "Button/lblPrice"), "MAX");
    // With no further level to buy, the mark on the button must be off.
    EXPECT_FALSE(badge(mainRow(0), "Button/Counter"));
    upgrade->cmd_MainCannon_Buy(0);
    EXPECT_EQ(popupText(), "최대 업그레이드까지 도달했습니다.");
}

TEST_F(UpgradeScreenTest, RemodellingRowsBuyLevelsAndALineThatCannotRiseAnswersWithTheMaximum) {
    CannonRemodelingInfo* line = cannons.getRemodelingInfo(0);
    // The gold is set before the screen opens, because the mark on the button is expected to show
    // that this line can be afforded.
    data.setGold(line->getPrice());
    open();
    upgrade->cmd_CategorySet_2();
    GameObject* row = upgrade->mp_Remodeling->find("Scroll View/Grid")->child(0);
    EXPECT_EQ(text(row, "Button/lblHeader"), "구입");
    EXPECT_TRUE(badge(row, "Button/Counter"));
    upgrade->cmd_Remodeling_Buy(0);
    EXPECT_EQ(line->getLevel(), 1);
    EXPECT_EQ(data.getGold(), 0u);
    // Remodelling shows the stored level as it is: level 1 reads "Lv.1", where a main cannon at
    // the same stored level reads "Lv.2".
    EXPECT_EQ(text(row, "lblName"), "골드 획득 Lv.1");
    EXPECT_EQ(text(row, "Button/lblHeader"), "업그레이드");
    EXPECT_EQ(lastPush("SAVECNT|GOLD|REMODELING_DATA")->log, "개조업그레이드:골드(0) 보석(0) 개조인댁스(0) 레벨(1)");

    CannonRemodelingInfo* stuck = cannons.getRemodelingInfo(1);
    stuck->mn_LevelMax = 1;  // can't rise even from level 0
    // This is 2^63 - 1, the largest signed 64-bit number, so a lack of gold can't be the reason
    // for the refusal.
    data.setGold(~0ull >> 1);
    upgrade->cmd_Remodeling_Buy(1);
    EXPECT_EQ(popupText(), "최대 업그레이드까지 도달했습니다.");
    EXPECT_EQ(stuck->getLevel(), 0);
}

TEST_F(UpgradeScreenTest, TheDiagramShowsOpenSlotsAndTheNextToOpenAndTheNewMarksAreSeenOnce) {
    // With slot 8 open, 9 becomes the next one to open. The diagram must then show 8 without a
    // lock, 9 with one, and hide 10.
    cannons.getCannonSlotIndex(8)->setOpen(true);
    cannons.makeCannonOption(0);
    cannons.makeCannonOption(0);
    // The cannons were made directly in the manager, so the counters have to be refreshed before
    // they can show them.
    ui->cmd_RefreshCounter();
    EXPECT_TRUE(ui->mp_Counters[UIManager::COUNTER_CANNON_OPTION]->gameObject()->activeSelf());
    EXPECT_TRUE(ui->mp_Counters[UIManager::COUNTER_INGAME_UPGRADE]->gameObject()->activeSelf());
    open();
    upgrade->cmd_CategorySet_1();
    EXPECT_TRUE(diagram(7)->activeSelf());
    EXPECT_TRUE(diagram(8)->activeSelf());
    EXPECT_FALSE(diagram(8)->find("lock")->activeSelf());
    EXPECT_TRUE(diagram(9)->activeSelf());
    EXPECT_TRUE(diagram(9)->find("lock")->activeSelf());
    EXPECT_FALSE(diagram(10)->activeSelf());
    EXPECT_TRUE(diagram(0)->activeSelf());
    EXPECT_FALSE(diagram(0)->getComponent<engine::UIButton>()->isEnabled()) << "main cannons are not chosen here";

    // The two new cannons fill cells 0 and 1 and carry the new mark; cell 2 is the first empty
    // one.
    EXPECT_TRUE(badge(cell(0), "Counter"));
    EXPECT_TRUE(badge(cell(1), "Counter"));
    EXPECT_FALSE(cell(2)->find("Info")->activeSelf());
    EXPECT_TRUE(cell(2)->find("empty")->activeSelf());
    // The grid holds a cell for each place the player may fill, used or not.
    EXPECT_EQ(upgrade->mp_OptionCannon->find("Scroll View/Grid")->childCount(), data.getOptionCannonMax());
    // Leaving the page and coming back is what counts as having seen the new cannons; the counter
    // outside the screen must go out with the marks.
    upgrade->cmd_CategorySet_0();
    upgrade->cmd_CategorySet_1();
    EXPECT_FALSE(badge(cell(0), "Counter"));
    EXPECT_FALSE(badge(cell(1), "Counter"));
    EXPECT_FALSE(ui->mp_Counters[UIManager::COUNTER_CANNON_OPTION]->gameObject()->activeSelf());
}

TEST_F(UpgradeScreenTest, OpeningASlotAsksFirstAndASecondConfirmationBuysNothing) {
    open();
    upgrade->cmd_CategorySet_1();
    const CannonSlot* slot = cannons.getCannonSlotIndex(8);
    // Exactly the price, so the confirmed purchase must end at 0 gold.
    data.setGold(slot->getPrice());
    diagram(8)->getComponent<engine::UIButton>()->click();
    ASSERT_TRUE(popup->isShow());
    EXPECT_EQ(popup->m_PopupType, POPUPTYPE_YESNO);
    EXPECT_EQ(popupText(), "슬롯을 여는데 5,400골드가 필요합니다.\n오픈 하겠습니까?");
    EXPECT_FALSE(slot->getOpen()) << "nothing before the answer";
    popup->cmd_YES();
    EXPECT_TRUE(slot->getOpen());
    EXPECT_EQ(data.getGold(), 0u);
    EXPECT_EQ(lastPush("SAVECNT|GOLD|CANNON_DATA")->log, "옵션슬롯확장:골드(0) 보석(0) 슬롯인덱스(8/2-1)");
    EXPECT_TRUE(diagram(9)->find("lock")->activeSelf()) << "the next slot to open shows";
    pushes.clear();
    // Calls the confirmation directly, since the popup is already answered. The slot is open by
    // now, and the command must neither charge nor save again.
    upgrade->cmd_OptionSlot_Select_Confirm();  // the same question answered twice
    EXPECT_TRUE(pushes.empty());
    EXPECT_EQ(data.getGold(), 0u);

    // Picks slot 9 without a click in the diagram, which leads straight to the confirmation. With
    // 0 gold that step has to make its own check of the price.
    upgrade->mn_WorkSlotIndex = 9;
    upgrade->cmd_OptionSlot_Select_Confirm();
    EXPECT_EQ(popupText(), "슬롯을 여는데 필요한 골드가 부족합니다.");
    EXPECT_FALSE(cannons.getCannonSlotIndex(9)->getOpen());
}

TEST_F(UpgradeScreenTest, EquippingPicksAFreeSlotInTheDiagramAndRebuildsTheBase) {
    CannonOptionItem* first = cannons.makeCannonOption(0);
    CannonOptionItem* second = cannons.makeCannonOption(0);
    cannons.getCannonSlotIndex(8)->setOpen(true);
    open();
    upgrade->cmd_CategorySet_1();
    // The count before mounting; the mounted cannon must add exactly one block to the base.
    const int blocks = int(SceneGame::getInstance()->getPlayer()->mlst_SubBlocks.size());
    auto* select = upgrade->mp_OptionCannon_Select->getComponent<CannonOptionItem_Select>();

    upgrade->cmd_OptionItemSelect(0);
    ASSERT_TRUE(upgrade->mp_OptionCannon_Select->activeSelf());
    EXPECT_EQ(select->getSelect(), first);
    // Equipping doesn't mount anything yet. It switches the diagram to slot picking, where arrows
    // mark 7 and 8 as free, and the following click on a slot does the mounting and returns to the
    // normal mode.
    select->cmd_Equip();
    EXPECT_EQ(upgrade->mp_OptionSlotMode, OPTIONSLOTMODE_SELECT);
    EXPECT_TRUE(upgrade->mp_OptionCannon_Equip->activeSelf());
    EXPECT_TRUE(diagram(7)->find("arrow")->activeSelf());
    EXPECT_TRUE(diagram(8)->find("arrow")->activeSelf());
    diagram(7)->getComponent<engine::UIButton>()->click();
    EXPECT_TRUE(first->isEquiped());
    EXPECT_EQ(upgrade->mp_OptionSlotMode, OPTIONSLOTMODE_NORMAL);
    EXPECT_FALSE(upgrade->mp_OptionCannon_Equip->activeSelf());
    EXPECT_FALSE(diagram(8)->find("arrow")->activeSelf());
    EXPECT_TRUE(cell(0)->find("equip")->activeSelf());
    EXPECT_TRUE(diagram(7)->find("Picture") != nullptr);
    EXPECT_EQ(int(SceneGame::getInstance()->getPlayer()->mlst_SubBlocks.size()), blocks + 1)
        << "the mounted cannon's block joins the base at once";

    // A taken slot in slot-picking mode refuses and keeps its cannon.
    upgrade->cmd_OptionItemSelect(1);
    // The second cannon is offered to slot 7, which the first one holds. The slot must keep its
    // cannon and the second must stay unmounted.
    select->cmd_Equip();
    diagram(7)->getComponent<engine::UIButton>()->click();
    EXPECT_EQ(cannons.getCannonSlotIndex(7)->getAddCannonIndex(), first->getUnitIndex());
    EXPECT_FALSE(second->isEquiped());
    // New messages are added at the end of the grid, so the last child is the one just shown.
    EXPECT_EQ(text(ui->mp_MessageGrid->gameObject()->child(ui->mp_MessageGrid->gameObject()->childCount() - 1), "Label"),
              "다른 옵션포가 장착되어 있습니다.");
    // Leaves slot picking after the refusal. Without this the next click on slot 7 would be
    // another attempt to mount instead of opening its cannon.
    upgrade->cmd_OptionItemEquip_Close();

    // A mounted slot in the normal mode opens its cannon; unmounting frees the slot.
    diagram(7)->getComponent<engine::UIButton>()->click();
    EXPECT_EQ(select->getSelect(), first);
    select->cmd_UnEquip();
    EXPECT_FALSE(first->isEquiped());
    EXPECT_FALSE(cell(0)->find("equip")->activeSelf());
}

TEST_F(UpgradeScreenTest, SellingOneCannonPaysItsPriceAndPushesItsEntry) {
    CannonOptionItem* item = cannons.makeCannonOption(0);
    // Mounted before the sale, so the test also shows that selling frees the slot, whose cannon
    // index goes back to -1.
    cannons.equipCannonOption(7, item);
    // Price and save string are read now, because the manager no longer holds the cannon once it
    // is sold.
    const uint64_t price = item->getPrice();
    const std::string entry = item->getSaveString();
    open();
    upgrade->cmd_CategorySet_1();
    upgrade->cmd_OptionItemSelect(0);
    auto* select = upgrade->mp_OptionCannon_Select->getComponent<CannonOptionItem_Select>();
    select->cmd_Sell();
    EXPECT_EQ(cannons.countCannonOptions(), 0);
    EXPECT_EQ(data.getGold(), price);
    EXPECT_EQ(cannons.getCannonSlotIndex(7)->getAddCannonIndex(), -1);
    EXPECT_FALSE(upgrade->mp_OptionCannon_Select->activeSelf());
    // The panel lets go of the sold cannon; this is what makes the second press below find
    // nothing.
    EXPECT_EQ(select->getSelect(), nullptr);
    EXPECT_EQ(lastPush("SAVECNT|OPTION_DATA|GOLD")->log,
              "옵션포판매:골드(" + std::to_string(price) + ") 보석(0) 옵션포(" + entry + ")");
    select->cmd_Sell();  // a second press finds nothing to sell
    EXPECT_EQ(data.getGold(), price);
}

TEST_F(UpgradeScreenTest, DroppingAnIconOnAnotherOfItsLevelMergesIntoTheOneItLandsOn) {
    CannonOptionItem* target = cannons.makeCannonOption(0);
    cannons.makeCannonOption(0);
    CannonOptionItem* higher = cannons.makeCannonOption(0);
    higher->setLevel(1);
    // With a best of 0, the first merge to stored level 1 counts as a new record.
    data.setComposeMax(0);
    open();
    upgrade->cmd_CategorySet_1();
    upgrade->cmd_OptionItemSelect(0);
    upgrade->mp_OptionCannon_Select->getComponent<CannonOptionItem_Select>()->cmd_Compose();
    auto* compose = upgrade->mp_OptionCannon_Compose->getComponent<CannonOptionItem_Compose>();
    ASSERT_TRUE(upgrade->mp_OptionCannon_Compose->activeSelf());
    // One icon for each cannon, the chosen one included. It comes first, is marked as the target
    // and is drawn at twice the size.
    ASSERT_EQ(compose->mlst_Objects.size(), 3u);
    // Looks an icon up by its present place in the list, so after a drag the same number can mean
    // another icon.
    auto icon = [&](size_t i) { return compose->mlst_Objects[i].get()->getComponent<UI_ComposeItem>(); };
    ASSERT_TRUE(icon(0)->mbln_TargetItem);
    EXPECT_EQ(icon(0)->getCannon(), target);
    EXPECT_FLOAT_EQ(compose->mlst_Objects[0].get()->localScale().x, 2);
    // Plays a whole gesture: press at the icon's own place, move to the other icon, release there.
    // The place of release decides which icon it lands on.
    auto drop = [&](UI_ComposeItem* dragged, UI_ComposeItem* on) {
        dragged->onUIDragStart(dragged->gameObject()->position());
        dragged->onUIDrag({}, on->gameObject()->position());
        dragged->onUIDragEnd(on->gameObject()->position());
    };
    // Icons are held before any drag: a drag brings its icon to the top of the drawing order.
    UI_ComposeItem* targetIcon = icon(0);
    // The two other icons may stand in either order, so they are told apart by the cannon they
    // hold and not by position.
    UI_ComposeItem* sameLevel = icon(1)->getCannon() == higher ? icon(2) : icon(1);
    UI_ComposeItem* levelTwo = icon(1)->getCannon() == higher ? icon(1) : icon(2);

    drop(targetIcon, sameLevel);
    EXPECT_EQ(cannons.countCannonOptions(), 3) << "the cannon the screen was opened for is never merged away";
    EXPECT_EQ(compose->mlst_Objects.back().get(), targetIcon->gameObject()) << "the dragged icon is drawn on top";
    drop(levelTwo, targetIcon);
    EXPECT_EQ(cannons.countCannonOptions(), 3) << "levels 2 and 1 do not merge";
    pushes.clear();
    // Both are at stored level 0. The dragged cannon disappears, the one it lands on rises to 1,
    // and three cannons become two.
    drop(sameLevel, targetIcon);
    EXPECT_EQ(cannons.countCannonOptions(), 2);
    EXPECT_EQ(target->getLevel(), 1);
    EXPECT_EQ(compose->mlst_Objects.size(), 2u);
    EXPECT_EQ(text(targetIcon->gameObject(), "lblLevel"), "Lv.2");
    // The list was cleared just before the merge, so exactly one request must come from it.
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].fields, "SAVECNT|OPTION_DATA|USER_COMPOSE") << "a new best merge";
    EXPECT_EQ(pushes[0].log.rfind("옵션포합성:", 0), 0u);
    EXPECT_EQ(data.getComposeMax(), 1);
    // Two of level 2 now; below the best so far the merge pushes no best.
    data.setComposeMax(5);
    frames(1);
    // Stored levels 1 and 1 make 2, which is below the best of 5. The best therefore stays, and
    // USER_COMPOSE is left out of the request.
    drop(levelTwo, targetIcon);
    EXPECT_EQ(cannons.countCannonOptions(), 1);
    EXPECT_EQ(target->getLevel(), 2);
    EXPECT_EQ(pushes.back().fields, "SAVECNT|OPTION_DATA");
    EXPECT_EQ(data.getComposeMax(), 5);
    compose->cmd_Close();
    EXPECT_FALSE(upgrade->mp_OptionCannon_Compose->activeSelf());
}

TEST_F(UpgradeScreenTest, BulkSaleSellsUnmountedCannonsWithinTheLimitsAndTellsTheSum) {
    // Four cannons of low grade to start with; number 3 is then raised a grade and number 0 is
    // mounted. That leaves 1 and 2 as the only ones the sale may take.
    for (int i = 0; i < 4; ++i) cannons.makeCannonOption(0)->setGrade(CANNONOPTION_GRADE_LOW);
    cannons.getCannonOptions(3)->setGrade(CANNONOPTION_GRADE_NORMAL);
    cannons.equipCannonOption(7, cannons.getCannonOptions(0));
    // Added up before the sale, while both cannons are still in the list.
    const uint64_t expected = cannons.getCannonOptions(1)->getPrice() + cannons.getCannonOptions(2)->getPrice();
    open();
    upgrade->cmd_CategorySet_1();
    upgrade->cmd_AutoSell_Open();
    GameObject* screen = ui->getUI("UI_AutoSell");
    ASSERT_TRUE(screen->activeSelf());
    frames(1);
    auto* sell = screen->getComponent<UI_AutoSell>();
    UI_AutoSellCondition* grade = sell->Conditions[1];
    EXPECT_EQ(grade->mn_CountMax, CANNONOPTION_GRADE_MAX);
    grade->cmd_ValueMinus();
    EXPECT_EQ(grade->getValue(), 0) << "not below 0";
    // Ten presses are more than the range holds, so the value must stop at the upper end. The ten
    // presses the other way bring it back to 0 for the sale.
    for (int i = 0; i < 10; ++i) grade->cmd_ValuePlus();
    EXPECT_EQ(grade->getValue(), CANNONOPTION_GRADE_MAX - 1) << "not beyond the last picture";
    // Only the picture belonging to the current value shows, so the one for 0 has to be off at the
    // upper end.
    EXPECT_TRUE(grade->gameObject()->find("Container/6")->activeSelf());
    EXPECT_FALSE(grade->gameObject()->find("Container/0")->activeSelf());
    for (int i = 0; i < 10; ++i) grade->cmd_ValueMinus();

    sell->cmd_AutoSell();  // all limits at 0: the two unmounted LOW cannons of level 0
    EXPECT_EQ(data.getGold(), expected);
    // Two of four remain: the mounted one and the one of a higher grade.
    EXPECT_EQ(cannons.countCannonOptions(), 2);
    EXPECT_TRUE(cannons.getCannonOptions(0)->isEquiped()) << "mounted cannons are never sold in bulk";
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(popupText(), "옵션포 일괄 판매로 " + std::to_string(expected) + "골드를 획득 했습니다.");
    EXPECT_EQ(lastPush("SAVECNT|OPTION_DATA|GOLD")->log, "옵션포일괄판매:골드(" + std::to_string(expected) + ") 보석(0)");
    EXPECT_FALSE(cell(1)->find("empty")->activeSelf());
    EXPECT_TRUE(cell(2)->find("empty")->activeSelf()) << "the list was refreshed";
    popup->cmd_OK();

    upgrade->cmd_AutoSell_Open();
    // The mounted cannon and the one of higher grade don't meet the limits, so nothing is sold and
    // the popup says so.
    sell->cmd_AutoSell();
    EXPECT_EQ(popupText(), "조건에 부합되는 옵션포가 없습니다.");
}

// The selection panel describes a cannon that exists: a bulk sale that takes the one it shows closes it; one
// that leaves it keeps it open on that cannon.
TEST_F(UpgradeScreenTest, TheSelectionPanelClosesWhenItsCannonIsSoldInBulk) {
    struct Case {
        const char* name;
        bool mounted;
    } cases[] = {{"the shown cannon is sold", false}, {"the shown cannon is mounted and stays", true}};
    // Both cases run in one fixture, so the second starts with what the first left behind. The
    // first sale takes both of its cannons, which leaves the list empty for the next round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CannonOptionItem* shown = cannons.makeCannonOption(0);
        shown->setGrade(CANNONOPTION_GRADE_LOW);
        // A second unmounted cannon gives the sale something to take even when the shown one is
        // mounted and stays.
        cannons.makeCannonOption(0)->setGrade(CANNONOPTION_GRADE_LOW);
        if (c.mounted) cannons.equipCannonOption(7, shown);
        const std::string title = shown->getName();
        open();
        upgrade->cmd_CategorySet_1();
        // Chosen by the object itself, so the test doesn't depend on the cannon's place in the
        // list.
        upgrade->cmd_OptionItemSelectByObject(shown);
        auto* select = upgrade->mp_OptionCannon_Select->getComponent<CannonOptionItem_Select>();
        ASSERT_TRUE(upgrade->mp_OptionCannon_Select->activeSelf());
        upgrade->cmd_AutoSell_Open();
        ui->getUI("UI_AutoSell")->getComponent<UI_AutoSell>()->cmd_AutoSell();
        popup->cmd_OK();
        // The panel stays open exactly when its cannon survives the sale; the selected cannon must
        // agree with that.
        EXPECT_EQ(upgrade->mp_OptionCannon_Select->activeSelf(), c.mounted);
        EXPECT_EQ(select->getSelect() != nullptr, c.mounted);
        if (c.mounted) {
            EXPECT_EQ(select->mp_lblTitle->text(), title);
        }
        // Closes the screen so that the next case opens it afresh.
        upgrade->cmd_Close();
    }
}

// Every page reaches the ranking of its measure: the main cannons and the remodelling the level, the option
// cannons the merges, the artefacts theirs.
TEST_F(UpgradeScreenTest, EveryPageOpensTheRankingOfItsMeasure) {
    // The position in the table is the page number; pages 0 and 2 share one ranking.
    const RANKTYPE typeOfPage[] = {RANKTYPE_LEVEL, RANKTYPE_COMPOSE, RANKTYPE_LEVEL, RANKTYPE_ARTEFACT};
    open();
    GameObject* ranking = ui->getUI("UI_Ranking");
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        // The command name is built from the page number, for example "cmd_CategorySet_2" for page
        // 2.
        engine::sendCommand(upgrade->gameObject(), "cmd_CategorySet_" + std::to_string(page));
        ASSERT_EQ(upgrade->mn_Page, page);
        // Set to a type that isn't in the table, so a correct value afterwards can only come from
        // the click.
        ranking->getComponent<UI_Ranking>()->m_RankType = RANKTYPE_KILL;
        GameObject* button = upgrade->gameObject()->find("btnRanking");
        ASSERT_NE(button, nullptr);
        // The parents count here too: the button must really be visible on this page, not merely
        // switched on itself.
        ASSERT_TRUE(button->activeInHierarchy());
        button->getComponent<engine::UIButton>()->click();
        EXPECT_TRUE(ranking->activeSelf());
        EXPECT_EQ(ranking->getComponent<UI_Ranking>()->m_RankType, typeOfPage[page]);
        ui->hideUI("UI_Ranking");
        // A popup may have come up with the ranking; it is dismissed so that it isn't still open
        // on the next page.
        if (popup->isShow()) popup->cmd_OK();
    }
}

TEST_F(UpgradeScreenTest, TheBalanceBotMergesMountsAndBuysThroughTheScreen) {
    BalanceBot::attach(world, "");
    // Lets one frame pass after attaching before the bot is looked up by its object name.
    frames(1);
    auto* bot = world.find("BalanceBot")->getComponent<BalanceBot>();
    EXPECT_EQ(bot->shop(), 0) << "nothing to do, the screen stays shut";
    // Opening the screen from the HUD would leave a save request, so an empty list supports that
    // it stayed shut.
    EXPECT_TRUE(pushes.empty());

    cannons.makeCannonOption(0);
    cannons.makeCannonOption(0);
    data.setGold(5000);
    // The attack is taken before shopping, so it must have risen by the purchases, the merge and
    // the mounting together.
    const int64_t attack = BalanceBot::baseAttack();
    const int bought = bot->shop();
    EXPECT_GT(bought, 0);
    EXPECT_LT(data.getGold(), 5000u);
    EXPECT_GT(BalanceBot::baseAttack(), attack);
    ASSERT_EQ(cannons.countCannonOptions(), 1) << "the two of one level were merged";
    // Two cannons of stored level 0 became one of level 1, and that one was mounted.
    EXPECT_EQ(cannons.getCannonOptions(0)->getLevel(), 1);
    EXPECT_TRUE(cannons.getCannonOptions(0)->isEquiped());
    EXPECT_FALSE(ui->getUI("UI_Upgrade")->activeSelf());
    // This request belongs to closing the upgrade screen, so the bot shopped through the screen
    // and left it properly.
    EXPECT_NE(lastPush("SAVECNT|SETINFO|SETLEVEL"), nullptr);
}

TEST(BalanceReport, CsvHasARowPerMinuteAndTheChartALinePerMeasure) {
    // The 17 numbers of a row follow the columns of the CSV header in order, from minute to day.
    // The last one changes from 1 to 2, which gives the chart a new day to mark.
    std::vector<BalanceBot::Row> rows{{1, 4, 201, 0, 56, 82, 2, 60, 3, 0, 1, 0, 1, 0, 0, 0, 1},
                                      {2, 6, 102, 3, 42, 100, 0, 120, 4, 1, 2, 20, 1, 1, 2, 1, 2}};
    EXPECT_EQ(BalanceBot::csv(rows),
              "minute,level,gold,gems,kills_per_minute,attack,purchases,longest_wait_s,blocks,options_mounted,"
              "gems_earned,gems_spent,boxes_opened,artefacts,planet_stage,bosses,day\n"
              "1,4,201,0,56,82,2,60,3,0,1,0,1,0,0,0,1\n2,6,102,3,42,100,0,120,4,1,2,20,1,1,2,1,2\n");
    const std::string chart = BalanceBot::svg(rows);
    size_t lines = 0;
    // Each search starts one character after the last hit, so every polyline is counted once and
    // the loop ends when none is left. The 11 lines are fewer than the 17 columns, so some columns
    // appear only in the CSV.
    for (size_t at = chart.find("<polyline"); at != std::string::npos; at = chart.find("<polyline", at + 1)) ++lines;
    EXPECT_EQ(lines, 11u);
    // The label names the largest value of the measure over all rows: 20 from the second row here,
    // and 56 from the first row for the kills.
    EXPECT_NE(chart.find("gems spent (max 20)"), std::string::npos);
    EXPECT_NE(chart.find("kills per minute (max 56)"), std::string::npos);
    EXPECT_NE(chart.find(">day 2</text>"), std::string::npos) << "the second day's start is marked";
    // The closing tag has six characters, so its start at size - 7 means that exactly one
    // character follows it.
    EXPECT_EQ(chart.rfind("</svg>"), chart.size() - 7);
}

// The HUD in the battle mode: the score instead of the boss gauge.
class BattleModeHudTest : public BaseFixture {};

TEST_F(BattleModeHudTest, TheScoreShowsInTheBattleModeAndTheBossGaugeInTheNormalOne) {
    engine::Localization::instance().setLanguage("ko");
    for (GAMEMODE mode : {GAMEMODE_PVP, GAMEMODE_NORMAL}) {
        // Each mode gets a world of its own, made current by the scope. Both end with the loop
        // pass, the scope before the world it refers to, so the second HUD is built from nothing.
        engine::World battle;
        engine::World::Scope in(battle);
        // Mode and score are set before the scene is built, and the HUD is read after a single
        // tick.
        GameData::getInstance().m_GameMode = mode;
        GameData::getInstance().mn_PVPScore.set(12345);
        BattleScene::build(battle);
        battle.tick();
        GameObject* hud = UIManager::getInstance()->getUI("UI_Ingame");
        EXPECT_EQ(hud->find("lblPVPScore")->activeSelf(), mode == GAMEMODE_PVP);
        EXPECT_EQ(hud->find("BossGauge")->activeSelf(), mode == GAMEMODE_NORMAL);
        if (mode == GAMEMODE_PVP) {
            // 12345 is shown with a thousands separator and the Korean unit.
            EXPECT_EQ(hud->find("lblPVPScore")->getComponent<engine::UILabel>()->text(), "12,345점");
        }
    }
    // The mode lives in the GameData singleton and would otherwise carry over into later tests.
    GameData::getInstance().m_GameMode = GAMEMODE_NORMAL;
    engine::Font::closeAll();
}
