#pragma once
#include <array>
#include <string>

// The battle mode's reward by the rank reached in a finished day: seven tiers, the first three for the
// first three places, the rest by the share of players ranked above.
class PVPManager {
public:
    static PVPManager& getInstance();

    static constexpr int kTierCount = 7;
    std::array<std::string, kTierCount> mstr_RewardStrings;  // shown to the player
    std::array<std::string, kTierCount> mstr_Rewards;        // grant strings

    // The tier of a finished day; -1 for a score of 0 (nothing was played).
    int getIndex(int nRanking, int nUserTotal, int Score) const;
    // The tier's shown text, "-" for a score of 0.
    std::string getRewardString(int nRanking, int nUserTotal, int nScore) const;
    // The tier's grant string, empty for a score of 0.
    std::string getReward(int nRanking, int nUserTotal, int nScore) const;

private:
    PVPManager();
};
