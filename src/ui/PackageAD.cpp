/*
 * Offers one shop package that can still be bought. Each time the component is enabled it gathers
 * the indices that pass checkBuy, picks one and hands it to set, which shows the matching picture,
 * remembers the shop item and writes its price on the button. cmd_Buy later passes that remembered
 * item to the shop. With nothing buyable, the children are hidden and the item is cleared, so a
 * buy command does nothing.
 */
#include "ui/PackageAD.h"

#include <algorithm>

#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/ui/UILabel.h"
#include "ui/ShopManager.h"
#include "util/SoundManager.h"

void PackageAD::onEnable() {
    ShopManager* shop = ShopManager::getInstance();
    std::vector<int> candidates;
    for (int i = 0, n = shop ? shop->getCount(SHOPITEMTYPE_PACKAGE) : 0; i < n; ++i)
        if (shop->getItem(SHOPITEMTYPE_PACKAGE, i)->checkBuy()) candidates.push_back(i);
    if (candidates.empty()) {
        mp_SelectedShopItem = nullptr;
        setChildren(false);
        return;
    }
    setChildren(true);
    int chosen = candidates.front();
    if (candidates.size() > 1) {
        // The preference is a place in the package list, not in candidates: with candidates {1, 3,
        // 4}, a preference of 3 is taken, while 2 is ignored and the draw decides.
        const bool preferred = mn_PreferADIndex != -1 &&
                               std::find(candidates.begin(), candidates.end(), mn_PreferADIndex) != candidates.end();
        // Without a preference the last candidate is never drawn.
        chosen = preferred ? mn_PreferADIndex
                           : candidates[engine::Random::range(0, static_cast<int>(candidates.size()) - 1)];
    }
    set(chosen);
}

void PackageAD::set(int nIndex) {
    // Pictures share their index with the package list; an index past the last picture hides them
    // all, yet the item is still selected.
    for (size_t i = 0; i < mp_Screen.size(); ++i)
        if (mp_Screen[i]) mp_Screen[i]->setActive(static_cast<int>(i) == nIndex);
    ShopManager* shop = ShopManager::getInstance();
    mp_SelectedShopItem = shop ? shop->getItem(SHOPITEMTYPE_PACKAGE, nIndex) : nullptr;
    if (!mp_SelectedShopItem || !mp_BtnBuy) return;
    if (engine::GameObject* price = mp_BtnBuy->find("lblPrice"))
        if (auto* label = price->getComponent<engine::UILabel>()) label->setText(mp_SelectedShopItem->getPriceString());
}

void PackageAD::cmd_Buy() {
    playEffect("BUTTON");
    if (mp_SelectedShopItem)
        if (ShopManager* shop = ShopManager::getInstance()) shop->buyItem(mp_SelectedShopItem);
}

void PackageAD::setChildren(bool on) {
    for (engine::GameObject* child : gameObject()->children()) child->setActive(on);
}

const engine::CommandMap* PackageAD::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<PackageAD>({
        {"cmd_Buy", &PackageAD::cmd_Buy},
        {"setEnable", &PackageAD::setEnable},
        {"setDisable", &PackageAD::setDisable},
    });
    return &map;
}
