/*
 * Starts a LocalGameServer on the SQLite file in the given folder and keeps its address for
 * root(), which is empty until start() has succeeded.
 */
#include "app/EmbeddedServer.h"

#include "server/LocalGameServer.h"

// Both are defaulted here because unique_ptr must see the complete LocalGameServer to delete it,
// and the header only forward-declares it.
EmbeddedServer::EmbeddedServer() = default;

EmbeddedServer::~EmbeddedServer() = default;

bool EmbeddedServer::start(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    server::ServerLimits limits;
    limits.mn_Threads = 2;  // one player
    limits.mn_IoThreads = 1;
    limits.m_Log = server::RequestLog::OFF;
    mp_Server = server::LocalGameServer::start("sqlite:" + (folder / kDatabaseFile).string(), error, limits);
    if (!mp_Server) return false;
    mstr_Root = "http://127.0.0.1:" + std::to_string(mp_Server->port()) + "/";
    return true;
}
