/*
 * Closes the promotion panel, and on request goes on to the shop's packages through the UI
 * manager.
 */
#include "ui/UI_EventPackage.h"

#include "engine/Commands.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"

void UI_EventPackage::cmd_Close() {
    playEffect("BUTTON");
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI("UI_EventPackage");
}

void UI_EventPackage::cmd_Open() {
    // Also plays the button sound, so this method plays none of its own.
    cmd_Close();
    if (UIManager* ui = UIManager::getInstance()) ui->cmd_Shop_Package_Open();
}

const engine::CommandMap* UI_EventPackage::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_EventPackage>({
        {"cmd_Close", &UI_EventPackage::cmd_Close},
        {"cmd_Open", &UI_EventPackage::cmd_Open},
    });
    return &map;
}
