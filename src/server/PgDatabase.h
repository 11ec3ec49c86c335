#pragma once

#include <memory>
#include <string>

#include "server/Database.h"

namespace server {

// PostgreSQL through libpq: a pool of connections to the server named by a libpq URI, sized to this
// process's share of the database among `processes` that use it.
std::unique_ptr<Database> openPgDatabase(const std::string& url, std::string& error, size_t processes = 1);

}  // namespace server
