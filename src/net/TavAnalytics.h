#pragma once
#include <string>

// The game's reports of opened screens and a few events to the analytics service. It has no effect on play.
class TavAnalytics {
public:
    static TavAnalytics& getInstance();

    bool mbln_Ready = false;

    // Starts tracking once; later calls do nothing.
    void Ready();
    void ScreenHit(const std::string& name);
    void EventHit(const std::string& category, const std::string& data);

    static constexpr const char* kTrackingSetting = "ANALYTICS_ID";
    static constexpr const char* kDefaultTracking = "KARBEL-DESKTOP";
};
