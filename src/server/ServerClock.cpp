/*
 * Takes the time from the clock file or the system and counts days in local time.
 */
#include "server/ServerClock.h"

#include <chrono>
#include <fstream>

namespace server {

int64_t ServerClock::now() const {
    if (!mstr_ClockFile.empty()) {
        std::ifstream in(mstr_ClockFile);
        int64_t seconds = 0;
        if (in >> seconds) return seconds;
    }
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int64_t ServerClock::dayOf(int64_t seconds) const {
    const int64_t local = seconds + mn_ZoneOffset;
    // Rounds down, not toward zero: local -1 gives -(86400 / 86400) = -1, not day 0.
    return local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
}

}  // namespace server
