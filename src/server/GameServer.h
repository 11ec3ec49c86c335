#pragma once

#include <memory>
#include <string>

#include "server/DailyPackages.h"
#include "server/Database.h"
#include "server/PageContext.h"
#include "server/ServerClock.h"

namespace httplib {
class Server;
}

namespace server {

struct ServerLimits {
    size_t mn_MaxBody = 256 * 1024;  // a wrapped request above this is answered with an error code
    size_t mn_Threads = 8;
    bool mbln_LogRequests = true;  // one line per request on stderr
};

// The three roots on one HTTP server: the game server's wrapped pages under "/qar/v4/", the
// coupon service under "/coupon/v2/" and the cross-promotion service under "/promo/".
class GameServer {
public:
    GameServer(Database& db, ServerClock clock, DailyPackages dailyPackages, ServerLimits limits = {});
    ~GameServer();

    // Binds the address; port 0 picks a free one. Returns the port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); returns false when the server could not run.
    bool serve();
    void stop();

private:
    using PageFn = Answer (*)(PageContext&);
    void addWrappedPage(const std::string& path, PageFn page, TxMode mode);

    Database& mr_Db;
    ServerClock m_Clock;
    DailyPackages m_DailyPackages;
    ServerLimits m_Limits;
    std::unique_ptr<httplib::Server> mp_Http;
};

}  // namespace server
