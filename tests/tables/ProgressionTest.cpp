// The shipped numbers make a sensible early game: a steady kill rate and an upgrade every few minutes.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/EnemyInfo.h"
#include "shared/DataLoader.h"
#include "data/MakeNumber.h"
#include "progression/CannonManager.h"

namespace {

// A coarse model of normal play: the base kills enemies at a rate its damage allows (half its
// shots landing, at most three kills a second) and spends every coin on the cheapest main-cannon
// level or main slot it can buy.
struct EarlyGame {
    struct Kind {
        MakeNumber hp, gold;
        uint64_t goldBase = 0;
        int32_t exp = 0;
    };
    std::vector<Kind> small, medium;
    MakeNumber playerLevel;  // the player's experience curve

    explicit EarlyGame(const std::vector<EnemyInfo>& enemies) {
        playerLevel.setValue(299, 150, 1.12f, 55.0f);
        for (const EnemyInfo& e : enemies) {
            if (e.mn_Index >= 2000) {
                continue;
            }
            Kind kind;
            kind.hp.setValue(299, static_cast<uint64_t>(e.mn_HpDefault), e.mn_HpAdd1 / 100.0f, e.mn_HpAdd2 / 100.0f);
            kind.gold.setValue(299, e.mn_GoldDefault, e.mn_GoldAdd1 / 100.0f, e.mn_GoldAdd2 / 100.0f);
            kind.goldBase = e.mn_GoldBase;
            kind.exp = e.mn_Exp;
            (e.mn_Index < 1000 ? small : medium).push_back(std::move(kind));
        }
    }

    // Average over the kinds of a size, then 100 small for 70 medium as on the field.
    template <class F>
    double mix(F value) const {
        auto average = [&](const std::vector<Kind>& kinds) {
            double sum = 0;
            for (const Kind& k : kinds) {
                sum += value(k);
            }
            return kinds.empty() ? 0.0 : sum / static_cast<double>(kinds.size());
        };
        return (100 * average(small) + 70 * average(medium)) / 170;
    }
};

}  // namespace

TEST(Progression, EarlyPlayKillsSteadilyAndAffordsAnUpgradeEveryFewMinutes) {
    std::vector<EnemyInfo> enemies;
    ASSERT_TRUE(DataLoader::readTable("Datas/qark_enemy", enemies));
    const EarlyGame game(enemies);
    CannonManager& cannons = CannonManager::getInstance();
    cannons.load();

    double gold = 0, exp = 0, lastPurchase = 0, longestWait = 0, slowestKills = 1e9;
    int purchases = 0;
    const double minutes = 45;
    for (double t = 0; t < minutes * 60; t += 1) {
        const int level = game.playerLevel.getLevel(static_cast<uint64_t>(exp));
        double dps = 0;
        for (int32_t i = 0; i < cannons.countCannonSlot(); ++i) {
            const CannonSlot* slot = cannons.getCannonSlot(i);
            if (slot->mn_CannonType == CANNONTYPE_MAINCANNON && slot->getOpen()) {
                const CannonInfo* row = slot->getCannonInfo();
                dps += row->mn_AttackValue * 1000.0 / row->mn_AttackTime;
            }
        }
        const double hp = game.mix([&](const EarlyGame::Kind& k) { return double(k.hp.getValue(level)); });
        const double kills = std::min(3.0, 0.5 * dps / hp);
        slowestKills = std::min(slowestKills, kills);
        gold += kills * game.mix([&](const EarlyGame::Kind& k) { return double(k.gold.getValue(level) + k.goldBase); });
        exp += kills * game.mix([&](const EarlyGame::Kind& k) { return double(k.exp); });

        CannonSlot* cheapest = nullptr;
        uint64_t price = UINT64_MAX;
        for (CannonSlot& slot : cannons.mlst_CannonSlots) {
            if (slot.mn_CannonType != CANNONTYPE_MAINCANNON) {
                continue;
            }
            const uint64_t cost = !slot.getOpen() ? slot.getPrice()
                                  : slot.canLevelUp() ? slot.getCannonInfo()->getPrice()
                                                      : UINT64_MAX;
            if (cost < price) {
                price = cost;
                cheapest = &slot;
            }
        }
        if (cheapest && gold >= static_cast<double>(price)) {
            gold -= static_cast<double>(price);
            cheapest->addLevel(1);
            longestWait = std::max(longestWait, t - lastPurchase);
            lastPurchase = t;
            ++purchases;
        }
    }
    EXPECT_GE(slowestKills, 1.0) << "kills a second";
    EXPECT_LE(longestWait, 3 * 60.0) << "seconds between two upgrades";
    EXPECT_GE(purchases, 30);
    EXPECT_TRUE(cannons.getCannonSlot(1)->getOpen()) << "a second main cannon within the first 45 minutes";
}
