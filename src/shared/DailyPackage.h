#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the daily package's grant key buys: the grant string paid on each day, and the days still to
// come after the first (the purchase pays the first at once).
struct DailyPackage {
    // The daily package lasts 30 days; more days due than that is no answer a login can give.
    static constexpr int kMaxDays = 30;

    std::string mstr_DailyReward;
    int mn_DailyCount = 0;
    bool operator==(const DailyPackage&) const = default;

    // The package a grant key buys, nullopt for any other key. Needs no tables or scene: the game
    // server reads the shop's subscription entry with it.
    static std::optional<DailyPackage> find(std::string_view key);
};
