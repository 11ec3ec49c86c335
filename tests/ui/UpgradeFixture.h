/*
 * Builds a Korean battle scene, finds the upgrade screen and stores save requests in pushes for
 * the derived tests to read.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "battle/BaseFixture.h"
#include "battle/BattleScene.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/Localization.h"
#include "engine/render/Font.h"
#include "engine/ui/UILabel.h"
#include "progression/CannonManager.h"
#include "ui/PopupManager.h"
#include "net/ServerSave.h"
#include "ui/UIManager.h"
#include "ui/UI_Upgrade.h"

// The battle scene as the game builds it, with the upgrade screen at hand and the pushes caught.
class UpgradeFixture : public BaseFixture {
protected:
    UpgradeFixture() {
        engine::Localization::instance().setLanguage("ko");
        cannons.load();
        // Set before the scene is built, so saves requested during building are caught too.
        setSaveSender([this](const SaveRequest& r) { pushes.push_back(r); });
        BattleScene::build(world);
        frames(1);
        ui = UIManager::getInstance();
        popup = PopupManager::getInstance();
        upgrade = ui->getUI("UI_Upgrade")->getComponent<UI_Upgrade>();
    }
    ~UpgradeFixture() override {
        // The sender points to this fixture and must go before pushes does.
        setSaveSender({});
        cannons.load();
        engine::Font::closeAll();
    }

    // Opens the upgrade screen from the HUD.
    void open() {
        // Takes the same command path as the HUD, so the save made on opening is part of each test
        // that calls this.
        engine::sendCommand(ui->getUI("UI_Ingame"), "cmd_Upgrade_Open");
        frames(1);
    }
    static std::string text(engine::GameObject* o, std::string_view child) {
        engine::GameObject* c = o ? o->find(child) : nullptr;
        auto* l = c ? c->getComponent<engine::UILabel>() : nullptr;
        return l ? l->text() : "<none>";
    }

    CannonManager& cannons = CannonManager::getInstance();
    GameData& data = GameData::getInstance();
    std::vector<SaveRequest> pushes;
    UIManager* ui = nullptr;
    PopupManager* popup = nullptr;
    UI_Upgrade* upgrade = nullptr;
};
