#include "app/EmbeddedServer.h"

#include <sqlite3.h>

#include <fstream>

#include "app/BotRivals.h"
#include "engine/FileStore.h"
#include "server/LocalGameServer.h"

namespace fs = std::filesystem;

namespace {

std::string databaseUrl(const fs::path& file) { return "sqlite:" + file.string(); }

// Whether SQLite finds the file damaged: not a database at all, or failing its quick check. A file
// that is only busy, locked or not allowed to us is not damaged and is left alone.
bool isDamaged(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    bool damaged = false;
    if (rc == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check);
            if (rc == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
                damaged = !text || std::string_view(text) != "ok";
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(check);
    }
    const int primary = rc & 0xFF;
    damaged = damaged || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    sqlite3_close(db);
    return damaged;
}

}  // namespace

// Both are defaulted here because unique_ptr must see the complete LocalGameServer to delete it,
// and the header only forward-declares it.
EmbeddedServer::EmbeddedServer() = default;

EmbeddedServer::~EmbeddedServer() = default;

bool EmbeddedServer::start(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    server::ServerLimits limits;
    limits.mn_Threads = 2;  // one player
    limits.mn_IoThreads = 1;
    limits.m_Log = server::RequestLog::OFF;
    const fs::path file = folder / kDatabaseFile;
    const server::ServerClock clock(server::ServerClock().zoneOffset(), mpath_Clock.string());
    mp_Server = server::LocalGameServer::start(databaseUrl(file), error, limits, {}, clock);
    if (!mp_Server && isDamaged(file)) {
        // The damaged database and its log are kept for a human; the game plays on a fresh one, and
        // the device's save (ahead of an empty server) fills it at the next login.
        mpath_KeptDatabase = engine::FileStore::keepAside(file, "damaged", engine::FileStore::Keep::MOVE);
        for (const char* companion : {"-wal", "-shm", "-journal"}) {
            const fs::path part = file.string() + companion;
            if (fs::exists(part, ec)) engine::FileStore::keepAside(part, "damaged", engine::FileStore::Keep::MOVE);
        }
        if (!mpath_KeptDatabase.empty()) mp_Server = server::LocalGameServer::start(databaseUrl(file), error, limits, {}, clock);
    }
    if (!mp_Server) return false;
    mstr_Root = "http://127.0.0.1:" + std::to_string(mp_Server->port()) + "/";
    return true;
}

bool EmbeddedServer::setTime(int64_t seconds) const {
    if (mpath_Clock.empty()) return false;
    // Written aside and renamed over: the server's threads never read half a number.
    const fs::path next = mpath_Clock.string() + ".next";
    std::error_code ec;
    fs::create_directories(mpath_Clock.parent_path(), ec);
    {
        std::ofstream out(next, std::ios::trunc);
        out << seconds << "\n";
        if (!out.flush()) return false;
    }
    fs::rename(next, mpath_Clock, ec);
    return !ec;
}

bool EmbeddedServer::seedRivals(std::string& error) {
    return mp_Server && mp_Server->database().transact(
                            server::TxMode::WRITE, [](server::DbTx& tx) { BotRivals::seed(tx, 1); }, error);
}

bool EmbeddedServer::rivalsPlayDay(int64_t seconds, std::string& error) {
    const int64_t day = server::ServerClock().dayOf(seconds);
    if (!mp_Server || day == mn_RivalsDay) return true;
    if (!mp_Server->database().transact(server::TxMode::WRITE, [day](server::DbTx& tx) { BotRivals::playDay(tx, day); }, error))
        return false;
    mn_RivalsDay = day;
    return true;
}
