/*
 * Lets the player step three limits up and down and sell the option cannons that fit them in one
 * press. Each stepper's value is the index of the one picture it shows, and the screen passes the
 * three indexes to the cannon manager to get the candidates. That same list is sold, and the
 * returned sum feeds both the message and the popup. Buttons reach the methods by name through the
 * command maps.
 */
#include "ui/UI_AutoSell.h"

#include <algorithm>

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "progression/CannonManager.h"
#include "ui/PopupManager.h"
#include "ui/SaveAndPush.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"
#include "util/TavText.h"

// The number of pictures sets the stepper's range; with no "Container" the range is 0 and the
// value stays at 0.
void UI_AutoSellCondition::start() {
    engine::GameObject* container = gameObject()->find("Container");
    mn_CountMax = container ? container->childCount() : 0;
    mn_CurrentValue = 0;
    refresh();
}

void UI_AutoSellCondition::cmd_ValuePlus() {
    playEffect("BUTTON");
    // Stops at the last picture instead of wrapping: with 4 pictures, 3 + 1 = 4 is cut back to 3.
    // The inner max keeps the bound at 0 when there are none, where it would otherwise be -1.
    mn_CurrentValue = std::min(mn_CurrentValue + 1, std::max(mn_CountMax - 1, 0));
    refresh();
}

void UI_AutoSellCondition::cmd_ValueMinus() {
    playEffect("BUTTON");
    mn_CurrentValue = std::max(mn_CurrentValue - 1, 0);
    refresh();
}

void UI_AutoSellCondition::refresh() {
    engine::GameObject* container = gameObject()->find("Container");
    if (!container) return;
    // Exactly one child matches the value, so showing a picture also hides the one before it.
    for (int i = 0; i < container->childCount(); ++i) container->child(i)->setActive(i == mn_CurrentValue);
}

const engine::CommandMap* UI_AutoSellCondition::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_AutoSellCondition>({
        {"cmd_ValuePlus", &UI_AutoSellCondition::cmd_ValuePlus},
        {"cmd_ValueMinus", &UI_AutoSellCondition::cmd_ValueMinus},
    });
    return &map;
}

// Every opening starts from the lowest limits.
void UI_AutoSell::onEnable() {
    // Slots may be empty, and mn_CountMax is left as it is, since only the value goes back to 0.
    for (UI_AutoSellCondition* c : Conditions)
        if (c) {
            c->mn_CurrentValue = 0;
            c->refresh();
        }
}

void UI_AutoSell::cmd_AutoSell() {
    playEffect("BUTTON");
    // An empty slot counts as 0, the lowest limit.
    auto value = [this](size_t i) { return Conditions[i] ? Conditions[i]->getValue() : 0; };
    CannonManager& cannons = CannonManager::getInstance();
    const std::vector<CannonOptionItem*> candidates = cannons.getAutoSellCandidates(value(0), value(1), value(2));
    PopupManager* popup = PopupManager::getInstance();
    if (candidates.empty()) {
        if (popup)
            popup->show(POPUPTYPE_OK, TavLocal::get("일괄 판매"), TavLocal::get("조건에 부합되는 옵션포가 없습니다."), nullptr,
                        "", "");
        // Leaves before anything is sold, closed or saved, so the player can change the limits and
        // press again.
        return;
    }
    playEffect("SELL");
    const uint64_t sum = cannons.sellCannonOptions(candidates);
    const std::string gold = TavText::getIntToString(sum);
    UIManager* ui = UIManager::getInstance();
    if (ui) {
        ui->refresh_Gold();
        ui->cmd_UIMessage_Add(fillFormat(TavLocal::get("{0}골드를 획득 했습니다."), {gold}), "img_Gold");
    }
    cmd_Close();
    // The upgrade screen is told only after the sale, so its list is rebuilt without the sold
    // cannons.
    if (ui) engine::sendCommand(ui->getUI("UI_Upgrade"), "cmd_Refresh_OptionCannon");
    if (popup)
        popup->show(POPUPTYPE_OK, TavLocal::get("일괄 판매"),
                    fillFormat(TavLocal::get("옵션포 일괄 판매로 {0}골드를 획득 했습니다."), {gold}), nullptr, "", "");
    // Gold and cash are read here, after the sale, so the log line carries the balances that
    // remain.
    GameData& data = GameData::getInstance();
    saveAndPush("SAVECNT|OPTION_DATA|GOLD", "옵션포일괄판매:골드(" + std::to_string(data.getGold()) + ") 보석(" +
                                                std::to_string(data.getCash()) + ")");
}

void UI_AutoSell::cmd_Close() {
    playEffect("BUTTON");
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI("UI_AutoSell");
}

const engine::CommandMap* UI_AutoSell::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_AutoSell>({
        {"cmd_AutoSell", &UI_AutoSell::cmd_AutoSell},
        {"cmd_Close", &UI_AutoSell::cmd_Close},
    });
    return &map;
}
