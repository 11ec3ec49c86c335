#pragma once
#include <string>
#include <string_view>

namespace engine {

// The web analytics client as the desktop provides it: every hit is one JSON line appended to
// "analytics.jsonl" in the data folder, with the time and the tracking identity. Nothing waits on it; a
// file that cannot be written drops the hits. The setting ANALYTICS = 0 turns it off.
class Analytics {
public:
    static void startTracking(std::string_view trackingId);
    static bool tracking();
    static void screenHit(std::string_view name);
    static void eventHit(std::string_view category, std::string_view action, std::string_view label, long value);
    // Tests: stops tracking and closes the file.
    static void reset();

    static constexpr const char* kFile = "analytics.jsonl";
    static constexpr const char* kEnabledSetting = "ANALYTICS";
};

}  // namespace engine
