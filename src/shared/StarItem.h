#pragma once

#include <algorithm>
#include <cstdint>

#include "core/SVULong.h"
#include "shared/DataLoader.h"

// One planet stage: a row of "Datas/qark_stars".
class StarItem {
public:
    int32_t mn_Index = 0;
    int32_t mn_ImageIndex = 0;
    SVULong mn_BuyPrice;     // gold to develop to this stage
    SVULong mn_GoldPerTime;  // gold per hour
    SVULong mn_GoldMax;      // cap of the accumulated gold
    bool mbln_Start = false;      // the stage a new player starts at

    // Gold accumulated over `seconds`: the hourly rate pro rata, in single precision as the planet has
    // always counted, cut toward zero and held at the cap.
    uint64_t getAmount(int64_t seconds) const {
        if (seconds <= 0) return 0;
        const uint64_t rate = mn_GoldPerTime.get(), cap = mn_GoldMax.get();
        if (rate != 0 && static_cast<uint64_t>(seconds) > UINT64_MAX / rate) return cap;
        const float hours = static_cast<float>(rate * static_cast<uint64_t>(seconds)) / 3600.0f;
        if (hours >= static_cast<float>(cap)) return cap;  // also keeps the cast below in range
        return static_cast<uint64_t>(hours);
    }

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
