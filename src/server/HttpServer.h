#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// An event-driven HTTP/1.1 server: a few I/O threads serve every connection, so a connection
// that is slow or idle costs a socket and a buffer, never a thread. Every phase of reading a
// request has its own deadline; a connection that misses one is closed.
namespace server {

struct HttpRequest {
    std::string method;  // "GET", "POST", …
    std::string path;    // the target before "?"
    std::string query;   // the target after "?", still encoded
    std::string contentType;
    std::string body;
    std::string remote;  // the peer's address
    std::string realIp;  // the "X-Real-IP" header, which only a trusted proxy's word makes true
    std::string cookie;  // the "Cookie" header
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // further header fields
};

struct HttpLimits {
    size_t mn_MaxBody = 1024 * 1024;  // a larger body is answered 413 and the connection closed
    // From connection (or the last answer) to the first byte of the next request.
    std::chrono::milliseconds m_IdleTimeout{30000};
    // From the first byte of a request to the end of its header.
    std::chrono::milliseconds m_HeaderTimeout{10000};
    // From the end of the header to the end of the body; also bounds writing the answer.
    std::chrono::milliseconds m_BodyTimeout{30000};
    size_t mn_IoThreads = 2;
    // At this many open connections the idle ones make room, oldest first; when none is idle, a
    // further connection is closed at once.
    size_t mn_MaxConnections = 20000;
    // The same for the connections of one client address, so that one peer cannot take them all.
    size_t mn_MaxPerAddress = 256;
    // Peers (a load balancer) that hold connections for many players: theirs are counted under the
    // "X-Real-IP" of the request they carry, and only while they carry one.
    std::vector<std::string> mlst_TrustedProxies;
};

// What the server has counted of its connections since it started.
struct HttpStats {
    size_t open = 0;  // connections open now
    // Connections closed for missing a phase's deadline, for a request too large, and refused at
    // the connection limit: the limits on slow or greedy clients.
    uint64_t idleTimeouts = 0, headerTimeouts = 0, bodyTimeouts = 0, tooLarge = 0, refused = 0;
};

// Answers one request; may be called from any thread, exactly once.
using HttpReply = std::function<void(HttpResponse)>;
// Runs on an I/O thread: it either answers at once or hands the work elsewhere and answers later.
using HttpHandler = std::function<void(HttpRequest&&, HttpReply)>;

// Every reply must have been called (or dropped) before the server is destroyed: whoever runs
// handlers' work on other threads joins them first.
class HttpServer {
public:
    HttpServer(HttpLimits limits, HttpHandler handler);
    ~HttpServer();

    // Binds the address; port 0 picks a free one. Returns the port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when nothing was bound.
    bool serve();
    // Safe from any thread, also before serve() has started.
    void stop();
    // An orderly stop, safe from any thread: no new connection is accepted and idle ones are
    // closed; the requests already under way are answered (with "Connection: close"), then serve()
    // returns. Those not answered within `bound` are cut off.
    void shutdown(std::chrono::milliseconds bound);
    // Safe from any thread.
    HttpStats stats() const;

    struct Impl;  // shared with the connections in the source file

private:
    std::unique_ptr<Impl> mp_Impl;
};

}  // namespace server
