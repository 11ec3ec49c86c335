/*
 * Collects the distinct daily packages found in flat-sum shop rows and tells whether a grant
 * string and day count belong to one of them. load() reads both tables into a single list, and
 * sells() then searches it without touching the tables again.
 */
#include "server/DailyPackages.h"

#include <algorithm>
#include <cstdio>

#include "shared/DataLoader.h"
#include "shared/TavSave.h"
#include "shared/Resources.h"
#include "shared/ShopItemRow.h"

namespace server {

DailyPackages DailyPackages::load() {
    DailyPackages packages;
    for (const char* table : {"Datas\\qark_shop", "Datas\\qark_shopios"}) {
        std::vector<ShopItemRow> rows;
        // A table that cannot be read is skipped, so either one alone can fill the list.
        if (!DataLoader::readTable(table, rows)) continue;
        for (const ShopItemRow& row : rows) {
            if (!row.mbln_FlatSumSystem) continue;
            // The product's pairs as the purchase pays them: it stops at a pair without an amount.
            TavSave reader;
            reader.setData(row.mstr_Product);
            // Key and amount alternate in the text, so both are read even for a key that names no
            // package; skipping the amount would shift every later pair.
            for (auto key = reader.getString(); key && !key->empty(); key = reader.getString()) {
                const auto amount = reader.getInt();
                if (!amount || *amount < 0) break;
                const auto package = DailyPackage::find(*key);
                if (package && std::find(packages.mlst_Packages.begin(), packages.mlst_Packages.end(), *package) ==
                                   packages.mlst_Packages.end())
                    packages.mlst_Packages.push_back(*package);
            }
        }
    }
    if (packages.empty())
        std::fprintf(stderr, "no daily package in the shop tables under %s: daily-package purchases are refused\n",
                     engine::Resources::root().string().c_str());
    return packages;
}

bool DailyPackages::sells(std::string_view grant, int64_t days) const {
    // Both values must match within the same package; an empty list matches nothing.
    return std::any_of(mlst_Packages.begin(), mlst_Packages.end(), [&](const DailyPackage& p) {
        return p.mstr_DailyReward == grant && p.mn_DailyCount == days;
    });
}

}  // namespace server
