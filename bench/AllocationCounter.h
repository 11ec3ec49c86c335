#pragma once
// Counts heap allocations, so a benchmark can report how many one steady frame makes. Include it in
// exactly one source of a benchmark program: it replaces the program's operator new and delete.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "data/GameData.h"

namespace bench {
inline std::atomic<long> g_allocations{0};

// The allocations of a run of battle frames, with the frames in which the battle saved its state (the
// autosave every ten seconds of play builds the save's text and writes the settings file) apart from the
// steady ones, which should make none.
class FrameAllocations {
public:
    template <class Frame>
    void frame(Frame&& step) {
        const int saves = GameData::getInstance().getSaveCnt();
        const long before = g_allocations;
        step();
        const long made = g_allocations - before;
        if (GameData::getInstance().getSaveCnt() != saves) {
            mn_Saving += made;
            ++mn_SavingFrames;
        } else {
            mn_Steady += made;
            ++mn_SteadyFrames;
        }
    }
    // allocs_per_frame over every frame; allocs_per_steady_frame and allocs_per_save_frame apart.
    void report(benchmark::State& state) const {
        const long frames = mn_SteadyFrames + mn_SavingFrames;
        state.counters["allocs_per_frame"] = frames ? double(mn_Steady + mn_Saving) / double(frames) : 0;
        state.counters["allocs_per_steady_frame"] = mn_SteadyFrames ? double(mn_Steady) / double(mn_SteadyFrames) : 0;
        state.counters["allocs_per_save_frame"] = mn_SavingFrames ? double(mn_Saving) / double(mn_SavingFrames) : 0;
    }

private:
    long mn_Steady = 0, mn_SteadyFrames = 0, mn_Saving = 0, mn_SavingFrames = 0;
};
}  // namespace bench

// GCC takes the malloc/free pair of a replaced operator new/delete for a mismatch once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++bench::g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
