#pragma once

#include <cstdint>
#include <string>

#include "core/SVInt.h"
#include "data/DataLoader.h"

// One block of a skin: a row of "Datas/qark_skindata" and whether the player owns it.
class SkinItem {
public:
    int32_t mn_Index = 0;
    int32_t mn_Type = 0;        // position of its skin in the skin list
    int32_t mn_SubIndex1 = 0;   // track of the base position it sits on
    int32_t mn_SubIndex2 = 0;   // number of that position on its track
    int32_t mn_Percent = 0;     // weight in random draws
    std::string mstr_Prefab;    // picture among the children of its skin's template
    SVInt msv_Have;             // 1 when owned

    int32_t getIndexKey() const { return mn_SubIndex1 * 100 + mn_SubIndex2; }

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0});
        io.column("Skin", mn_Type, {0});
        io.column("Track", mn_SubIndex1, {0, 9});
        io.column("Number", mn_SubIndex2, {0, 59});
        io.column("Weight", mn_Percent, {1});
        io.column("Prefab", mstr_Prefab);
    }
};
