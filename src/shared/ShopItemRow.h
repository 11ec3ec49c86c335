#pragma once

#include <cstdint>
#include <string>

#include "shared/DataLoader.h"

enum SHOPITEMTYPE : int32_t {
    SHOPITEMTYPE_CASH = 0,
    SHOPITEMTYPE_PACKAGE = 1,
    SHOPITEMTYPE_EVENT = 2,
};

// One shop entry as "Datas\qark_shop" (or "Datas\qark_shopios") carries it. The game's ShopItem adds
// its purchases; the game server reads these rows alone for the daily packages the shop sells.
struct ShopItemRow {
    int32_t mn_Index = 0;
    SHOPITEMTYPE m_Type = SHOPITEMTYPE_CASH;
    int32_t mn_SubIndex = 0;
    std::string mstr_Prefab;
    std::string mstr_Name;
    std::string mstr_Price;    // shown in Korean
    std::string mstr_PriceEx;  // shown in every other language
    std::string mstr_Purchase;
    std::string mstr_PurchaseOnestore;
    std::string mstr_Product;  // grant string of key and value pairs joined by "|"
    bool mbln_FlatSumSystem = false;  // delivers day by day over a period
    bool mbln_Repurchase = false;

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0});
        io.column("Type", m_Type, {0, 2});
        io.column("SubIndex", mn_SubIndex, {0});
        io.column("Prefab", mstr_Prefab);
        io.column("Name", mstr_Name);
        io.column("Subscription", mbln_FlatSumSystem, DataLoader::Flag::NonZero);
        io.column("Repurchase", mbln_Repurchase, DataLoader::Flag::NonZero);
        io.column("Price", mstr_Price);
        io.column("PriceEx", mstr_PriceEx);
        io.column("Purchase", mstr_Purchase);
        io.column("PurchaseOnestore", mstr_PurchaseOnestore);
        io.column("Product", mstr_Product);
    }
};
