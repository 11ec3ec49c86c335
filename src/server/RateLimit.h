#pragma once

#include <cstdint>
#include <string>

#include "server/Database.h"

namespace server {

// Counts one attempt under `name` in the current minute; false once `limit` attempts were counted.
// Kept in the database, so every server process shares the count.
bool rateLimitHit(DbTx& tx, const std::string& name, int64_t now, int64_t limit);

}  // namespace server
