#pragma once
#include <string>

// The pickup templates "Item_0" ... (one per picture number of the item table). Registered once
// before the battle scene is built.
class ItemPrefabs {
public:
    static constexpr int kCount = 13;

    static void add();
    static std::string templateName(int nPrefab) { return "Item_" + std::to_string(nPrefab); }
};
