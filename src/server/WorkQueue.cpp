/*
 * Worker threads share one locked queue and start its jobs in the order posted; with several
 * threads, jobs may overlap and finish in another order.
 */
#include "server/WorkQueue.h"

namespace server {

WorkQueue::WorkQueue(size_t threads) {
    for (size_t i = 0; i < threads; ++i) mlst_Threads.emplace_back([this] { run(); });
}

// Blocks until the jobs already queued have run, too.
WorkQueue::~WorkQueue() {
    {
        std::lock_guard lock(mx_Jobs);
        mbln_Closing = true;
    }
    m_Wake.notify_all();
    for (std::thread& t : mlst_Threads) t.join();
}

void WorkQueue::post(std::function<void()> job) {
    {
        std::lock_guard lock(mx_Jobs);
        mlst_Jobs.push_back(std::move(job));
    }
    m_Wake.notify_one();
}

void WorkQueue::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mx_Jobs);
            m_Wake.wait(lock, [this] { return mbln_Closing || !mlst_Jobs.empty(); });
            // Empty here means closing; while jobs remain, closing does not stop the worker.
            if (mlst_Jobs.empty()) return;
            job = std::move(mlst_Jobs.front());
            mlst_Jobs.pop_front();
        }
        // Run outside the lock, so a job may itself post another.
        job();
    }
}

}  // namespace server
