#pragma once

#include <signal.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace server {

// SIGINT and SIGTERM, taken by a thread of their own. Made before any other thread, so that every
// thread started after it blocks them too: none is ended or interrupted inside a request. The first
// signal runs the stop that is set (at once when one is set later); a second ends the process at once.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Safe from any thread; null for none.
    void onStop(std::function<void()> stop);

private:
    void run();

    sigset_t m_Signals;
    std::mutex mx_Stop;
    std::function<void()> m_Stop;
    bool mbln_Requested = false;
    std::atomic<bool> mbln_Done{false};
    std::thread m_Thread;
};

}  // namespace server
