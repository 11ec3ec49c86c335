#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/ServerClock.h"

namespace server {
class GameServer;
}

namespace server::admin {

// The operator's web console and "/metrics", on an address of their own (never the players'):
// the operator's token is exchanged for a session cookie, every changing form carries the
// session's CSRF token, and every change goes through OperatorActions into the audit log.
class AdminServer {
public:
    AdminServer(Database& db, const GameServer& game, ServerClock clock, std::string token);
    ~AdminServer();

    // Binds the address; port 0 picks a free one. Returns the port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop().
    bool serve();
    void stop();

private:
    struct Session {
        std::string csrf;
        std::string flash;  // the outcome of the last change, shown once (already escaped)
        int64_t number = 0;  // names the session in the audit log without giving its key away
        std::chrono::steady_clock::time_point seen;
    };

    void handle(HttpRequest&& req, HttpReply reply);
    HttpResponse route(const HttpRequest& req);
    HttpResponse signIn(const HttpRequest& req);
    HttpResponse showPage(const HttpRequest& req, const std::string& key, Session& session);
    HttpResponse change(const HttpRequest& req, Session& session);
    // The session the request's cookie names, with its key in `key`; null when there is none.
    Session* session(const HttpRequest& req, std::string& key);

    Database& mr_Db;
    const GameServer& mr_Game;
    ServerClock m_Clock;
    std::string mstr_Token;
    // Only the console's one I/O thread reads and writes the sessions.
    std::map<std::string, Session> mdic_Sessions;
    int64_t mn_Sessions = 0;
    std::unique_ptr<HttpServer> mp_Http;
};

}  // namespace server::admin
