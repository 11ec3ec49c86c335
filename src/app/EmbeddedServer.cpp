#include "app/EmbeddedServer.h"

#include "server/DailyPackages.h"
#include "server/Database.h"
#include "server/GameServer.h"
#include "server/Schema.h"
#include "server/ServerClock.h"

EmbeddedServer::EmbeddedServer() = default;

EmbeddedServer::~EmbeddedServer() {
    if (mp_Server) mp_Server->stop();
    if (m_Thread.joinable()) m_Thread.join();
}

bool EmbeddedServer::start(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    mp_Db = server::openDatabase("sqlite:" + (folder / kDatabaseFile).string(), error);
    if (!mp_Db || !server::migrateSchema(*mp_Db, error)) return false;
    server::ServerLimits limits;
    limits.mn_Threads = 2;  // one player
    limits.mbln_LogRequests = false;
    mp_Server = std::make_unique<server::GameServer>(*mp_Db, server::ServerClock(), server::DailyPackages::load(), limits);
    const int port = mp_Server->bind("127.0.0.1", 0);
    if (port < 0) {
        error = "no free port on 127.0.0.1";
        mp_Server.reset();
        return false;
    }
    mstr_Root = "http://127.0.0.1:" + std::to_string(port) + "/";
    m_Thread = std::thread([this] { mp_Server->serve(); });
    return true;
}
