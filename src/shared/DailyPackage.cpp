/*
 * Compares the grant key exactly and, on a match, returns the daily grant with 30 - 1 = 29 days
 * left.
 */
#include "shared/DailyPackage.h"

namespace {
constexpr std::string_view kDailyPackage = "DAILYPACKAGE_x30Daysx15Cashx1Artefact";
constexpr const char* kDailyGrant = "DAILYCASH|15|DAILYARTEFACT|1";
}  // namespace

std::optional<DailyPackage> DailyPackage::find(std::string_view key) {
    if (key != kDailyPackage) return std::nullopt;
    return DailyPackage{kDailyGrant, kMaxDays - 1};
}
