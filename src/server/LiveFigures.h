#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// Requests per second and the median and 99th-percentile time of each page over the last few
// minutes, for the operator's console. Each page keeps one slot per second of the window, each
// slot a count and a histogram of times on a log scale, so a figure costs no stored samples.
class LiveFigures {
public:
    static constexpr int64_t kWindowSeconds = 300;

    struct Page {
        std::string name;
        int64_t requests = 0;  // in the window
        int64_t errors = 0;    // server faults and malformed requests in the window
        double perSecond = 0;
        double p50Ms = 0, p99Ms = 0;  // upper bounds of the buckets the percentiles fall in
    };

    // `second` is a steady clock's whole seconds; `ms` the request's time.
    void record(std::string_view page, int64_t second, double ms, bool error);
    // Every page seen in the window as of `second`, by name.
    std::vector<Page> pages(int64_t second) const;

    static constexpr int kBuckets = 48;
    // The upper bound of bucket i: 0.05 ms growing by 30% a bucket (the last one holds the rest).
    static double bucketBound(int i);

private:
    struct Slot {
        int64_t second = -1;
        int64_t requests = 0, errors = 0;
        std::array<uint32_t, kBuckets> times{};
    };
    using Ring = std::array<Slot, kWindowSeconds>;

    mutable std::mutex mx_Pages;
    std::map<std::string, Ring, std::less<>> mdic_Pages;
    int64_t mn_FirstSecond = -1;  // a rate over a window not yet full counts only the seconds served
};

}  // namespace server
