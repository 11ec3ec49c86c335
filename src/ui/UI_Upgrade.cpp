/*
 * Runs the upgrade screen with its four pages: main cannons, option cannons, remodelling and
 * artefacts. setCategory picks the page and cmd_Refresh redraws it from the managers, so the
 * widgets hold no game state of their own. A purchase asks CannonManager first; only when it
 * reports success are the player's base rebuilt, the page redrawn and the result pushed. start()
 * must fill mdic_SlotObjects before the option page can draw its slot diagram. The slot mode
 * decides whether a tap on an open slot equips the selected option cannon or shows the one already
 * there.
 */
#include "ui/UI_Upgrade.h"

#include <cstdio>

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "progression/CannonInfo.h"
#include "progression/CannonManager.h"
#include "progression/SkinManager.h"
#include "ui/CannonOptionItem_Compose.h"
#include "ui/CannonOptionItem_Select.h"
#include "ui/PanelTools.h"
#include "ui/PopupManager.h"
#include "ui/SaveAndPush.h"
#include "ui/StarRow.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

namespace {

// The ranking measure each page opens the ranking on: level, merge, level, artefact.
constexpr int kRankTypeOfPage[UI_Upgrade::kPageCount] = {0, 1, 0, 2};
constexpr float kDiagramPictureScale = 0.84f;  // a cannon picture in one hexagon of the slot diagram

// Looked up by name at each call, so no pointer to a scene is kept here.
engine::GameObject* battleScene() { return engine::World::current().find("SceneGame"); }

void rebuildPlayerBase() { engine::sendCommand(battleScene(), "cmd_Refresh_PlayerUnit"); }

// Only passes the request on to the battle scene, with the tutorial's number as decimal text
// because commands carry their argument as a string.
void offerTutorial(TUTORIALTYPE type) {
    engine::sendCommand(battleScene(), "cmd_Tutorial_Show", std::to_string(type));
}

// Translates both texts itself, so callers pass the untranslated keys.
void popupOk(const char* header, const char* text) {
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_OK, TavLocal::get(header), TavLocal::get(text), nullptr, "", "");
}

// The refusal of a purchase the gold does not cover, with the package offer under it.
void shortOfGold(const char* text) {
    playEffect("NEGATIVE");
    popupOk("골드부족", text);
    if (PopupManager* popup = PopupManager::getInstance()) popup->cmd_showAD(0);
}

std::string n(int64_t v) { return std::to_string(v); }
// Reads the balance at the moment of the call. Used after a purchase, it therefore reports what is
// left, not what was there before.
std::string currencies() {
    GameData& data = GameData::getInstance();
    return "골드(" + std::to_string(data.getGold()) + ") 보석(" + std::to_string(data.getCash()) + ")";
}

// Accepts a null object, so callers need a single check for both a missing panel and a missing
// component.
template <class T>
T* sub(engine::GameObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}

// The price button of a row: header, price and badge.
void priceButton(engine::GameObject* row, const char* header, const std::string& price, bool affordable) {
    // A null header leaves the label as it stands; rows at their highest level use this and change
    // just the price text.
    if (header) panel::setText(row, "Button/lblHeader", TavLocal::get(header));
    panel::setText(row, "Button/lblPrice", price);
    panel::exclamation(row, "Button/Counter", affordable);
}

// The worn skin's block at a slot's place, for a slot that shows no cannon (null without one).
engine::GameObject* skinSlotPicture(const CannonSlot& slot) {
    return SkinManager::getInstance().getUseSlotUIPrefab(20, slot.mn_Track, slot.mn_SubIndex, true);
}

}  // namespace

