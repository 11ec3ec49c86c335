/*
 * Gathers the work time of each frame and reports on it in two ways: percentiles and a maximum
 * over all recorded frames, and a running average that follows the latest ones. record feeds both.
 * Times stay in seconds until the text methods turn them into milliseconds.
 */
#include "engine/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// Weight of the newest frame in the counter's running averages: about the last half second at 60 fps.
constexpr double kRecentWeight = 1.0 / 30;
}  // namespace

void FrameStats::record(double workSeconds, double intervalSeconds) {
    if (mlst_Work.empty()) {
        // The first frame seeds both averages, which would otherwise climb slowly from 0.
        mf_RecentWork = workSeconds;
        mf_RecentInterval = intervalSeconds;
    } else {
        mf_RecentWork += (workSeconds - mf_RecentWork) * kRecentWeight;
        mf_RecentInterval += (intervalSeconds - mf_RecentInterval) * kRecentWeight;
    }
    mlst_Work.push_back(workSeconds);
}

double FrameStats::percentile(double p) const {
    if (mlst_Work.empty()) return 0;
    // nth_element reorders its input, so it works on a copy.
    std::vector<double> sorted = mlst_Work;
    // With 10 frames, p = 50 gives rank 5, index 4; p = 99 gives ceil(9.9) = 10, index 9.
    const auto rank = static_cast<size_t>(std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * double(sorted.size())));
    const size_t at = rank > 0 ? rank - 1 : 0;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
    return sorted[at];
}

double FrameStats::max() const {
    return mlst_Work.empty() ? 0 : *std::max_element(mlst_Work.begin(), mlst_Work.end());
}

std::string FrameStats::line() const {
    char text[128];
    std::snprintf(text, sizeof text, "frame_ms: frames=%zu p50=%.3f p99=%.3f max=%.3f", count(),
                  percentile(50) * 1000, percentile(99) * 1000, max() * 1000);
    return text;
}

std::string FrameStats::counterText() const {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms", mf_RecentInterval > 0 ? 1 / mf_RecentInterval : 0.0,
                  mf_RecentWork * 1000);
    return text;
}

}  // namespace engine
