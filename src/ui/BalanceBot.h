#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class World;
}
class Unit;

// A player for balance runs: automatic play on, and every few seconds of battle it spends through the
// upgrade screen's own operations as a player would: merges when two cannons share a level, mounts cannons
// in free slots, opens option slots for cannons without one, then buys the purchase that adds the most
// attack or hit points per gold, again and again while the gold covers it (else it saves up), and draws an
// artefact whenever the gems cover one and a few more for repairs. It rebuilds a base that has lost a
// quarter of its blocks once the free repair is ready, or at once for a gem when no intruder is near and less
// than half of the base stands, or a quarter is lost and it holds more gems than it keeps for repairs. Between looks it opens the level-up reward boxes through the advert
// stand-in whenever one waits and the advert wait is over, never taking the offer to buy. It steers with
// the finger's own move where a player would: away from an intruder that outguns the base (from any, while
// less than half of the base stands), after the boss while one is out and half of the base stands (as the
// boss marker shows the way), and otherwise towards the thickest group of enemies, turning its cannons on
// them; automatic play steers only a base with no enemy on the field, and a battle-mode fight. Each minute
// of normal battle it writes a row of the report, with the longest wait between two purchases so far.
class BalanceBot : public engine::Component {
public:
    static constexpr float kShopInterval = 5;  // seconds of battle between looks at the shop
    static constexpr float kRetryPause = 1;    // seconds before the bot answers the network popup
    static constexpr float kSteerLook = 0.5f;  // seconds of battle between two looks for where to steer
    static constexpr float kGroupRadius = 4;   // enemies this close to one another count as one group
    static constexpr float kFleeDistance = 16;  // a threatening intruder nearer than this is fled
    static constexpr float kFleeBound = 20;     // the bot flees no nearer to a wall than this
    static constexpr int kRepairGems = 20;      // gems kept back from artefact draws for repairs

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
    // Rebuilds the base through the repair button when it has lost blocks and the free repair is ready, or for
    // a gem when fewer than half its blocks stand, or a quarter is lost and there are gems to spare.
    static bool repair();
    // Where a player's finger would steer the base: kFleeDistance away from a threat (of five ways out,
    // kept within kFleeBound of the centre, the one that ends farthest from it); else onto the boss while
    // one is out; else towards the enemy with the most others around it, nearer ones counting more; with
    // no enemy, nowhere, and automatic play steers.
    static std::optional<engine::Vec2> steerPoint(engine::Vec2 base, const std::optional<engine::Vec2>& boss,
                                                  const std::optional<engine::Vec2>& threat,
                                                  const std::vector<engine::Vec2>& enemies);
    // The nearest intruder within kFleeDistance that outguns the base, or any while the base is crippled.
    static std::optional<engine::Vec2> threatTo(const Unit& player);
    // One frame of steering: a new look every kSteerLook seconds, the finger's push every frame.
    void steer(float dt);
    // The damage per second of the player's base: every cannon's hit times its shots per second.
    static int64_t baseAttack();
    // The damage per second of any base, and its strength: that damage times its standing blocks' hit points.
    static int64_t attackOf(engine::GameObject* base);
    static double strength(engine::GameObject* base);
    static std::string csv(const std::vector<Row>& rows);
    static std::string svg(const std::vector<Row>& rows);

    void start() override;
    void update() override;

private:
    void enterBattle();
    void writeReport() const;
    void countGems();
    static int blocks();
    static int standingBlocks(const Unit& base);
    // Less than half of the base stands: it fights on so weakly that a gem repair is worth it, a boss is not,
    // and any intruder is to be fled.
    static bool crippled(int standing, int whole) { return standing * 2 < whole; }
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
    float mf_SteerTime = 0;
    bool mbln_Steering = false;  // the last look found a group to steer to
    engine::Vec2 mp_SteerPoint;
    std::vector<engine::Vec2> mlst_Enemies;  // kept between looks, so a look allocates nothing
};