void UI_Upgrade::start() {
    CannonManager& cannons = CannonManager::getInstance();
    for (const CannonSlot& slot : cannons.mlst_CannonSlots) {
        // The slot's own index is part of the object's name: index 7 is looked up as
        // "CannonPrefabs_7". Slots without such an object get no entry and are skipped by the
        // diagram.
        engine::GameObject* d =
            mp_OptionCannon ? mp_OptionCannon->find("Cannons/CannonPrefabs_" + std::to_string(slot.mn_Index)) : nullptr;
        if (!d) continue;
        // The handler keeps the index and not the slot, and the slot is looked up again on each
        // tap.
        const int index = slot.mn_Index;
        if (auto* button = d->getComponent<engine::UIButton>())
            button->addOnClick([this, index] { cmd_OptionSlot_Select(index); });
        mdic_SlotObjects[index] = d;
    }
    // The first opening shows the artefact page when there is one.
    if (mp_Artefact)
        cmd_CategorySet_3();
    else
        setCategory(mn_Page);
    cmd_OptionSlotMode_Set(OPTIONSLOTMODE_NORMAL);
}

// Moves the check mark to the chosen page's button and redraws. Everything that changes the page
// by hand goes through here, so the marks and mn_Page stay in step.
void UI_Upgrade::setCategory(int page) {
    mn_Page = page;
    for (int i = 0; i < kPageCount; ++i) panel::setActive(mp_BtnCategories[size_t(i)], "check", i == page);
    cmd_Refresh();
}

void UI_Upgrade::cmd_CategorySet_1() {
    playEffect("BUTTON");
    setCategory(1);
    offerTutorial(TUTORIALTYPE_OPTIONCANNON);
}

// Does nothing without an artefact page. It plays no button sound, and start() calls it as well
// for the first opening.
void UI_Upgrade::cmd_CategorySet_3() {
    if (!mp_Artefact) return;
    setCategory(3);
    offerTutorial(TUTORIALTYPE_UPGRADE);
}

// Closes the selection and equip panels and returns the slots to normal mode, so that no
// half-finished equipping survives a change to another page.
void UI_Upgrade::closeSubPanels() {
    cmd_OptionItemSelect_Close();
    cmd_OptionItemEquip_Close();
    cmd_OptionSlotMode_Set(OPTIONSLOTMODE_NORMAL);
}

void UI_Upgrade::cmd_Refresh() {
    // Without an artefact page the screen falls back to the main cannons.
    if (mn_Page == 3 && !mp_Artefact) mn_Page = 0;
    engine::GameObject* pages[kPageCount] = {mp_MainCannon, mp_OptionCannon, mp_Remodeling, mp_Artefact};
    for (int i = 0; i < kPageCount; ++i)
        if (pages[i]) pages[i]->setActive(i == mn_Page);
    if (UIManager* ui = UIManager::getInstance()) {
        ui->refresh_Gold();
        ui->refresh_Cash();
    }
    switch (mn_Page) {
        case 0:
            closeSubPanels();
            refreshMainCannons();
            break;
        case 1:
            // The sub-panels stay open on this page, because it is also redrawn in the middle of
            // choosing or equipping an option cannon. The grid must be drawn before the flags are
            // cleared below, or the marks would never be seen; the counter is refreshed last, when
            // the flags are already down.
            cmd_Refresh_OptionCannon();
            // The "!" of a new cannon is seen once.
            for (const auto& option : CannonManager::getInstance().mlst_CannonOptions) option->mbln_New = false;
            if (UIManager* ui = UIManager::getInstance()) ui->cmd_RefreshCounter_CannonOption();
            break;
        case 2:
            closeSubPanels();
            refreshRemodelings();
            break;
        default:
            closeSubPanels();
            cmd_Refresh_Artefact();
            break;
    }
}

// Reuses the grid's child n or makes a new row. Callers ask for rows in rising order without gaps,
// so a new row lands at position n. The result can be null when the prefab yields no object.
engine::GameObject* UI_Upgrade::gridRow(engine::GameObject* grid, int n, const std::string& prefab) {
    if (n < grid->childCount()) return grid->child(n);
    engine::GameObject* row = engine::instantiate(prefab, {}, 0, grid);
    if (row) row->setLocalScale({1, 1});
    return row;
}

