#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "shared/DailyPackage.h"

namespace server {

// The daily packages the shop sells, read from the subscription entries of the shop tables, so a
// push can only start a package whose grant string and day count the game itself would pay.
class DailyPackages {
public:
    // Reads "Datas\qark_shop" and "Datas\qark_shopios" under the asset root. Says once on stderr
    // when neither sells a daily package: every daily-package push is then refused.
    static DailyPackages load();

    bool sells(std::string_view grant, int64_t days) const;
    bool empty() const { return mlst_Packages.empty(); }

private:
    std::vector<DailyPackage> mlst_Packages;
};

}  // namespace server
