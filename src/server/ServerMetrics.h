#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "server/LiveFigures.h"

namespace prometheus {
class Registry;
class Counter;
class Histogram;
template <typename T>
class Family;
}  // namespace prometheus

namespace server {

struct HttpStats;

// What the game server counts of its own work: the Prometheus figures that "/metrics" on the
// operator's address serves, and the live figures the console shows. Safe from any thread.
class ServerMetrics {
public:
    ServerMetrics();
    ~ServerMetrics();

    // A request's end. `page` is one of the server's own page paths or "other" (never the
    // client's text: each name becomes a series); `result` the page's result code or HTTP
    // status; `fault` a server fault or a malformed request.
    void request(std::string_view page, int result, double seconds, bool fault);
    // Time a request's transaction waited for the database before its body ran.
    void databaseWait(double seconds);
    // Writes one commit carried (SQLite commits many writers' work together).
    void commitGroup(size_t writes);

    // The Prometheus text format, with the connection figures of `http` added.
    std::string text(const HttpStats& http) const;
    const LiveFigures& live() const { return m_Live; }
    // Requests answered with a server fault or as malformed since start.
    int64_t faults() const { return mn_Faults; }

private:
    struct Families;
    std::shared_ptr<prometheus::Registry> mp_Registry;
    std::unique_ptr<Families> mp_Families;
    LiveFigures m_Live;
    std::atomic<int64_t> mn_Faults{0};
};

}  // namespace server
