#include <gtest/gtest.h>

#include <functional>

#include "battle/BattleScene.h"
#include "battle/SceneGame.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/MainLoop.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "progression/CannonManager.h"
#include "progression/SkinManager.h"
#include "support/Tutorials.h"
#include "support/WindowShot.h"
#include "ui/CannonOptionItem_Compose.h"
#include "ui/IngameUIFixture.h"
#include "ui/UIManager.h"
#include "ui/UI_Upgrade.h"

using namespace engine;

namespace {

// Sizes of the shots: a phone's portrait screen and a landscape desktop window.
struct Size {
    int w, h;
    const char* name;
};
constexpr Size kSizes[] = {{540, 960, "540x960"}, {1280, 720, "landscape"}};

// A player a while into the game: gold, slots and levels bought, option cannons of several grades.
void progressedPlayer() {
    GameData& data = GameData::getInstance();
    data = GameData();
    markTutorialsSeen();  // the first battle's page would cover the screen
    data.setLevel(12);
    data.setGold(48'500);
    data.setCash(120);
    CannonManager& cannons = CannonManager::getInstance();
    cannons.load();
    cannons.getCannonSlot(0)->setLevel(14);
    cannons.getCannonSlot(1)->setOpen(true);
    cannons.getCannonSlot(1)->setLevel(6);
    cannons.getCannonSlot(2)->setOpen(true);
    cannons.getCannonSlotIndex(8)->setOpen(true);
    cannons.getRemodelingInfo(0)->setLevel(5);
    cannons.getRemodelingInfo(2)->setLevel(2);
    Random::seed(21);
    for (int i = 0; i < 7; ++i) cannons.makeCannonOption(12);
    cannons.getCannonOptions(1)->setGrade(CANNONOPTION_GRADE_RARE);
    cannons.getCannonOptions(2)->setGrade(CANNONOPTION_GRADE_LEGEND);
    cannons.getCannonOptions(3)->setLevel(1);
    cannons.equipCannonOption(7, cannons.getCannonOptions(2));
    for (int i = 0; i < 4; ++i) cannons.getCannonOptions(i)->mbln_New = false;
}

UI_Upgrade* upgrade() {
    return UIManager::getInstance()->getUI("UI_Upgrade")->getComponent<UI_Upgrade>();
}

// Runs the battle in a window, opens the upgrade screen at frame 20, calls `stage` at frame 25 and saves the
// last frame as screenshots/upgrade_<name>_<size>.bmp.
void shoot(const std::string& name, const std::function<void()>& stage) {
    for (const Size& size : kSizes) {
        progressedPlayer();
        const std::string shot = "upgrade_" + name + "_" + size.name;
        MainLoopOptions options;
        options.frames = 40;
        options.seed = 1;
        options.windowWidth = size.w;
        options.windowHeight = size.h;
        options.beforeFrame = [&](int frame) {
            if (frame == 20) sendCommand(World::current().find("UI_Ingame"), "cmd_Upgrade_Open");
            if (frame == 25) stage();
        };
        EXPECT_TRUE(runAndShoot(shot, "SceneGame", options)) << shot;
    }
}

}  // namespace

// Every page of the upgrade screen and its option-cannon panels, in a real window, for the eye.
TEST(WindowUI, UpgradeScreenShots) {
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";
    useOwnSettingsFolder();
    Localization::instance().setLanguage("ko");
    SceneManager::add("SceneGame", BattleScene::build);
    shoot("main", [] { upgrade()->cmd_CategorySet_0(); });
    shoot("option", [] {
        upgrade()->cmd_CategorySet_1();
        upgrade()->cmd_OptionItemSelect(2);
    });
    shoot("optiongrid", [] { upgrade()->cmd_CategorySet_1(); });
    // A worn skin: its blocks under the base's cannons and on the closed slots shown.
    shoot("optionskin", [] {
        SkinManager& skins = SkinManager::getInstance();
        skins.getItem(3)->setAllHave();
        skins.setUse(3);
        if (SceneGame* game = SceneGame::getInstance()) game->cmd_Refresh_PlayerUnit();
        upgrade()->cmd_CategorySet_1();
    });
    SkinManager::getInstance().load();
    shoot("remodel", [] { upgrade()->cmd_CategorySet_2(); });
    shoot("merge", [] {
        upgrade()->cmd_CategorySet_1();
        upgrade()->cmd_OptionItemSelect(0);
        sendCommand(upgrade()->mp_OptionCannon_Select, "cmd_Compose");
        auto* compose = upgrade()->mp_OptionCannon_Compose->getComponent<CannonOptionItem_Compose>();
        GameObject* dragged = compose->mlst_Objects.back().get();
        auto* icon = dragged->getComponent<UI_ComposeItem>();
        const Vec2 from = dragged->position();
        icon->onUIDragStart(from);
        icon->onUIDrag({}, from + (compose->mlst_Objects.front().get()->position() - from) * 0.8f);
    });
    shoot("autosell", [] {
        upgrade()->cmd_CategorySet_1();
        sendCommand(upgrade()->gameObject(), "cmd_AutoSell_Open");
    });
}
