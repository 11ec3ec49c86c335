#include "progression/PVPManager.h"

#include <cstdint>

PVPManager& PVPManager::getInstance() {
    static PVPManager instance;
    return instance;
}

PVPManager::PVPManager()
    : mstr_RewardStrings{"100 보석", "80 보석", "60 보석", "20 보석", "10 보석", "5 보석", "2 보석"},
      mstr_Rewards{"CASH|100", "CASH|80", "CASH|60", "CASH|20", "CASH|10", "CASH|5", "CASH|2"} {}

int PVPManager::getIndex(int nRanking, int nUserTotal, int Score) const {
    if (Score == 0) return -1;
    // Taken as unsigned, a negative rank is none of the first three.
    const unsigned rank = static_cast<unsigned>(nRanking);
    if (rank <= 2) return static_cast<int>(rank);
    // The share rank / players against 10, 30 and 60 per cent, compared in whole numbers: in floating point
    // 30 of 100 comes out a hair above 30 % and would fall into the next tier.
    const int64_t share = static_cast<int64_t>(nRanking) * 100, players = nUserTotal;
    if (share <= 10 * players) return 3;
    if (share <= 30 * players) return 4;
    if (share <= 60 * players) return 5;
    return 6;
}

std::string PVPManager::getRewardString(int nRanking, int nUserTotal, int nScore) const {
    const int tier = getIndex(nRanking, nUserTotal, nScore);
    return tier < 0 ? "-" : mstr_RewardStrings[static_cast<size_t>(tier)];
}

std::string PVPManager::getReward(int nRanking, int nUserTotal, int nScore) const {
    const int tier = getIndex(nRanking, nUserTotal, nScore);
    return tier < 0 ? "" : mstr_Rewards[static_cast<size_t>(tier)];
}
