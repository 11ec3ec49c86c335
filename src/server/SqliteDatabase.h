#pragma once

#include <memory>
#include <string>

#include "server/Database.h"

namespace server {

// SQLite in WAL mode: one connection per concurrent transaction, writers serialised by
// BEGIN IMMEDIATE with a busy wait. PATH ":memory:" gives a private in-memory database.
std::unique_ptr<Database> openSqliteDatabase(const std::string& path, std::string& error, bool fullSync = true);

}  // namespace server
