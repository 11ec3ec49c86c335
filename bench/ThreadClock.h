#pragma once
// CPU seconds of the calling thread: figures that other programs on a busy machine do not inflate.
#include <ctime>

namespace bench {
inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
}  // namespace bench