void UI_Upgrade::refreshMainCannons() {
    engine::GameObject* grid = mp_MainCannon ? mp_MainCannon->find("Scroll View/Grid") : nullptr;
    if (!grid) return;
    mp_Grid = grid->getComponent<engine::UIGrid>();
    CannonManager& cannons = CannonManager::getInstance();
    const uint64_t gold = GameData::getInstance().getGold();
    mlst_ImageMainCannon.clear();
    // These rows are already part of the grid and none are made here, so the loop ends at
    // whichever is fewer, slots or rows.
    for (int i = 0; i < kMainCannonSlots && i < grid->childCount(); ++i) {
        engine::GameObject* row = grid->child(i);
        CannonSlot* slot = cannons.getCannonSlot(i);
        row->setActive(slot != nullptr);
        if (!slot) {
            // A placeholder keeps the list aligned with the slot numbers, which cmd_MainCannon_Buy
            // uses to find the picture for its effect.
            mlst_ImageMainCannon.push_back(nullptr);
            continue;
        }
        const bool open = slot->getOpen();
        const std::string name = TavLocal::get(slot->mstr_Name);
        // The stored level starts at 0, so a freshly opened cannon reads "Lv.1"; a closed slot
        // shows its name alone.
        panel::setText(row, "lblName", open ? fillFormat("{0} Lv.{1}", {name, n(slot->getLevel() + 1)}) : name);
        panel::setText(row, "lblExplain", TavLocal::get(slot->mstr_Explain));
        const CannonInfo* info = slot->getCannonInfo();
        panel::replacePicture(row, "image", info ? info->getUIPicture(1, -1, -1, false) : nullptr, {-262, 0}, 0.9f);
        mlst_ImageMainCannon.push_back(row->find("image"));
        panel::setActive(row, "lock", !open);

        // Three states: a closed slot shows the price of opening it, an open one the price of its
        // next level, and a finished one "MAX" without a badge.
        if (!open) {
            priceButton(row, "구입", slot->getPriceString(), gold >= slot->getPrice());
        } else if (slot->canLevelUp()) {
            // The price of the next level is held by the info of the current level, so the lookup
            // uses getLevel() without adding 1.
            const CannonInfo* current = cannons.getCannonInfo(slot->mn_CannonGroupIndex, slot->getLevel());
            priceButton(row, "업그레이드", current ? current->getPriceString() : "", current && gold >= current->getPrice());
        } else {
            priceButton(row, nullptr, "MAX", false);
        }
        std::string ability;
        if (open)
            if (const CannonInfo* current = cannons.getCannonCurrentInfo(i)) {
                char speed[32];
                // The rate is 1000 divided by the attack time: 800 gives "1.25". A time of 0 gives
                // "0.00" instead of a division by zero.
                std::snprintf(speed, sizeof speed, "%.2f", current->mn_AttackTime > 0 ? 1000.0 / current->mn_AttackTime : 0.0);
                ability = fillFormat(TavLocal::get("공격력:{0}\n공격속도:{1:F2}\n체력:{2}"),
                                     {n(current->mn_AttackValue), speed, n(current->mn_HP)});
                // Covers a placeholder that fillFormat has left standing in the text; 6 is the
                // length of "{1:F2}".
                if (size_t at = ability.find("{1:F2}"); at != std::string::npos) ability.replace(at, 6, speed);
            }
        panel::setText(row, "lblAbility", ability);
    }
}

