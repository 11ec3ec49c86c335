#pragma once

#include "server/PageContext.h"

namespace server {

// The battle mode: a season is one server day. "pvp_ready.php" reports the day's entries, score and
// rank; "pvp_start.php" spends an entry and opens a fight; "pvp_finish.php" closes that fight with its
// score; "pvp_reward.php" reports the player's last finished season, frozen at the day's rollover.
Answer pagePvpReady(PageContext& ctx);
Answer pagePvpStart(PageContext& ctx);
Answer pagePvpFinish(PageContext& ctx);
Answer pagePvpReward(PageContext& ctx);

}  // namespace server
