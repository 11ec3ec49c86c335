#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "server/Database.h"

namespace server {

// Bases the server makes itself, so that a player with nobody else on the server still meets
// intruders. They are built with the game's own tables and layout writer, spread over layout levels,
// and kept apart from the accounts: they never rank, never redeem coupons and never sign in. The
// other-base search names them with negative numbers, which no account has.
struct GeneratedBase {
    std::string mstr_Name;
    int64_t mn_UserLevel = 0;  // 0-based
    int64_t mn_SetLevel = 0;   // the layout level the game would report for it
    std::string mstr_SetInfo;  // layout string
};

class GeneratedBases {
public:
    static constexpr int kFirstStart = 48;  // made when a new database is first opened

    // A base of strength `tier` (0 the weakest a player starts with, 1 every cannon at its top).
    static GeneratedBase make(double tier, std::mt19937& random);
    // Adds `count` bases spread from the weakest to the strongest, denser at the weak end where new
    // players are; returns how many were stored.
    static int seed(DbTx& tx, int count, uint32_t nSeed);
};

}  // namespace server
