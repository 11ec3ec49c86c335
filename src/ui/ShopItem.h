#pragma once

#include <string>
#include <vector>

#include "shared/ShopItemRow.h"

// One shop entry: a row of "Datas\qark_shop" (or "Datas\qark_shopios") and its purchases.
class ShopItem : public ShopItemRow {
public:
    std::vector<std::string> mlst_Purchased;

    // Offered now: a subscription while none runs, any other entry while it may be bought again or never was.
    bool checkBuy() const;
    // The price text of the current language.
    std::string getPriceString() const;
    // Whether every artefact in the contents still takes the levels the contents add to it.
    bool checkArtefact() const;
};