// Draws one row for each enabled remodelling line and keeps the icons by line index, so that a
// purchase can find the place for its effect.
void UI_Upgrade::refreshRemodelings() {
    engine::GameObject* grid = mp_Remodeling ? mp_Remodeling->find("Scroll View/Grid") : nullptr;
    if (!grid) return;
    mp_Grid = grid->getComponent<engine::UIGrid>();
    CannonManager& cannons = CannonManager::getInstance();
    UIManager* ui = UIManager::getInstance();
    const uint64_t gold = GameData::getInstance().getGold();
    mdic_ImageRemodeling.clear();
    int rows = 0;
    for (int index = 0; index < cannons.countRemodeling(); ++index) {
        CannonRemodelingInfo* line = cannons.getRemodelingInfo(index);
        if (!line->mbln_Enable) continue;
        const bool made = rows >= grid->childCount();
        engine::GameObject* row = gridRow(grid, rows++, mPrefab_RemodelingItem);
        if (!row) break;
        row->setActive(true);
        // The handler is added only when the row is made. Adding it on each redraw would let one
        // tap buy several times. It captures the line's index, not the row number.
        if (made)
            if (auto* button = row->find("Button") ? row->find("Button")->getComponent<engine::UIButton>() : nullptr)
                button->addOnClick([this, index] { cmd_Remodeling_Buy(index); });
        const std::string name = TavLocal::get(line->mstr_Name);
        // Level 0 means not bought yet and shows the bare name. Unlike the main cannons, the level
        // is shown as stored, without adding 1.
        panel::setText(row, "lblName", line->getLevel() != 0 ? fillFormat("{0} Lv.{1}", {name, n(line->getLevel())}) : name);
        engine::GameObject* icon = nullptr;
        // An icon is made only if the UI manager lists the prefab and a template for it exists;
        // otherwise the picture is replaced with null.
        if (ui)
            for (const std::string& prefab : ui->mPrefab_Remodelings)
                if (prefab == line->mstr_Prefab && engine::Templates::has(prefab)) {
                    icon = engine::instantiate(prefab);
                    break;
                }
        panel::replacePicture(row, "icon", icon, {-262, 0}, 1);
        mdic_ImageRemodeling[index] = row->find("icon");
        panel::setText(row, "lblExplain", line->getExplain());
        panel::setActive(row, "lblAbility", false);
        // Level 0 is tested first, so a line not yet bought shows its price whatever canLevelUp()
        // says.
        if (line->getLevel() == 0 || line->canLevelUp())
            priceButton(row, line->getLevel() == 0 ? "구입" : "업그레이드", line->getPriceString(), gold >= line->getPrice());
        else
            priceButton(row, nullptr, "MAX", false);
    }
    // Spare rows are hidden, not destroyed, and a later redraw can take them up again. The grid is
    // laid out after that, when the set of visible rows is final.
    for (int i = rows; i < grid->childCount(); ++i) grid->child(i)->setActive(false);
    if (mp_Grid) mp_Grid->reposition();
}

void UI_Upgrade::cmd_MainCannon_Buy(int nIndex) {
    playEffect("BUTTON");
    CannonManager& cannons = CannonManager::getInstance();
    const CannonSlot* slot = cannons.getCannonSlot(nIndex);
    if (!slot) return;
    // Chooses the wording of the refusal: an open slot lacks gold for an upgrade, a closed one for
    // the purchase.
    const bool wasOpen = slot->getOpen();
    switch (cannons.buyMainCannon(nIndex)) {
        case UPGRADE_RESULT_MAX:
            playEffect("NEGATIVE");
            popupOk("업그레이드", "최대 업그레이드까지 도달했습니다.");
            return;
        case UPGRADE_RESULT_NOGOLD:
            shortOfGold(wasOpen ? "업그레이드에 필요한 골드가 부족합니다." : "구입에 필요한 골드가 부족합니다.");
            return;
        case UPGRADE_RESULT_INVALID:
        case UPGRADE_RESULT_NOCASH: return;  // gems pay no main cannon or remodelling
        case UPGRADE_RESULT_DONE: break;
    }
    rebuildPlayerBase();
    cmd_Refresh();
    // The redraw above has refilled this list, so the effect is placed by the new picture and not
    // by the one just replaced. The effect hangs on the picture's parent, at the picture's
    // position.
    if (size_t(nIndex) < mlst_ImageMainCannon.size() && mlst_ImageMainCannon[size_t(nIndex)])
        panel::levelUpEffect(mlst_ImageMainCannon[size_t(nIndex)]->parent(),
                             mlst_ImageMainCannon[size_t(nIndex)]->localPosition(), 0.3f);
    // Sent after the purchase, so gold and level are the new ones. The level in this text is the
    // stored one: a cannon shown as "Lv.5" is reported as 4.
    saveAndPush("SAVECNT|GOLD|CANNON_DATA",
                "주포업그레이드:" + currencies() + " 주포인덱스(" + n(slot->mn_Index) + ") 레벨(" + n(slot->getLevel()) + ")");
    playEffect("BUY");
}

