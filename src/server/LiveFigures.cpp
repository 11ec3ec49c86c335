/*
 * Counts requests into per-second slots reused in place, and sums those still in the window when
 * figures are asked for. No timer expires anything: a stale slot is skipped by the reader until a
 * later write resets it.
 */
#include "server/LiveFigures.h"

#include <algorithm>
#include <cmath>

namespace server {

double LiveFigures::bucketBound(int i) { return 0.05 * std::pow(1.3, i); }

void LiveFigures::record(std::string_view page, int64_t second, double ms, bool error) {
    int bucket = 0;
    while (bucket < kBuckets - 1 && ms > bucketBound(bucket)) ++bucket;
    std::lock_guard lock(mx_Pages);
    if (mn_FirstSecond < 0) mn_FirstSecond = second;
    auto at = mdic_Pages.find(page);
    if (at == mdic_Pages.end()) at = mdic_Pages.emplace(std::string(page), Ring{}).first;
    Slot& slot = at->second[static_cast<size_t>(second % kWindowSeconds)];
    // Seconds 300 apart share a slot: 307 lands where 7 was, so the old counts are cleared first.
    if (slot.second != second) slot = Slot{second};
    ++slot.requests;
    slot.errors += error;
    ++slot.times[static_cast<size_t>(bucket)];
}

std::vector<LiveFigures::Page> LiveFigures::pages(int64_t second) const {
    std::vector<Page> out;
    std::lock_guard lock(mx_Pages);
    for (const auto& [name, ring] : mdic_Pages) {
        Page page{name};
        std::array<uint64_t, kBuckets> times{};
        for (const Slot& slot : ring) {
            if (slot.second < 0 || slot.second > second || second - slot.second >= kWindowSeconds) continue;
            page.requests += slot.requests;
            page.errors += slot.errors;
            for (int i = 0; i < kBuckets; ++i) times[static_cast<size_t>(i)] += slot.times[static_cast<size_t>(i)];
        }
        if (page.requests == 0) continue;
        // The first second is shared by all pages: 30 requests over seconds 100 to 109 give 3 per
        // second, not 30/300.
        page.perSecond = double(page.requests) / double(std::min(kWindowSeconds, std::max<int64_t>(1, second - mn_FirstSecond + 1)));
        auto percentile = [&](double share) {
            // For 200 requests the 99th percentile has rank 198, and the first bucket whose
            // running count reaches it gives the figure.
            const double rank = share * double(page.requests);
            uint64_t seen = 0;
            for (int i = 0; i < kBuckets; ++i) {
                seen += times[static_cast<size_t>(i)];
                if (double(seen) >= rank) return bucketBound(i);
            }
            return bucketBound(kBuckets - 1);
        };
        page.p50Ms = percentile(0.5);
        page.p99Ms = percentile(0.99);
        out.push_back(std::move(page));
    }
    return out;
}

}  // namespace server
