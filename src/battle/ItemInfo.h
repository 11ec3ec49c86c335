#pragma once

#include <cstdint>
#include <string>

#include "shared/DataLoader.h"

enum ITEMAPPLY_TYPE : int32_t {
    ITEMAPPLY_TYPE_BUFF = 0,
    ITEMAPPLY_TYPE_IMMIDIATELY = 1,
};

// One pickup kind: a row of "Datas/qark_items"; kind n sits at position n.
class ItemInfo {
public:
    int32_t mn_Index = 0;
    std::string mstr_Name;
    std::string mstr_Explain;  // message format with {0} and {1}
    int32_t mn_Prefab = 0;
    int32_t mn_DefaultValue1 = 0;
    int32_t mn_DefaultValue2 = 0;
    int32_t mn_Percent = 0;  // weight in random drops
    ITEMAPPLY_TYPE m_ApplyType = ITEMAPPLY_TYPE_BUFF;

    // "img_Item_" and the prefab number: the item's picture and its HUD marker's child.
    std::string getItemImageName() const;
    // The localised message with {0} and {1}; -1 stands for the row's own value.
    std::string getItemExplain(int64_t nValue1, int64_t nValue2) const;
    int64_t getItemValue1() const { return mn_DefaultValue1; }
    int64_t getItemValue2() const { return mn_DefaultValue2; }

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0});
        io.column("Name", mstr_Name);
        io.column("Explain", mstr_Explain);
        io.column("Prefab", mn_Prefab, {0});
        io.column("Value1", mn_DefaultValue1, {0});
        io.column("Value2", mn_DefaultValue2, {0});
        io.column("Weight", mn_Percent, {0});
        io.column("Apply", m_ApplyType, {0, 1});
    }
};
