#include "data/MakeNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Cuts toward zero; a value beyond the 64-bit range saturates rather than being undefined.
uint64_t truncToU64(float f) {
    if (!(f > 0.0f)) return 0;  // also NaN
    constexpr float kTwoTo64 = 18446744073709551616.0f;
    if (f >= kTwoTo64) return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(f);
}

}  // namespace

void MakeNumber::setValue(int nLevelMax, uint64_t nDefault, float add1, float add2) {
    mn_LevelMax = nLevelMax;
    mn_Default = nDefault;
    mf_Add1 = add1;
    mf_Add2 = add2;
    mlst_Values.clear();  // values of other parameters would be wrong
}

uint64_t MakeNumber::getValue(int nLevel) const {
    if (nLevel < 0) return 0;
    const int key = std::min(nLevel, mn_LevelMax);
    if (key < 0) return 0;
    const auto index = static_cast<size_t>(key);
    if (index < mlst_Values.size()) return mlst_Values[index];

    // The level 0 value already takes one growth step. Every product and the sum stay in single
    // precision: values above 2^24 lose their low digits, and the curve's numbers depend on that.
    uint64_t v = mlst_Values.empty() ? mn_Default : mlst_Values.back();
    for (size_t i = mlst_Values.size(); i <= index; ++i) {
        const float grown = static_cast<float>(v) * mf_Add1;
        const float step = static_cast<float>(i) * mf_Add2;
        const float sum = grown + step;
        v = truncToU64(sum);
        mlst_Values.push_back(v);
    }
    return v;
}

int MakeNumber::getLevel(uint64_t amount) const {
    if (mn_LevelMax < 0) return mn_LevelMax;
    for (int level = 0; level <= mn_LevelMax; ++level)
        if (amount < getValue(level)) return level;
    return mn_LevelMax;
}
