#pragma once

#include <memory>
#include <string>
#include <thread>

#include "server/Database.h"
#include "server/GameServer.h"

namespace server {

// A game server inside this process on 127.0.0.1 with a free port: what the game runs for itself
// over the SQLite file in its data folder, and what the benchmarks time.
class LocalGameServer {
public:
    // `databaseUrl` as --db takes it ("sqlite:" + path). Reads the game's tables under the asset
    // root. Null with `error` set when the database cannot be opened or migrated. `clock` is the real
    // one but for rehearsals (a balance run moves its days through a clock file).
    static std::unique_ptr<LocalGameServer> start(const std::string& databaseUrl, std::string& error, ServerLimits limits = {},
                                                  DbOptions options = {}, ServerClock clock = ServerClock());
    // Stops serving and waits for the requests under way.
    ~LocalGameServer();

    int port() const { return mn_Port; }
    // For an operator console beside it.
    Database& database() { return *mp_Db; }
    const GameServer& game() const { return *mp_Server; }

private:
    LocalGameServer() = default;

    std::unique_ptr<Database> mp_Db;
    std::unique_ptr<GameServer> mp_Server;
    std::thread m_Thread;
    int mn_Port = 0;
};

}  // namespace server
