/*
 * Appends one JSON line to a file for each screen or event hit. startTracking opens the file and
 * stores the identity in one shared Tracker; both hit methods build their own fields and pass them
 * to write, which adds identity and time. Hits sent while tracking is off are dropped.
 */
#include "engine/platform/Analytics.h"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Settings.h"

namespace engine {
namespace {

struct Tracker {
    bool on = false;
    std::string id;
    std::ofstream out;
};

Tracker& tracker() {
    static Tracker t;
    return t;
}

void write(nlohmann::ordered_json hit) {
    Tracker& t = tracker();
    if (!t.on || !t.out) return;
    hit["tid"] = t.id;
    hit["at"] = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Bytes that are not valid UTF-8 are replaced, since dump would otherwise throw on them.
    t.out << hit.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    t.out.flush();
}

}  // namespace

void Analytics::startTracking(std::string_view trackingId) {
    Tracker& t = tracker();
    // A second start while tracking is on changes nothing: the first identity stays.
    if (t.on || Settings::instance().getInt(kEnabledSetting, 1) == 0) return;
    t.id = trackingId;
    t.out.open(Settings::instance().folder() / kFile, std::ios::app);
    t.on = true;
}

bool Analytics::tracking() { return tracker().on; }

void Analytics::screenHit(std::string_view name) { write({{"hit", "screen"}, {"name", name}}); }

void Analytics::eventHit(std::string_view category, std::string_view action, std::string_view label, long value) {
    write({{"hit", "event"}, {"category", category}, {"action", action}, {"label", label}, {"value", value}});
}

void Analytics::reset() {
    Tracker& t = tracker();
    t.on = false;
    if (t.out.is_open()) t.out.close();
    t.out.clear();
}

}  // namespace engine
