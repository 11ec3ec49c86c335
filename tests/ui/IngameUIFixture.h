#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/EngineFixture.h"
#include "engine/Localization.h"
#include "engine/Settings.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "ui/IngameUIBuilder.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UI_Counter.h"

// Stands in for the battle scene: writes the answers it gets into the journal.
struct SceneStandIn : engine::Component {
    explicit SceneStandIn(std::vector<std::string>* journal) : mp_Journal(journal) {}
    void cmd_Exit() { mp_Journal->push_back("cmd_Exit"); }
    void cmd_Shop_Open() { mp_Journal->push_back("cmd_Shop_Open"); }
    void cmd_No() { mp_Journal->push_back("cmd_No"); }
    void cmd_Again() {
        mp_Journal->push_back("cmd_Again");
        PopupManager::getInstance()->show(POPUPTYPE_OK, "second", "", gameObject(), "", "");
    }
    const engine::CommandMap* commands() const override {
        static const engine::CommandMap map = engine::CommandMap::of<SceneStandIn>({
            {"cmd_Exit", &SceneStandIn::cmd_Exit},
            {"cmd_Shop_Open", &SceneStandIn::cmd_Shop_Open},
            {"cmd_No", &SceneStandIn::cmd_No},
            {"cmd_Again", &SceneStandIn::cmd_Again},
        });
        return &map;
    }
    std::vector<std::string>* mp_Journal;
};

// A settings folder of this test process alone: saves of tests running side by side never meet.
inline void useOwnSettingsFolder() {
    engine::Settings::useFolder(std::filesystem::temp_directory_path() /
                                ("karbel-ui-test-" + std::to_string(::getpid())));
}

// The battle's UI as the game builds it, with a stand-in scene, on a fresh player state.
class IngameUITest : public EngineTest {
protected:
    IngameUITest() {
        useOwnSettingsFolder();
        engine::Localization::instance().setLanguage("ko");  // the texts under test are the Korean ones
        // The player state is the process's own: a test run before this one (speeds bought, levels
        // reached) must not show here.
        GameData& data = GameData::getInstance();
        data = GameData();
        data.setStar(-1);
        data.setItem_Bomb(0);
        data.setItem_Electric(0);
        data.setItem_Overhit(0);
        scene = world.create("SceneGame");
        scene->addComponent<SceneStandIn>(&journal);
        uiRoot = IngameUIBuilder::build(world, scene);
        frames(1);
        ui = UIManager::getInstance();
        popup = PopupManager::getInstance();
    }

    // The screens that carry most badges come later; every empty badge slot gets a plain hidden badge.
    void fillMissingCounters() {
        for (auto& counter : ui->mp_Counters)
            if (!counter) {
                engine::GameObject* o = world.create("Counter", uiRoot);
                counter = o->addComponent<UI_Counter>();
                counter->mlbl_Text = world.create("Label", o)->addComponent<engine::UILabel>();
                o->setActive(false);
            }
    }

    static std::string text(engine::GameObject* o, std::string_view child) {
        engine::GameObject* c = o ? o->find(child) : nullptr;
        auto* l = c ? c->getComponent<engine::UILabel>() : nullptr;
        return l ? l->text() : "<none>";
    }

    engine::GameObject* scene;
    engine::GameObject* uiRoot;
    UIManager* ui;
    PopupManager* popup;
};
