#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

// A fixed set of threads that run posted jobs in order of arrival: the server's database work, so
// that as many requests use the database at once as it has connections for, however many wait.
class WorkQueue {
public:
    explicit WorkQueue(size_t threads);
    // Runs every job already posted, then joins the threads.
    ~WorkQueue();

    void post(std::function<void()> job);

private:
    void run();

    std::mutex mx_Jobs;
    std::condition_variable m_Wake;
    std::deque<std::function<void()>> mlst_Jobs;
    bool mbln_Closing = false;
    std::vector<std::thread> mlst_Threads;
};

}  // namespace server
