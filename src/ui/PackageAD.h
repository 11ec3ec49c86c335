#pragma once
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
}
class ShopItem;

// The package offer that the OK and YES/NO popups can carry: one shop package the player can still buy, with
// its picture and price and a button that buys it. It chooses its package each time it becomes active.
class PackageAD : public engine::Component {
public:
    engine::GameObject* mp_BtnBuy = nullptr;  // has a child label "lblPrice"
    std::vector<engine::GameObject*> mp_Screen;  // one picture per package, by its place in the package list
    ShopItem* mp_SelectedShopItem = nullptr;
    int mn_PreferADIndex = -1;  // the package to show first when it is buyable; -1: none

    void set(int nIndex);
    void cmd_Buy();
    void setEnable() { setChildren(true); }
    void setDisable() { setChildren(false); }

    void onEnable() override;
    const engine::CommandMap* commands() const override;

private:
    void setChildren(bool on);
};
