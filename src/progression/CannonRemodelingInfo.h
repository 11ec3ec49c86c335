#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/SVInt.h"
#include "shared/CannonRows.h"

class MakeNumber;

// One remodelling line, a permanent stat upgrade bought with gold: a row of
// "Datas/qark_remodeling" (row i is the line of type i) and the player's level on it.
class CannonRemodelingInfo : public CannonRemodelingRow {
public:
    SVInt msv_Level;
    // Built on first use; shared so that the table tool can hold rows without the curve code.
    std::shared_ptr<MakeNumber> mp_ValueNumber;
    std::shared_ptr<MakeNumber> mp_PriceNumber;

    int32_t getValue(int32_t nLevel);
    uint64_t getPrice(int32_t nLevel);
    uint64_t getPrice() { return getPrice(msv_Level.get()); }
    std::string getPriceString();
    void setLevel(int32_t n) { msv_Level.set(n); }
    int32_t getLevel() const { return msv_Level.get(); }
    void addLevel() { msv_Level.add(1); }
    // The highest level reached is mn_LevelMax - 1.
    bool canLevelUp() const { return msv_Level.get() + 1 < mn_LevelMax; }
    // The localised explanation filled with the value at the current level.
    std::string getExplain();
};
