#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SVInt.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
}

enum SHOPMODE : int {
    SHOPMODE_CASH = 0,
    SHOPMODE_PACKAGE = 1,
    SHOPMODE_FREEARTEFACT = 2,  // free gems for installing recommended games
    SHOPMODE_SKIN = 3,
};

// The shop "UI_Shop" of the battle scene: four tabs over gem packs, packages, free gems for recommended
// games and skins. Gem packs and packages are bought through the shop's catalogue and the store; skins are
// bought whole with gems, or block by block at random (one for 10 gems, ten at a price that falls with each
// retry from the result viewer).
class UI_Shop : public engine::Component {
public:
    static constexpr const char* kName = "UI_Shop";
    static constexpr int kModeCount = 4;
    static constexpr int kBuyOnePrice = 10;
    static constexpr int kBuyTenPrice = 95;     // the first ten-draw after pressing its button
    static constexpr int kBuyTenStep = 5;       // each retry costs this much less
    static constexpr int kBuyTenFloor = 80;     // down to this

    std::string mPrefab_ShopItem, mPrefab_TocItem, mPrefab_SkinItem;
    engine::GameObject* mp_CashShop = nullptr;
    engine::GameObject* mp_PackageShop = nullptr;
    engine::GameObject* mp_FreeArtefactShop = nullptr;
    engine::GameObject* mp_Skin = nullptr;
    engine::GameObject* mp_CashButton = nullptr;  // each tab button has the children "check" and "Counter"
    engine::GameObject* mp_PackageButton = nullptr;
    engine::GameObject* mp_FreeArtefactButton = nullptr;
    engine::GameObject* mp_SkinButton = nullptr;
    std::vector<std::string> mPrefab_Cashes;    // gem-pack pictures, by template name
    std::vector<std::string> mPrefab_Packages;  // package pictures, by template name
    engine::GameObject* mp_SkinResult = nullptr;  // carries the reveal viewer of random block draws
    SHOPMODE m_Mode = SHOPMODE_CASH;
    int mn_TempSkinIndex = 0;
    SVInt msv_SkinBuyPriceTen;
    int mn_WorkPackageItem = 0;

    // What the panel settles when it is made: the free-gems tab only where the game speaks Korean.
    void onCreated();

    void setMode(int mode);
    void setMode_Cash();
    void setMode_Package();
    void setMode_FreeArtefact();
    void setMode_Skin();
    void cmd_Close();
    int getBuyTenPrice() const { return msv_SkinBuyPriceTen.get(); }
    void setBuyTenPrice(int nPrice) { msv_SkinBuyPriceTen.set(nPrice); }

    void refresh_Cash();
    void refresh_Package();
    void refresh_FreeArtefact();
    void refresh_Skin();

    void cmd_Purchase_Cash(int n);
    void cmd_Purchase_Package(int n);
    void cmd_Purchase_Package_Do();
    void cmd_Purchase_FreeArtefact(int n);
    void cmd_Purchase_FreeArtefact_Complete();
    void cmd_Purchase_FreeArtefact_Fail();

    void cmd_skin_Select(int n);
    void cmd_Skin_Buy(int nIndex);
    void cmd_Skin_Temp_Buy();
    void cmd_Skin_Buy_Complete();
    void cmd_Skin_BuyOne();
    void cmd_Skin_BuyOneDo();
    void cmd_Skin_BuyTen();
    void cmd_SkinBuyTenDo();
    void cmd_Skin_OpenNew();

    const engine::CommandMap* commands() const override;

private:
    // An OK popup without a receiver; header and text are localised here.
    static void popupOK(const char* header, const char* text);
    // Binds the button at `path` under a row.
    static void bind(engine::GameObject* row, std::string_view path, std::function<void()> click);
    std::array<engine::GameObject*, kModeCount> pages() const;
    std::array<engine::GameObject*, kModeCount> buttons() const;
    // Empties a page's grid and returns it (null when the page has none).
    engine::GameObject* clearGrid(engine::GameObject* page) const;
    engine::GameObject* addRow(engine::GameObject* grid, const std::string& prefab) const;
    void reposition(engine::GameObject* grid) const;
    // One or ten random blocks for `price` gems; the retry runs `retry` again.
    void buyBlocks(int count, int price, const char* retry);
};
