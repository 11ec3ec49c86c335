/*
 * Passes screen and event reports on to the engine's analytics, which Ready starts with the
 * tracking id from the settings.
 */
#include "net/TavAnalytics.h"

#include "engine/Settings.h"
#include "engine/platform/Analytics.h"

TavAnalytics& TavAnalytics::getInstance() {
    static TavAnalytics instance;
    return instance;
}

void TavAnalytics::Ready() {
    if (mbln_Ready) return;
    mbln_Ready = true;
    engine::Analytics::startTracking(engine::Settings::instance().getString(kTrackingSetting, kDefaultTracking));
}

void TavAnalytics::ScreenHit(const std::string& name) { engine::Analytics::screenHit(name); }

void TavAnalytics::EventHit(const std::string& category, const std::string& data) {
    // The last two arguments are fixed, so events differ only in category and data.
    engine::Analytics::eventHit(category, data, "", -1);
}
