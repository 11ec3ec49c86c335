#pragma once

#include "server/Database.h"

namespace server {

// Creates the tables on a new database and brings an older one up to date, in one transaction.
// Every process runs it at start; a database already current is left alone.
bool migrateSchema(Database& db, std::string& error);

}  // namespace server
