#pragma once
#include <string>
#include <vector>

#include "battle/BaseFixture.h"
#include "battle/BattleScene.h"
#include "battle/SceneGame.h"
#include "engine/Commands.h"
#include "engine/Localization.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Store.h"
#include "engine/render/Font.h"
#include "ui/PopupManager.h"
#include "net/ServerSave.h"
#include "ui/TavAdManager.h"
#include "ui/UIManager.h"
#include "ui/UI_GameOver.h"

// The whole battle scene as the game builds it, with the server's pushes caught in `pushes` (answer them with
// answer()), the advert service's videos 0 s long and the store answering as each test says.
class BattleUITest : public BaseFixture {
protected:
    BattleUITest() {
        engine::Localization::instance().setLanguage("ko");
        GameData::getInstance().setCurrentSpeed(100);
        engine::AdService::instance().reset();
        engine::AdService::instance().setLength(0);
        engine::Store::instance().reset();
        TavAdManager::getInstance().reset();
        setSaveSender([this](const SaveRequest& r) { pushes.push_back(r); });
    }
    ~BattleUITest() override {
        setSaveSender({});
        engine::AdService::instance().reset();
        engine::Store::instance().reset();
        TavAdManager::getInstance().reset();
        engine::Font::closeAll();
    }
    // Builds the scene; state the scene reads at its start is set before.
    void start() {
        BattleScene::build(world);
        scene = SceneGame::getInstance();
        frames(1);
        ui = UIManager::getInstance();
        popup = PopupManager::getInstance();
        over = ui->getUI(UI_GameOver::kName)->getComponent<UI_GameOver>();
    }
    // The server's answer to the last push.
    void answer(bool ok) {
        ASSERT_FALSE(pushes.empty());
        const SaveRequest r = pushes.back();
        engine::sendCommand(r.receiver, ok ? r.success : r.fail);
    }
    bool shown(const char* panel) const {
        engine::GameObject* o = ui->getUI(panel);
        return o && o->activeSelf();
    }
    std::string popupText() const {
        engine::GameObject* p = popup->m_PopupType == POPUPTYPE_OK ? popup->mp_PopupOK : popup->mp_PopupYESNO;
        return p->find("lblContents")->getComponent<engine::UILabel>()->text();
    }

    std::vector<SaveRequest> pushes;
    SceneGame* scene = nullptr;
    UIManager* ui = nullptr;
    PopupManager* popup = nullptr;
    UI_GameOver* over = nullptr;
};
