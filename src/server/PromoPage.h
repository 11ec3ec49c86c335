#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "server/Database.h"
#include "server/ServerClock.h"

namespace server {

using PromoQuery = std::multimap<std::string, std::string>;

// "GetList.php" of the cross-promotion service, a plain GET with a plain JSON answer:
// "Type=GetList_V2" lists the promoted games with whether this player was paid for each;
// "Type=SetPoint" records an install once per player and game.
nlohmann::ordered_json promoAnswer(DbTx& tx, const ServerClock& clock, const PromoQuery& query);

}  // namespace server
