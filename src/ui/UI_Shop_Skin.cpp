// The shop's skin tab. Until the skin catalogue is in the game the tab lists nothing and its commands do
// nothing; closing the shop still pushes the base's layout.
#include "ui/SaveAndPush.h"
#include "ui/UIManager.h"
#include "ui/UI_Shop.h"
#include "util/SoundManager.h"

void UI_Shop::cmd_Close() {
    playEffect("BUTTON");
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI(kName);
    saveAndPush("SAVECNT|SETINFO|SETLEVEL", "상점아웃:스킨설정-1");
}
void UI_Shop::refresh_Skin() {}
void UI_Shop::cmd_skin_Select(int) {}
void UI_Shop::cmd_Skin_Buy(int) {}
void UI_Shop::cmd_Skin_Temp_Buy() {}
void UI_Shop::cmd_Skin_Buy_Complete() {}
void UI_Shop::cmd_Skin_BuyOne() {}
void UI_Shop::cmd_Skin_BuyOneDo() {}
void UI_Shop::cmd_Skin_BuyTen() {}
void UI_Shop::cmd_SkinBuyTenDo() {}
void UI_Shop::cmd_Skin_OpenNew() {}
void UI_Shop::buyBlocks(int, int, const char*) {}