// Same course as the main cannon purchase, but a remodelling has no closed state, so a lack of
// gold has a single wording.
void UI_Upgrade::cmd_Remodeling_Buy(int nIndex) {
    playEffect("BUTTON");
    CannonManager& cannons = CannonManager::getInstance();
    const CannonRemodelingInfo* line = cannons.getRemodelingInfo(nIndex);
    if (!line) return;
    switch (cannons.buyRemodeling(nIndex)) {
        case UPGRADE_RESULT_MAX:
            playEffect("NEGATIVE");
            popupOk("업그레이드", "최대 업그레이드까지 도달했습니다.");
            return;
        case UPGRADE_RESULT_NOGOLD: shortOfGold("업그레이드에 필요한 골드가 부족합니다."); return;
        case UPGRADE_RESULT_INVALID:
        case UPGRADE_RESULT_NOCASH: return;  // gems pay no main cannon or remodelling
        case UPGRADE_RESULT_DONE: break;
    }
    rebuildPlayerBase();
    cmd_Refresh();
    // The index operator adds a null entry for a line without an icon, and the test then skips the
    // effect.
    if (engine::GameObject* icon = mdic_ImageRemodeling[nIndex]) panel::levelUpEffect(icon->parent(), icon->localPosition(), 0.3f);
    saveAndPush("SAVECNT|GOLD|REMODELING_DATA",
                "개조업그레이드:" + currencies() + " 개조인댁스(" + n(line->mn_Index) + ") 레벨(" + n(line->getLevel()) + ")");
    playEffect("BUY");
}

void UI_Upgrade::cmd_Refresh_OptionCannon() {
    refreshOptionDiagram();
    refreshOptionGrid();
    // The selection panel shows one of these option cannons, so it is redrawn along with them, but
    // only while it is open.
    if (auto* select = sub<CannonOptionItem_Select>(mp_OptionCannon_Select); select && mp_OptionCannon_Select->activeSelf())
        select->refresh();
}

// Draws the hexagon of each slot. Main cannon slots are shown but cannot be tapped. Option slots
// are shown up to and including the first closed one: with open, open, closed, closed the third
// appears locked and the fourth is hidden.
void UI_Upgrade::refreshOptionDiagram() {
    CannonManager& cannons = CannonManager::getInstance();
    bool closedShown = false;
    for (int p = 0; p < cannons.countCannonSlot(); ++p) {
        const CannonSlot* slot = cannons.getCannonSlot(p);
        // p is the position in the manager's list, while the objects are stored under the slot's
        // own index, so the two must not be mixed.
        auto found = mdic_SlotObjects.find(slot->mn_Index);
        if (found == mdic_SlotObjects.end()) continue;
        engine::GameObject* d = found->second;
        auto* button = d->getComponent<engine::UIButton>();
        const CannonInfo* info = slot->getCannonInfo();
        // Stays null for an open option slot without a cannon, which shows its "empty" mark
        // instead, and for hidden slots.
        engine::GameObject* picture = nullptr;
        if (p < kMainCannonSlots) {
            d->setActive(true);
            panel::setActive(d, "lock", false);
            panel::setActive(d, "empty", false);
            if (button) button->setIsEnabled(false);  // main cannons are not chosen here
            if (slot->getOpen() && info) picture = info->getUIPicture(20, slot->mn_Track, slot->mn_SubIndex, true);
            else picture = skinSlotPicture(*slot);
        } else if (closedShown) {
            d->setActive(false);
        } else {
            d->setActive(true);
            if (button) button->setIsEnabled(true);
            panel::setActive(d, "lock", !slot->getOpen());
            panel::setActive(d, "empty", slot->getOpen() && !info);
            if (!slot->getOpen()) closedShown = true;  // only the next slot to open is shown, locked
            if (slot->getOpen() && info) picture = info->getUIPicture(20, slot->mn_Track, slot->mn_SubIndex, true);
            else if (!slot->getOpen()) picture = skinSlotPicture(*slot);
        }
        panel::replacePicture(d, "Picture", picture, {}, kDiagramPictureScale);
    }
    // Sets the same mode again to redraw the arrows, since a slot may have been opened or filled
    // since the last time.
    cmd_OptionSlotMode_Set(mp_OptionSlotMode);
}

