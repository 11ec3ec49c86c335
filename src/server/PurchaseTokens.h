#pragma once

#include <cstdint>
#include <string>

#include "server/Database.h"

namespace server {

// Records the store token of a purchase for the account; false when the token was recorded before, for any
// account (the purchase was paid out already).
bool recordPurchaseToken(DbTx& tx, int64_t seq, const std::string& token, int64_t now);

}  // namespace server
