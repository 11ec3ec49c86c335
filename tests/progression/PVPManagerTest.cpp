/*
 * Checks the reward tier, its shown text and its reward string for a rank, a number of players and
 * a score. Ranks count from 0: the first three places have tiers of their own, and later ones go
 * by rank over players, with limits of 10, 30 and 60 percent that still belong to the better tier.
 */
#include <gtest/gtest.h>

#include "progression/PVPManager.h"

namespace {

struct TierCase {
    int rank, players, score;
    // Expected tier index, or -1 when nothing is earned; place goes before share, so rank 2 of 3
    // players stays tier 2 although that is 67 percent.
    int tier;
    const char* shown;
    const char* reward;
};

TEST(PVPManagerTest, RewardTierByRankAndShareOfPlayers) {
    const TierCase cases[] = {
        {0, 1, 5, 0, "100 보석", "CASH|100"},
        {1, 100, 5, 1, "80 보석", "CASH|80"},
        {2, 3, 5, 2, "60 보석", "CASH|60"},
        {9, 100, 5, 3, "20 보석", "CASH|20"},   // 9 %
        {10, 100, 5, 3, "20 보석", "CASH|20"},  // exactly 10 %
        {11, 100, 5, 4, "10 보석", "CASH|10"},
        {30, 100, 5, 4, "10 보석", "CASH|10"},
        {60, 100, 5, 5, "5 보석", "CASH|5"},
        {61, 100, 5, 6, "2 보석", "CASH|2"},
        {-1, 100, 5, 3, "20 보석", "CASH|20"},  // a negative rank is none of the first three
        {0, 1, 0, -1, "-", ""},               // nothing scored: nothing earned, even in first place
        {50, 100, 0, -1, "-", ""},
    };
    const PVPManager& pvp = PVPManager::getInstance();
    for (const TierCase& t : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << t.rank << " of " << t.players << ", score " << t.score);
        EXPECT_EQ(pvp.getIndex(t.rank, t.players, t.score), t.tier);
        EXPECT_EQ(pvp.getRewardString(t.rank, t.players, t.score), t.shown);
        EXPECT_EQ(pvp.getReward(t.rank, t.players, t.score), t.reward);
    }
}

}  // namespace
