#pragma once

#include <string>
#include <vector>

namespace engine {

// How long the main thread worked on each frame (events, the world's tick, drawing and presenting; the
// wait for the next frame left out): the figures a run prints at its end with --stats, and the recent
// rate the on-screen counter shows.
class FrameStats {
  public:
    // One frame: the seconds it worked, and the seconds since the start of the frame before (work and wait).
    void record(double workSeconds, double intervalSeconds);
    size_t count() const { return mlst_Work.size(); }
    // The nearest-rank percentile (0 < p <= 100) of the work times in seconds; 0 before any frame.
    double percentile(double p) const;
    double max() const;
    // "frame_ms: frames=N p50=… p99=… max=…" in milliseconds.
    std::string line() const;
    // "60 fps  1.2 ms": frames a second and work per frame, both averaged over the last frames.
    std::string counterText() const;

  private:
    std::vector<double> mlst_Work;
    double mf_RecentWork = 0, mf_RecentInterval = 0;
};

}  // namespace engine
