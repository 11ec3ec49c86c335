#pragma once
#include <cstdint>

namespace server {
class DbTx;
}

// The other players of a balance run, which on the game's own server would meet nobody in the rankings:
// a handful of accounts with saved bases from the weakest to the strongest (made by the server's own base
// maker from a fixed seed), each playing the battle mode every day for a score by its strength, so that the
// bot ranks and is rewarded as a player among others. Their platform is one no sign-in accepts.
namespace BotRivals {

constexpr int kCount = 12;
constexpr const char* kPlatform = "RIVAL";

// Makes them once: nothing on a database that has them already. The accounts made.
int seed(server::DbTx& tx, uint32_t seed);
// Their scores of server day `day`, once a day.
void playDay(server::DbTx& tx, int64_t day);

}  // namespace BotRivals
