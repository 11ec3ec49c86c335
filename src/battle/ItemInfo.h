#pragma once

#include <cstdint>
#include <string>

#include "data/DataLoader.h"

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