// Draws one cell for each place the player may own, filled or empty. Cell number and position in
// the option list are the same number.
void UI_Upgrade::refreshOptionGrid() {
    engine::GameObject* grid = mp_OptionCannon ? mp_OptionCannon->find("Scroll View/Grid") : nullptr;
    if (!grid) return;
    mp_Grid = grid->getComponent<engine::UIGrid>();
    CannonManager& cannons = CannonManager::getInstance();
    const int max = GameData::getInstance().getOptionCannonMax();
    panel::setText(mp_OptionCannon, "lblCount",
                   fillFormat(TavLocal::get("보유 옵션포 {0}/{1}"), {n(cannons.countCannonOptions()), n(max)}));
    for (int k = 0; k < max; ++k) {
        const bool made = k >= grid->childCount();
        engine::GameObject* cell = gridRow(grid, k, mPrefab_OptionCannonItem);
        if (!cell) break;
        cell->setActive(true);
        // Added once, when the cell is made. The handler keeps the position, so it opens whatever
        // option cannon stands there at the time of the tap.
        if (made)
            if (auto* button = cell->getComponent<engine::UIButton>()) button->addOnClick([this, k] { cmd_OptionItemSelect(k); });
        const CannonOptionItem* item = cannons.getCannonOptions(k);
        panel::setActive(cell, "Info", item != nullptr);
        panel::setActive(cell, "empty", item == nullptr);
        panel::setActive(cell, "equip", item && item->isEquiped());
        panel::exclamation(cell, "Counter", item && item->mbln_New);
        // An empty place is finished here; the old texts and picture stay in "Info", which has
        // just been hidden.
        if (!item) continue;
        panel::setText(cell, "Info/lblName", item->getName());
        panel::setText(cell, "Info/lblAbility", item->getDefaultValueString());
        StarRow::set(cell->find("Info/Star"), item->getStar());
        panel::replacePicture(cell->find("Info"), "Image", item->getUIPicture(), {0, 14}, 0.62f);
    }
    // Hides cells left over from a redraw with a larger maximum.
    for (int k = max; k < grid->childCount(); ++k) grid->child(k)->setActive(false);
    if (mp_Grid) mp_Grid->reposition();
}

void UI_Upgrade::cmd_OptionSlotMode_Set(OPTIONSLOTMODE mode) {
    // Any other value is ignored and the current mode stays.
    if (mode != OPTIONSLOTMODE_NORMAL && mode != OPTIONSLOTMODE_SELECT) return;
    mp_OptionSlotMode = mode;
    for (const auto& [index, d] : mdic_SlotObjects) {
        const CannonSlot* slot = CannonManager::getInstance().getCannonSlotIndex(index);
        // Main cannon slots and closed slots never get an arrow. Among the rest, the arrow marks
        // those that can take the selected option cannon: open, without one, and only in select
        // mode.
        if (index <= kMainCannonSlots - 1 || !slot || !slot->getOpen()) continue;
        panel::setActive(d, "arrow", mode == OPTIONSLOTMODE_SELECT && !slot->getOptionCannonItem());
    }
}

// A tap on a slot means one of three things, tested in this order: a closed slot offers to be
// opened, select mode equips the selected option cannon, and normal mode shows the one in the
// slot. In normal mode an empty slot does nothing.
void UI_Upgrade::cmd_OptionSlot_Select(int nIndex) {
    CannonManager& cannons = CannonManager::getInstance();
    CannonSlot* slot = cannons.getCannonSlotIndex(nIndex);
    if (!slot) return;
    if (!slot->getOpen()) {
        playEffect("TOUCH");
        // The confirmation comes back as a command without an argument, so the slot it concerns is
        // remembered here.
        mn_WorkSlotIndex = nIndex;
        if (PopupManager* popup = PopupManager::getInstance())
            popup->show(POPUPTYPE_YESNO, TavLocal::get("슬롯 오픈"),
                        fillFormat(TavLocal::get("슬롯을 여는데 {0}골드가 필요합니다.\n오픈 하겠습니까?"), {slot->getPriceString()}),
                        gameObject(), "cmd_OptionSlot_Select_Confirm", "");
        return;
    }
    if (mp_OptionSlotMode == OPTIONSLOTMODE_SELECT) {
        // A filled slot is refused with a message, never overwritten.
        if (slot->getOptionCannonItem()) {
            playEffect("NEGATIVE");
            if (UIManager* ui = UIManager::getInstance())
                ui->cmd_UIMessage_Add(TavLocal::get("다른 옵션포가 장착되어 있습니다."), "");
            return;
        }
        auto* select = sub<CannonOptionItem_Select>(mp_OptionCannon_Select);
        // If the manager refuses, nothing is redrawn or saved and select mode stays on, so the
        // player can tap another slot.
        if (!select || !cannons.equipCannonOption(nIndex, select->getSelect())) return;
        cmd_Refresh();
        cmd_OptionItemEquip_Close();
        select->refresh();
        rebuildPlayerBase();
        GameData::getInstance().save();
        playEffect("EQUIP");
        return;
    }
    if (CannonOptionItem* item = slot->getOptionCannonItem()) {
        playEffect("TOUCH");
        cmd_OptionItemSelectByObject(item);
    }
}

