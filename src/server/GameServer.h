#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/Database.h"
#include "server/GameTables.h"
#include "server/HttpServer.h"
#include "server/PageContext.h"
#include "server/ServerClock.h"
#include "server/ServerMetrics.h"

namespace server {

class WorkQueue;

enum class RequestLog {
    OFF,   // nothing per request
    TEXT,  // "2027-01-03T12:00:00.123Z 10.0.0.7 POST /qar/v4/login.php 0 1.2ms"
    // {"time":"2027-01-03T12:00:00.123Z","client":"10.0.0.7","method":"POST","path":"/qar/v4/login.php","result":0,"ms":1.2}
    JSON,
};

struct ServerLimits {
    size_t mn_MaxBody = 256 * 1024;  // a wrapped request above this is answered with an error code
    // Requests in the database at once, each on a worker thread of its own; 0 sizes it to the
    // database (Database::concurrency).
    size_t mn_Threads = 0;
    size_t mn_IoThreads = 2;         // threads that serve every connection's reading and writing
    RequestLog m_Log = RequestLog::TEXT;  // one line per request on stderr
    std::chrono::milliseconds m_IdleTimeout{30000};
    std::chrono::milliseconds m_HeaderTimeout{10000};
    std::chrono::milliseconds m_BodyTimeout{30000};
    // Peers (a load balancer) whose "X-Real-IP" header names the player's address.
    std::vector<std::string> mlst_TrustedProxies;
    size_t mn_MaxConnections = 20000;   // open connections; the idle ones make room first
    size_t mn_MaxPerAddress = 256;      // open connections of one player address
};

// The three roots on one HTTP server: the game server's wrapped pages under "/qar/v4/", the
// coupon service under "/coupon/v2/" and the cross-promotion service under "/promo/". Connections
// are served by a few I/O threads; every request's transaction runs on the database workers.
class GameServer {
public:
    GameServer(Database& db, ServerClock clock, GameTables tables, ServerLimits limits = {});
    ~GameServer();

    // Binds the address; port 0 picks a free one. Returns the port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); returns false when the server could not run.
    bool serve();
    // Safe from any thread.
    void stop();
    // Safe from any thread: stops accepting, answers the requests under way, and ends serve()
    // once they are answered or `bound` has passed.
    void shutdown(std::chrono::milliseconds bound);
    // What the server counts of its requests and connections; safe from any thread.
    const ServerMetrics& metrics() const { return m_Metrics; }
    HttpStats httpStats() const { return mp_Http->stats(); }

private:
    using PageFn = Answer (*)(PageContext&);
    // Reads what it can of the request before the transaction and gives the body to run in it.
    using PagePrepare = PageBody (*)(const nlohmann::json& request);
    struct Page {
        PageFn fn;
        TxMode mode;
        PagePrepare prepare = nullptr;  // in place of fn
    };

    // A wrapped page's request from its reading to its answer.
    struct Pending {
        HttpRequest req;
        HttpReply reply;
        std::chrono::steady_clock::time_point start;
        nlohmann::json request{};
        Answer answer{};
    };

    void handle(HttpRequest&& req, HttpReply reply);
    // Answers at once or once the page's transaction has its outcome.
    void wrappedPage(std::shared_ptr<Pending> pending, const Page& page);
    void failPage(Pending& pending, const std::string& error);
    void answerPage(Pending& pending);
    HttpResponse promoPage(const HttpRequest& req, int& result);
    // The player's address, for the per-address limits.
    std::string clientAddress(const HttpRequest& req) const;
    // A request's end: its log line and its figures. `page` is the server's own name of the page.
    void finished(const HttpRequest& req, std::string_view page, int result, std::chrono::steady_clock::time_point start);

    Database& mr_Db;
    ServerClock m_Clock;
    GameTables m_Tables;
    ServerLimits m_Limits;
    std::map<std::string, Page, std::less<>> mdic_Pages;
    ServerMetrics m_Metrics;
    // Declared before the workers, so the workers (whose jobs answer through it) end first.
    std::unique_ptr<HttpServer> mp_Http;
    std::unique_ptr<WorkQueue> mp_Workers;
    // Requests handed to the database and not yet answered.
    std::mutex mx_Pending;
    std::condition_variable m_NoPending;
    size_t mn_Pending = 0;
};

}  // namespace server
