// The shop screen against a real karbel-server: gems bought through the store stand-in, a skin bought with
// them and worn, and the skin still worn after the game starts again.
#include "NetScreenFixture.h"
#include "engine/ui/UIButton.h"
#include "progression/SkinManager.h"
#include "ui/IngameUIBuilder.h"
#include "ui/ShopManager.h"
#include "ui/UIManager.h"
#include "ui/UI_Shop.h"

namespace {

class ShopServerTest : public ServerScreenTest {
protected:
    ShopServerTest() {
        SkinManager::getInstance().resetSkin();
        net->cmd_Synchronize("로그인", caller, "cmd_OK", "cmd_Fail");  // as the lobby does after its login
        settle();
        IngameUIBuilder::build(world, world.create("SceneGame"));
        frames(1);
        ui = UIManager::getInstance();
        shop = ui->getUI(UI_Shop::kName)->getComponent<UI_Shop>();
    }
    ~ShopServerTest() override { SkinManager::getInstance().resetSkin(); }
    engine::GameObject* row(engine::GameObject* page, int n) {
        int live = 0;
        for (engine::GameObject* r : page->find("Scroll View/Grid")->children())
            if (!r->name().empty() && live++ == n) return r;
        return nullptr;
    }
    static void click(engine::GameObject* row, std::string_view button) {
        row->find(button)->getComponent<engine::UIButton>()->click();
    }
    UIManager* ui = nullptr;
    UI_Shop* shop = nullptr;
};

TEST_F(ShopServerTest, GemsFromTheStoreBuyASkinThatStaysWornAcrossRestarts) {
    GameData& data = GameData::getInstance();
    SkinManager& skins = SkinManager::getInstance();
    ui->openShop(SHOPMODE_CASH);
    ShopManager* catalogue = ShopManager::getInstance();
    const int packs = catalogue->getCount(SHOPITEMTYPE_CASH);
    ASSERT_GT(packs, 0);
    click(row(shop->mp_CashShop, packs - 1), "Button");  // the largest pack
    settle();
    const uint64_t bought = data.getCash();
    ASSERT_GT(bought, 1000u);

    ui->cmd_Shop_Skin_Open();
    ASSERT_GT(skins.getOpenCount(), 0);
    SkinGroup* group = skins.getOpenItem(0);
    click(row(shop->mp_Skin, 0), "BtnBuy");
    PopupManager::getInstance()->cmd_YES();
    settle();
    EXPECT_EQ(group->countNotHave(), 0);
    EXPECT_EQ(data.getCash(), bought - uint64_t(group->mn_Price));
    frames(1);
    click(row(shop->mp_Skin, 0), "BtnUse");
    EXPECT_EQ(skins.getUse(), group->mn_Index);
    shop->cmd_Close();
    settle();
    EXPECT_EQ(sentJson()["LOGDATA"], "상점아웃:스킨설정" + std::to_string(group->mn_Index));

    // Started again from the local save.
    skins.resetSkin();
    data = GameData();
    data.load();
    EXPECT_EQ(skins.getUse(), group->mn_Index);
    EXPECT_EQ(data.getCash(), bought - uint64_t(group->mn_Price));

    // Started again on another device: the server's copy.
    skins.resetSkin();
    restartFromServer();
    EXPECT_EQ(skins.getUse(), group->mn_Index);
    EXPECT_EQ(group->countNotHave(), 0);
    EXPECT_EQ(data.getCash(), bought - uint64_t(group->mn_Price));
}

}  // namespace
