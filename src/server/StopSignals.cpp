/*
 * Blocks SIGINT and SIGTERM in the constructing thread, then takes them one by one on its own
 * thread, which shares the stop function and the requested flag with onStop under mx_Stop.
 */
#include "server/StopSignals.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace server {

StopSignals::StopSignals() {
    sigemptyset(&m_Signals);
    sigaddset(&m_Signals, SIGINT);
    sigaddset(&m_Signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &m_Signals, nullptr);
    m_Thread = std::thread([this] { run(); });
}

StopSignals::~StopSignals() {
    mbln_Done = true;
    m_Thread.join();
}

// After a first signal `stop` runs right here, on the caller's thread with mx_Stop held, so it
// must not call onStop itself.
void StopSignals::onStop(std::function<void()> stop) {
    std::lock_guard lock(mx_Stop);
    m_Stop = std::move(stop);
    if (mbln_Requested && m_Stop) m_Stop();
}

void StopSignals::run() {
    // Woken now and then to see whether the process is done with it.
    const timespec tick{0, 100 * 1000 * 1000};
    while (!mbln_Done) {
        // Returns -1 when the 100 ms tick passes without a signal, so mbln_Done is looked at
        // again.
        const int signal = sigtimedwait(&m_Signals, nullptr, &tick);
        if (signal <= 0) continue;
        std::lock_guard lock(mx_Stop);
        if (mbln_Requested) {
            static const char kAtOnce[] = "second stop signal: exiting at once\n";
            (void)!write(2, kAtOnce, sizeof kAtOnce - 1);
            // 130 for SIGINT and 143 for SIGTERM, as shells report a death by signal.
            std::_Exit(128 + signal);
        }
        mbln_Requested = true;
        std::fprintf(stderr, "stop signal: finishing the requests under way\n");
        if (m_Stop) m_Stop();
    }
}

}  // namespace server
