#pragma once

#include <cstdint>

#include "core/SVULong.h"
#include "data/DataLoader.h"

// One planet stage: a row of "Datas/qark_stars".
class StarItem {
public:
    int32_t mn_Index = 0;
    int32_t mn_ImageIndex = 0;
    SVULong mn_BuyPrice;     // gold to develop to this stage
    SVULong mn_GoldPerTime;  // gold per hour
    SVULong mn_GoldMax;      // cap of the accumulated gold
    bool mbln_Start = false;      // the stage a new player starts at

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0});
        io.column("Image", mn_ImageIndex, {0});
        io.column("Price", mn_BuyPrice, {0});
        io.column("GoldPerHour", mn_GoldPerTime, {1});
        io.column("GoldMax", mn_GoldMax, {1});
        io.column("Start", mbln_Start, DataLoader::Flag::One);
    }
};
