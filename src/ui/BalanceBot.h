#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class World;
}

// A player for balance runs: automatic play on, and every few seconds of battle it spends through the
// upgrade screen's own operations as a player would: merges when two cannons share a level, mounts cannons
// in free slots, opens option slots for cannons without one, then buys the purchase that adds the most
// attack or hit points per gold, again and again while the gold covers it (else it saves up). Each minute of
// battle it writes a row of the report, with the longest wait between two purchases so far.
class BalanceBot : public engine::Component {
public:
    static constexpr float kShopInterval = 5;  // seconds of battle between looks at the shop
    static constexpr float kRetryPause = 1;    // seconds before the bot answers the network popup

    struct Row {
        int minute = 0;
        int level = 0;  // shown level (from 1)
        uint64_t gold = 0, gems = 0;
        int kills = 0;  // in that minute
        int64_t attack = 0;  // the base's damage per second, all cannons firing
        int purchases = 0;  // in that minute
        int longestWait = 0;  // seconds between two purchases, the longest so far
    };

    std::string mstr_Report;  // CSV file; the chart beside it with ".svg"; none when empty
    std::vector<Row> mlst_Rows;

    // Adds the bot to the battle scene being built.
    static void attach(engine::World& world, const std::string& report);
    // One look at the shop; the gold purchases made.
    int shop();
    // The damage per second of the player's base: every cannon's hit times its shots per second.
    static int64_t baseAttack();
    static std::string csv(const std::vector<Row>& rows);
    static std::string svg(const std::vector<Row>& rows);

    void start() override;
    void update() override;

private:
    void writeReport() const;

    float mf_ShopTime = kShopInterval;
    float mf_MinuteTime = 60;
    int mn_KillsAtMinute = 0;
    int mn_Purchases = 0;
    float mf_SinceLastPurchase = 0;
    float mf_LongestWait = 0;
    float mf_RetryWait = 0;
};
