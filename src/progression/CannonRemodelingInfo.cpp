/*
 * Works out a remodelling line's value and gold price from two curves, each fed by its own columns
 * of the row, and turns them into display text. A curve is built at the first request, so later
 * changes to its columns have no effect.
 */
#include "progression/CannonRemodelingInfo.h"

#include <algorithm>

#include "data/MakeNumber.h"
#include "shared/UIFormat.h"
#include "util/TavLocal.h"
#include "util/TavText.h"

namespace {

// The curve is set once, on first use, and then keeps its cache.
const MakeNumber& curve(std::shared_ptr<MakeNumber>& number, int32_t levelMax, uint64_t start, int32_t factor,
                        int32_t step) {
    if (!number) {
        number = std::make_shared<MakeNumber>();
        // Factor and step are kept in hundredths: a column of 150 reaches the curve as 1.5.
        number->setValue(levelMax, start, static_cast<float>(factor) / 100.0f, static_cast<float>(step) / 100.0f);
    }
    return *number;
}

}  // namespace

std::string CannonRemodelingInfo::getPriceString() { return TavText::getIntToString(getPrice()); }

int32_t CannonRemodelingInfo::getValue(int32_t nLevel) {
    // A negative default would wrap to a huge unsigned start, so it counts as 0.
    const MakeNumber& number = curve(mp_ValueNumber, mn_LevelMax, static_cast<uint64_t>(std::max(mn_ValueDefault, 0)),
                                     mn_ValueLevel1, mn_ValueLevel2);
    return static_cast<int32_t>(number.getValue(nLevel));
}

uint64_t CannonRemodelingInfo::getPrice(int32_t nLevel) {
    return curve(mp_PriceNumber, mn_LevelMax, mn_PriceDefault, mn_PriceLevel1, mn_PriceLevel2).getValue(nLevel);
}

std::string CannonRemodelingInfo::getExplain() {
    return fillFormat(TavLocal::get(mstr_Explain), {std::to_string(getValue(getLevel()))});
}
