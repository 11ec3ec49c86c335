#include <gtest/gtest.h>

#include <functional>

#include "battle/BattleScene.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/Localization.h"
#include "engine/MainLoop.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/UIButton.h"
#include "net/GameListManager.h"
#include "progression/SkinManager.h"
#include "support/Tutorials.h"
#include "support/WindowShot.h"
#include "ui/UIManager.h"
#include "ui/UI_Shop.h"
#include "ui/UI_Tutorial.h"

using namespace engine;

namespace {

// One frame of the real battle in a window, after `open` has set the scene up at frame 20; the picture of the
// last frame is saved under the build's screenshots as `name`.bmp. True when the run ended well and saved it.
bool shoot(const std::string& name, const std::string& language, const std::function<void(UIManager&)>& open) {
    Localization::instance().setLanguage(language);
    SceneManager::add("SceneGame", BattleScene::build);
    MainLoopOptions options;
    options.frames = 60;
    options.seed = 5;
    options.beforeFrame = [&](int frame) {
        if (frame == 20) open(*UIManager::getInstance());
    };
    const bool shot = runAndShoot(name, "SceneGame", options);
    Localization::instance().setLanguage("ko");
    return shot;
}

void playerOnLevel(int level, int rating, bool tutorialsSeen) {
    GameData& data = GameData::getInstance();
    data = GameData();
    data.setLevel(level);
    data.setStar(rating);
    data.setGold(125000);
    data.setCash(340);
    if (tutorialsSeen) markTutorialsSeen();
}

// The screens of the options, the rating, a tutorial page over the battle and the English HUD, each saved
// as a picture to look at.
TEST(WindowUI, ScreensOfTheOptionsTheRatingATutorialPageAndTheEnglishHud) {
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";
    playerOnLevel(9, -1, true);
    EXPECT_TRUE(shoot("options_panel", "ko", [](UIManager& ui) { ui.cmd_Option_Open(); }));
    playerOnLevel(9, -1, true);
    EXPECT_TRUE(shoot("options_controls", "ko", [](UIManager& ui) {
        ui.cmd_Option_Open();
        ui.getUI("UI_Option")->find("Grid/btnControls")->getComponent<engine::UIButton>()->click();
    }));
    playerOnLevel(9, -1, true);
    EXPECT_TRUE(shoot("rating_panel", "ko", [](UIManager& ui) {
        ui.showUI("UI_Option");
        sendCommand(ui.getUI("UI_Option"), "cmd_Evaluation");
    }));
    playerOnLevel(0, -1, false);
    EXPECT_TRUE(shoot("tutorial_page", "ko", [](UIManager& ui) {
        // The first page is up from the start; the bomb page follows it.
        sendCommand(ui.getUI("UI_Tutorial"), "cmd_Close");
        sendCommand(ui.getUI("UI_Ingame"), "cmd_Item_Bomb");
    }));
    playerOnLevel(0, -1, false);
    EXPECT_TRUE(shoot("tutorial_first_page_english", "en", [](UIManager&) {}));
    playerOnLevel(4, -1, true);
    EXPECT_TRUE(shoot("hud_english", "en", [](UIManager&) {}));
    playerOnLevel(9, -1, true);
    EXPECT_TRUE(shoot("options_panel_english", "en", [](UIManager& ui) { ui.cmd_Option_Open(); }));
    GameData::getInstance() = GameData();
}

// A fetched list of promoted games, one in each state, without a service.
void promotedGames() {
    GameListManager* games = GameListManager::getInstance();
    games->clearTocList();
    const char* names[][2] = {{"별빛 수호대", "com.example.stars"}, {"포켓 농장", "com.example.farm"}, {"드래곤 러시", "com.example.dragon"}};
    for (int i = 0; i < 3; ++i) {
        auto item = std::make_unique<GameListItem>();
        item->mn_Index = i;
        item->mstr_Name = names[i][0];
        item->mstr_PackageName = names[i][1];
        item->mbln_Featured = i == 0;
        item->m_State = static_cast<GAMELISTITEM_STATE>(i);
        games->addTocList(std::move(item));
    }
    games->m_State = GAMELIST_STATE_WAIT;
}

// Each tab of the shop.
TEST(WindowUI, ShopTabs) {
    if (!MainLoop::displayAvailable()) GTEST_SKIP() << "no display";
    playerOnLevel(9, -1, true);
    EXPECT_TRUE(shoot("shop_cash", "ko", [](UIManager& ui) { ui.openShop(SHOPMODE_CASH); }));
    EXPECT_TRUE(shoot("shop_package", "ko", [](UIManager& ui) { ui.cmd_Shop_Package_Open(); }));
    EXPECT_TRUE(shoot("shop_free_gems", "ko", [](UIManager& ui) {
        promotedGames();
        ui.cmd_Shop_FreeArtefact_Open();
    }));
    // Some blocks of the first skin owned and the skin worn; a second skin shown.
    SkinManager& skins = SkinManager::getInstance();
    skins.resetSkin();
    SkinGroup* first = skins.getOpenItem(0);
    for (auto& [key, block] : first->mdic_Items)
        if (key % 2 == 0) block.setHave(true);
    skins.setUse(first->mn_Index);
    EXPECT_TRUE(shoot("shop_skin", "ko", [](UIManager& ui) { ui.cmd_Shop_Skin_Open(); }));
    GameData::getInstance().setCash(500);
    EXPECT_TRUE(shoot("shop_skin_ten_blocks", "ko", [](UIManager& ui) {
        ui.cmd_Shop_Skin_Open();
        sendCommand(ui.getUI(UI_Shop::kName), "cmd_Skin_BuyTen");
    }));
    skins.resetSkin();
    GameData::getInstance() = GameData();
}

}  // namespace
