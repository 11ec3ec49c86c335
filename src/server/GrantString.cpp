/*
 * Walks the string pair by pair, a key up to one bar and an amount up to the next, and gives up at
 * the first pair that fails.
 */
#include "server/GrantString.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "shared/DailyPackage.h"

namespace server {
namespace {

constexpr std::array<std::string_view, 10> kKeys = {"GOLD", "CASH", "SPEEDUP", "REMOVEAD", "DAILYCASH", "DAILYARTEFACT",
                                                   "AUTOPLAY", "ITEMGENERATE", "SKINALLOPEN", "ARTEFACT"};

bool isAmount(std::string_view text) {
    // Ten digits, the length of 2147483647, keep the sum well inside int64_t, so 9999999999
    // reaches the range test unwrapped and fails it.
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int64_t n = 0;
    for (char c : text) n = n * 10 + (c - '0');
    return n <= INT32_MAX;
}

}  // namespace

bool isGrantString(std::string_view grant) {
    if (grant.empty()) return false;
    for (size_t at = 0;;) {
        const size_t bar = grant.find('|', at);
        if (bar == std::string_view::npos) return false;
        const std::string_view key = grant.substr(at, bar - at);
        const size_t end = std::min(grant.find('|', bar + 1), grant.size());
        const std::string_view amount = grant.substr(bar + 1, end - bar - 1);
        const bool knownKey = std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end() || DailyPackage::find(key);
        if (!knownKey || !isAmount(amount)) return false;
        // Only an amount that ends the string succeeds: "GOLD|5|" goes round again, finds no
        // further bar and is refused.
        if (end == grant.size()) return true;
        at = end + 1;
    }
}

}  // namespace server