// Runs when the player agrees to open the slot remembered in mn_WorkSlotIndex. The gold is checked
// only now, by openOptionSlot.
void UI_Upgrade::cmd_OptionSlot_Select_Confirm() {
    CannonManager& cannons = CannonManager::getInstance();
    const CannonSlot* slot = cannons.getCannonSlotIndex(mn_WorkSlotIndex);
    if (!slot) return;
    switch (cannons.openOptionSlot(mn_WorkSlotIndex)) {
        case UPGRADE_RESULT_NOGOLD: shortOfGold("슬롯을 여는데 필요한 골드가 부족합니다."); return;
        case UPGRADE_RESULT_DONE: break;
        default: return;  // opened already: a second confirmation buys nothing
    }
    rebuildPlayerBase();
    cmd_Refresh();
    saveAndPush("SAVECNT|GOLD|CANNON_DATA", "옵션슬롯확장:" + currencies() + " 슬롯인덱스(" + n(slot->mn_Index) + "/" +
                                                n(slot->mn_Track) + "-" + n(slot->mn_SubIndex) + ")");
    playEffect("BUY");
}

// Leaves the screen: the counters are brought up to date before it is hidden, and the base rebuild
// and the push happen even without a UI manager.
void UI_Upgrade::cmd_Close() {
    playEffect("BUTTON");
    UIManager* ui = UIManager::getInstance();
    if (ui) {
        ui->cmd_RefreshCounter();
        ui->hideUI("UI_Upgrade");
    }
    rebuildPlayerBase();  // the battle goes on with the base as the screen left it
    saveAndPush("SAVECNT|SETINFO|SETLEVEL", "");
}

void UI_Upgrade::cmd_Ranking_Open() {
    UIManager* ui = UIManager::getInstance();
    if (!ui) return;
    // The measure is set before the ranking opens, so it starts on the one that fits the page: the
    // option cannon page sends 1, the artefact page 2, the other two 0.
    engine::sendCommand(ui->getUI("UI_Ranking"), "cmd_SetRankType", std::to_string(kRankTypeOfPage[mn_Page]));
    ui->cmd_Ranking_OpenOnly();
}

void UI_Upgrade::cmd_Skin_Open() {
    playEffect("BUTTON");
    if (UIManager* ui = UIManager::getInstance()) ui->cmd_Shop_Skin_Open();
}

void UI_Upgrade::cmd_AutoSell_Open() {
    playEffect("BUTTON");
    if (UIManager* ui = UIManager::getInstance()) ui->showUI("UI_AutoSell");
}

void UI_Upgrade::cmd_OptionItemSelect(int nIndex) {
    CannonOptionItem* item = CannonManager::getInstance().getCannonOptions(nIndex);
    // A tap on an empty cell ends here, without a sound.
    if (!item) return;
    playEffect("BUTTON");
    cmd_OptionItemSelectByObject(item);
}

// Shared way into the selection panel, used by a grid cell and by a filled slot in the diagram.
// The callers play their own sounds.
void UI_Upgrade::cmd_OptionItemSelectByObject(CannonOptionItem* item) {
    auto* select = sub<CannonOptionItem_Select>(mp_OptionCannon_Select);
    if (!item || !select) return;
    mp_OptionCannon_Select->setActive(true);
    select->select(item);
}

