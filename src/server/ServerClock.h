#pragma once

#include <cstdint>
#include <string>

namespace server {

// The server's clock: seconds since the epoch and the day number in the configured time zone.
// With a clock file (tests and rehearsals only) the time is the integer written in that file,
// read afresh at every call, so a test can move every server process's day at once.
class ServerClock {
public:
    explicit ServerClock(int64_t zoneOffsetSeconds = 9 * 3600, std::string clockFile = {})
        : mn_ZoneOffset(zoneOffsetSeconds), mstr_ClockFile(std::move(clockFile)) {}

    int64_t now() const;
    int64_t zoneOffset() const { return mn_ZoneOffset; }
    // Day number: whole days since the epoch, counted in the configured zone.
    int64_t today() const { return dayOf(now()); }
    int64_t dayOf(int64_t seconds) const;
    // The first second of day number `day`.
    int64_t dayStart(int64_t day) const { return day * 86400 - mn_ZoneOffset; }

private:
    int64_t mn_ZoneOffset;
    std::string mstr_ClockFile;
};

}  // namespace server
