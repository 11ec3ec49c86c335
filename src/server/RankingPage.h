#pragma once

#include <string>

#include "server/PageContext.h"

namespace server {

// "ranking.php": the top 50 of one measure and the asking player's own rank and figure.
Answer pageRanking(PageContext& ctx);

// The top `limit` of the battle mode on `day`, as [rank from 0, account, name, score] rows.
nlohmann::ordered_json battleTop(DbTx& tx, int64_t day, int limit);

}  // namespace server
