/*
 * Opens and migrates the database, binds a GameServer to a free loopback port and serves it on its
 * own thread until the destructor ends both.
 */
#include "server/LocalGameServer.h"

#include "server/Schema.h"

namespace server {

std::unique_ptr<LocalGameServer> LocalGameServer::start(const std::string& databaseUrl, std::string& error, ServerLimits limits,
                                                        DbOptions options, ServerClock clock) {
    std::unique_ptr<LocalGameServer> s(new LocalGameServer());
    s->mp_Db = openDatabase(databaseUrl, error, options);
    if (!s->mp_Db || !migrateSchema(*s->mp_Db, error)) return nullptr;
    s->mp_Server = std::make_unique<GameServer>(*s->mp_Db, std::move(clock), GameTables::load(), limits);
    s->mn_Port = s->mp_Server->bind("127.0.0.1", 0);
    if (s->mn_Port < 0) {
        error = "cannot listen on 127.0.0.1";
        return nullptr;
    }
    s->m_Thread = std::thread([server = s->mp_Server.get()] { server->serve(); });
    return s;
}

LocalGameServer::~LocalGameServer() {
    // stop() has to come before join(), which waits for serve() to return; the checks cover a
    // start() that gave up halfway.
    if (mp_Server) mp_Server->stop();
    if (m_Thread.joinable()) m_Thread.join();
}

}  // namespace server
