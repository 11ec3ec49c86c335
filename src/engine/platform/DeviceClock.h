#pragma once
#include <cstdint>
#include <ctime>

namespace engine {

// The device's wall clock, by which its own calendar days turn (the advert service's daily limit): the
// system's, moved on by a shift that only a balance run sets, when it plays its simulated days.
class DeviceClock {
public:
    static std::time_t now() { return std::time(nullptr) + static_cast<std::time_t>(sn_Shift); }
    static void shift(int64_t seconds) { sn_Shift += seconds; }
    static void reset() { sn_Shift = 0; }

private:
    static inline int64_t sn_Shift = 0;
};

}  // namespace engine
