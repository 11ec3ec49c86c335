#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace server {
class LocalGameServer;
}  // namespace server

// The game server that a player gets without asking: karbel-server's pages inside the game's own
// process, on 127.0.0.1 at a free port, over the SQLite file of the data folder. Serves on threads of its
// own until it is destroyed.
class EmbeddedServer {
public:
    EmbeddedServer();
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    // False, with the reason, when the database cannot be opened or no port bound. A database that
    // SQLite finds damaged is kept aside (with its log) and a fresh one takes its place.
    bool start(const std::filesystem::path& folder, std::string& error);
    // For a balance run only, before start(): the server reads its time from `file` (seconds since the
    // epoch), which setTime writes, so the run can move the server's days. A game keeps the real clock.
    void useTestClock(std::filesystem::path file) { mpath_Clock = std::move(file); }
    // Writes the test clock; the server reads it afresh at every request. False when it cannot be written.
    bool setTime(int64_t seconds) const;
    // For a balance run only, after start(): other players of a spread of strengths (made once), and their
    // battle-mode scores of the day of `seconds` (once a day). False, with the reason, on a database error.
    bool seedRivals(std::string& error);
    bool rivalsPlayDay(int64_t seconds, std::string& error);
    // Where a balance run's test clock starts: an hour into a fixed day of the server's zone (2027-01-04 01:00
    // at UTC+9), so that a run plays the same days, and its rivals the same fights, whenever it runs.
    static constexpr int64_t kTestClockStart = 1798992000;
    // The server's root address, "http://127.0.0.1:PORT/".
    const std::string& root() const { return mstr_Root; }
    // Where the damaged database was kept when start() put a fresh one in its place; empty otherwise.
    const std::filesystem::path& keptDatabase() const { return mpath_KeptDatabase; }

    static constexpr const char* kDatabaseFile = "karbel-server.db";

private:
    std::unique_ptr<server::LocalGameServer> mp_Server;
    std::string mstr_Root;
    std::filesystem::path mpath_KeptDatabase;
    std::filesystem::path mpath_Clock;
    int64_t mn_RivalsDay = -1;  // the last day the rivals played
};
