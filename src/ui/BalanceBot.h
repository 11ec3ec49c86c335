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
// attack or hit points per gold, again and again while the gold covers it (else it saves up), and draws an
// artefact whenever the gems cover one, and rebuilds a base that has lost blocks once the free repair is
// ready. Between looks it opens the level-up reward boxes through the advert
// stand-in whenever one waits and the advert wait is over, never taking the offer to buy. Each minute of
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
        int blocks = 0;  // blocks on the base: open main-cannon slots and mounted option cannons
        int options = 0;  // option cannons mounted
        uint64_t gemsEarned = 0, gemsSpent = 0;  // in that minute
        int boxes = 0;  // level-up reward boxes opened in that minute
        int artefacts = 0;  // artefact levels owned
        int planet = 0;  // the planet's stage
        int bosses = 0;  // bosses beaten so far
        int day = 1;  // the simulated day of a run of several
    };

    std::string mstr_Report;  // CSV file; the chart beside it with ".svg"; none when empty
    std::vector<Row> mlst_Rows;

    // Adds the bot to the battle scene being built; a later battle of the run takes the bot kept from the first.
    static void attach(engine::World& world, const std::string& report);
    // One look at the shop; the gold purchases made. Option cannons are sold there as BalanceBotOptions says.
    int shop();
    // One step of opening the level-up reward boxes; true while the box screen is the bot's.
    bool openBoxes();
    int boxesOpened() const { return mn_BoxesTotal; }
    // Rebuilds the base through the repair button when it has lost blocks and the free repair is ready.
    static bool repair();
    // The damage per second of the player's base: every cannon's hit times its shots per second.
    static int64_t baseAttack();
    static std::string csv(const std::vector<Row>& rows);
    static std::string svg(const std::vector<Row>& rows);

    void start() override;
    void update() override;

private:
    void enterBattle();
    void writeReport() const;
    void countGems();
    static int blocks();
    static int optionsMounted();

    float mf_ShopTime = kShopInterval;
    float mf_MinuteTime = 60;
    int mn_KillsAtMinute = 0;
    int mn_Kills = 0;  // the battle's kills so far
    bool mbln_NewBattle = false;
    int mn_Purchases = 0;
    float mf_SinceLastPurchase = 0;
    float mf_LongestWait = 0;
    uint64_t mn_LastGems = 0, mn_GemsEarned = 0, mn_GemsSpent = 0;
    int mn_Boxes = 0, mn_BoxesTotal = 0;
    float mf_RetryWait = 0;
};
