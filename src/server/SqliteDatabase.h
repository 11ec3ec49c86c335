#pragma once

#include <memory>
#include <string>

#include "server/Database.h"

namespace server {

// SQLite in WAL mode: a pooled connection per concurrent reader; this process's writes are
// committed in groups by one connection, whose log the server syncs itself, and other processes
// on the file are waited for with a busy wait. PATH ":memory:" gives a private in-memory database.
// The exit code of a process whose sync of the log failed (EX_IOERR): it ends at once, and the
// database is recovered when it is opened again.
inline constexpr int kExitLogSyncFailed = 74;

std::unique_ptr<Database> openSqliteDatabase(const std::string& path, std::string& error, bool fullSync = true);

}  // namespace server
