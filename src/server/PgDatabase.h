#pragma once

#include <memory>
#include <string>

#include "server/Database.h"

namespace server {

// PostgreSQL through libpq: a pool of connections to the server named by a libpq URI.
std::unique_ptr<Database> openPgDatabase(const std::string& url, std::string& error);

}  // namespace server
