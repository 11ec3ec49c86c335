#pragma once

#include <memory>
#include <mutex>
#include <vector>

// Idle database connections shared by the server's worker threads: a request takes one (or opens a new
// one when none is idle) and gives it back when its transaction is over.
template <class Connection>
class ConnectionPool {
public:
    // An idle connection, or nullptr when none is left.
    std::unique_ptr<Connection> take() {
        std::lock_guard lock(mx_Pool);
        if (mlst_Idle.empty()) return nullptr;
        std::unique_ptr<Connection> conn = std::move(mlst_Idle.back());
        mlst_Idle.pop_back();
        return conn;
    }

    void give(std::unique_ptr<Connection> conn) {
        std::lock_guard lock(mx_Pool);
        mlst_Idle.push_back(std::move(conn));
    }

private:
    std::mutex mx_Pool;
    std::vector<std::unique_ptr<Connection>> mlst_Idle;
};