// Does nothing when the panel is missing, so closeSubPanels can call it on every page change.
void UI_Upgrade::cmd_OptionItemSelect_Close() {
    if (auto* select = sub<CannonOptionItem_Select>(mp_OptionCannon_Select)) select->cmd_Close();
}

void UI_Upgrade::cmd_OptionItemEquip_Close() {
    if (auto* equip = sub<CannonOptionItem_Equip>(mp_OptionCannon_Equip)) equip->cmd_Close();
}

void UI_Upgrade::cmd_OptionItemCompose_Open() {
    playEffect("BUTTON");
    if (auto* compose = sub<CannonOptionItem_Compose>(mp_OptionCannon_Compose)) compose->cmd_Open(nullptr);
}

void UI_Upgrade::cmd_OptionItemCompose_Close() {
    if (auto* compose = sub<CannonOptionItem_Compose>(mp_OptionCannon_Compose)) compose->cmd_Close();
}

const engine::CommandMap* UI_Upgrade::commands() const {
    // Built once for all instances. Popups and buttons reach the screen through these names, for
    // example "cmd_OptionSlot_Select_Confirm" from the slot question. cmd_Remodeling_Buy and
    // cmd_OptionItemSelect need an index and are called from the click handlers instead.
    static const engine::CommandMap map = engine::CommandMap::of<UI_Upgrade>({
        {"cmd_CategorySet_0", &UI_Upgrade::cmd_CategorySet_0},
        {"cmd_CategorySet_1", &UI_Upgrade::cmd_CategorySet_1},
        {"cmd_CategorySet_2", &UI_Upgrade::cmd_CategorySet_2},
        {"cmd_CategorySet_3", &UI_Upgrade::cmd_CategorySet_3},
        {"cmd_Refresh", &UI_Upgrade::cmd_Refresh},
        {"cmd_Refresh_OptionCannon", &UI_Upgrade::cmd_Refresh_OptionCannon},
        {"cmd_Close", &UI_Upgrade::cmd_Close},
        {"cmd_Ranking_Open", &UI_Upgrade::cmd_Ranking_Open},
        {"cmd_Skin_Open", &UI_Upgrade::cmd_Skin_Open},
        {"cmd_AutoSell_Open", &UI_Upgrade::cmd_AutoSell_Open},
        {"cmd_OptionItemSelect_Close", &UI_Upgrade::cmd_OptionItemSelect_Close},
        {"cmd_OptionItemEquip_Close", &UI_Upgrade::cmd_OptionItemEquip_Close},
        {"cmd_OptionItemCompose_Open", &UI_Upgrade::cmd_OptionItemCompose_Open},
        {"cmd_OptionItemCompose_Close", &UI_Upgrade::cmd_OptionItemCompose_Close},
        {"cmd_OptionSlot_Select_Confirm", &UI_Upgrade::cmd_OptionSlot_Select_Confirm},
        {"cmd_Refresh_Artefact", &UI_Upgrade::cmd_Refresh_Artefact},
        {"cmd_ArtefactBuySelectDo", &UI_Upgrade::cmd_ArtefactBuySelectDo},
        {"cmd_ArtefactBuy_1", &UI_Upgrade::cmd_ArtefactBuy_1},
        {"cmd_ArtefactBuy_1_Confirm", &UI_Upgrade::cmd_ArtefactBuy_1_Confirm},
        {"cmd_ArtefactBuy_10", &UI_Upgrade::cmd_ArtefactBuy_10},
        {"cmd_ArtefactBuy_10_Do", &UI_Upgrade::cmd_ArtefactBuy_10_Do},
        {"cmd_ArtefactBuy_10_Confirm", &UI_Upgrade::cmd_ArtefactBuy_10_Confirm},
        {"cmd_ArtefactBuy_Free", &UI_Upgrade::cmd_ArtefactBuy_Free},
        {"cmd_ArtefactBuy_Free_Confirm", &UI_Upgrade::cmd_ArtefactBuy_Free_Confirm},
    });
    return &map;
}
