#pragma once

#include <cstdint>
#include <string>

#include "server/Database.h"

namespace server {

// Puts an account's stored save back to what it was right after history row `historyId`, records
// that as a snapshot row, and makes the next login hand the device the server's copy.
// False with `error` set when the row is not one of the account's.
bool rollbackSave(DbTx& tx, int64_t seq, int64_t historyId, int64_t now, std::string& error);

}  // namespace server
