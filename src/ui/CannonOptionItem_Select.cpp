/*
 * Shows one option cannon and carries out the panel's buttons. select() takes a cannon, fills the
 * labels and keeps only its unit index; the commands that need the cannon later look it up again
 * through getSelect() and have to cope with null. Selling and unmounting finish with
 * cmd_RefreshOptionCannon(), which redraws the upgrade screen first and then this panel. The
 * battle scene is found by name and told of changes by command. The overlay class at the end
 * leaves the slot-picking mode.
 */
#include "ui/CannonOptionItem_Select.h"

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UILabel.h"
#include "progression/CannonManager.h"
#include "ui/CannonOptionItem_Compose.h"
#include "ui/PanelTools.h"
#include "ui/SaveAndPush.h"
#include "ui/StarRow.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "ui/UI_Upgrade.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"
#include "util/TavText.h"

namespace {

engine::GameObject* battleScene() { return engine::World::current().find("SceneGame"); }

}  // namespace

// A null item changes nothing: the previous selection and its texts stay.
void CannonOptionItem_Select::select(CannonOptionItem* item) {
    if (!item) return;
    mn_SelectUnitIndex = item->getUnitIndex();
    if (mp_lblTitle) mp_lblTitle->setText(item->getName());
    if (mp_lblExplain)
        mp_lblExplain->setText(fillFormat("{0}\n{1}", {item->getAbilityValueString(), item->getDefaultValueString()}));
    if (mp_lblGrade) mp_lblGrade->setText(item->getGradeString());
    // The unmount button and the mounted mark appear together, the mount button only when both are
    // hidden.
    const bool mounted = item->isEquiped();
    if (mp_UnEquip) mp_UnEquip->setActive(mounted);
    if (mp_Equipd) mp_Equipd->setActive(mounted);
    if (mp_Equip) mp_Equip->setActive(!mounted);
    StarRow::set(mp_Star, item->getStar());
    panel::replacePicture(gameObject(), "Image", item->getUIPicture(), {-180, 130}, 1.5f);
}

void CannonOptionItem_Select::refresh() {
    // A cannon sold or merged away elsewhere (a bulk sale, a merge) leaves nothing to describe.
    if (CannonOptionItem* item = getSelect())
        select(item);
    else
        gameObject()->setActive(false);
}

// An index of -1 means nothing is selected, so the manager is not asked at all.
CannonOptionItem* CannonOptionItem_Select::getSelect() const {
    return mn_SelectUnitIndex < 0 ? nullptr : CannonManager::getInstance().getCannonOptionsUnitIndex(mn_SelectUnitIndex);
}

void CannonOptionItem_Select::cmd_RefreshOptionCannon() {
    if (mp_Upgrade) mp_Upgrade->cmd_Refresh_OptionCannon();
    refresh();
}

void CannonOptionItem_Select::cmd_Close() {
    playEffect("BUTTON");
    gameObject()->setActive(false);
}

void CannonOptionItem_Select::cmd_Sell() {
    CannonOptionItem* item = getSelect();
    if (!item) return;
    // The save string and the price are read before doSell(), because the message and the log need
    // them afterwards and the item is not touched again once sold.
    const std::string saved = item->getSaveString();
    playEffect("SELL");
    const uint64_t price = item->getPrice();
    item->doSell();
    // With the index cleared, the refresh below finds no cannon and keeps the panel hidden instead
    // of describing the sold one.
    mn_SelectUnitIndex = -1;
    if (UIManager* ui = UIManager::getInstance()) {
        ui->refresh_Gold();
        ui->cmd_UIMessage_Add(fillFormat(TavLocal::get("{0}골드를 획득 했습니다."), {TavText::getIntToString(price)}),
                              "img_Gold");
    }
    cmd_Close();
    cmd_RefreshOptionCannon();
    GameData& data = GameData::getInstance();
    saveAndPush("SAVECNT|OPTION_DATA|GOLD", "옵션포판매:골드(" + std::to_string(data.getGold()) + ") 보석(" +
                                                std::to_string(data.getCash()) + ") 옵션포(" + saved + ")");
}

// Mounts nothing itself: it switches the upgrade screen to slot picking and shows the overlay.
void CannonOptionItem_Select::cmd_Equip() {
    playEffect("BUTTON");
    if (mp_Upgrade) mp_Upgrade->cmd_OptionSlotMode_Set(OPTIONSLOTMODE_SELECT);
    if (mp_Equip_Overlay) mp_Equip_Overlay->setActive(true);
    engine::sendCommand(battleScene(), "cmd_Refresh_PlayerUnit");
    engine::sendCommand(battleScene(), "cmd_Tutorial_Show", std::to_string(TUTORIALTYPE_OPTION_EQUIP));
}

void CannonOptionItem_Select::cmd_UnEquip() {
    playEffect("UNEQUIP");
    CannonOptionItem* item = getSelect();
    if (!item) return;
    item->unEquip();
    select(item);
    cmd_RefreshOptionCannon();
    // Sent last, so the battle scene refreshes its unit when the cannon is already unmounted.
    engine::sendCommand(battleScene(), "cmd_Refresh_PlayerUnit");
}

// The merge screen receives whatever getSelect() returns, which is null when the cannon is gone.
// The tutorial command goes out even if there is no merge screen to open.
void CannonOptionItem_Select::cmd_Compose() {
    playEffect("BUTTON");
    if (auto* compose = mp_Compose ? mp_Compose->getComponent<CannonOptionItem_Compose>() : nullptr)
        compose->cmd_Open(getSelect());
    engine::sendCommand(battleScene(), "cmd_Tutorial_Show", std::to_string(TUTORIALTYPE_OPTION_LEVELUP));
}

const engine::CommandMap* CannonOptionItem_Select::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<CannonOptionItem_Select>({
        {"cmd_Close", &CannonOptionItem_Select::cmd_Close},
        {"cmd_Sell", &CannonOptionItem_Select::cmd_Sell},
        {"cmd_Equip", &CannonOptionItem_Select::cmd_Equip},
        {"cmd_UnEquip", &CannonOptionItem_Select::cmd_UnEquip},
        {"cmd_Compose", &CannonOptionItem_Select::cmd_Compose},
        {"cmd_RefreshOptionCannon", &CannonOptionItem_Select::cmd_RefreshOptionCannon},
    });
    return &map;
}

void CannonOptionItem_Equip::cmd_Close() {
    playEffect("BUTTON");
    if (mp_Upgrade) mp_Upgrade->cmd_OptionSlotMode_Set(OPTIONSLOTMODE_NORMAL);
    gameObject()->setActive(false);
}

const engine::CommandMap* CannonOptionItem_Equip::commands() const {
    static const engine::CommandMap map =
        engine::CommandMap::of<CannonOptionItem_Equip>({{"cmd_Close", &CannonOptionItem_Equip::cmd_Close}});
    return &map;
}
