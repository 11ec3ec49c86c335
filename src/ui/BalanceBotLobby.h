#pragma once
#include <cstdint>
#include <functional>

#include "engine/Component.h"

namespace engine {
class World;
}

// The balance bot's side in the lobby, and its calendar. A run plays a number of days of battle, each of
// a set length; at a day's end the bot leaves the battle by the options screen's way back to the lobby, the
// clocks move on to the next day, and on the mode screen the bot does what a free player does there before
// starting the next battle: claims the day's attendance, collects the planet and develops it when that pays,
// and once a day, once its level allows, claims the battle mode's reward and plays one battle-mode fight.
// It also goes to the lobby in the middle of a day when the battle mode has just opened and it has not
// fought that day. Kept across scenes; the lobby's own player (LobbyAutoPlay) hands it the mode screen.
class BalanceBotLobby : public engine::Component {
public:
    struct Plan {
        int days = 1;
        double daySeconds = 0;   // seconds of battle in a day; 0: one day without end
        int64_t clockStart = 0;  // the server's time at the start of the run
        // Sets the server's clock (seconds since the epoch); none in tests that keep the clock themselves.
        std::function<void(int64_t)> setServerTime;
    };
    static constexpr int kBattleModeLevel = 10;  // as the player sees the level
    static constexpr int64_t kDay = 86400;

    // Adds the bot to the lobby being built, or tells the one kept from an earlier visit that a visit starts.
    static BalanceBotLobby* attach(engine::World& world, Plan plan);
    static BalanceBotLobby* instance();

    // One step on the mode screen; true while the round has more to do there (the start of a normal battle
    // waits for it).
    bool step();
    // The day being played, from 1.
    int day() const { return mn_Day + 1; }
    // A full store's extra gold at the next stage covers its price: the stage has paid for itself by the next
    // day's collection.
    static bool developPays();

    void update() override;
    void onDestroy() override;

private:
    void newVisit();
    void tickClock();
    void battleTime();
    bool leaveBattle();
    bool planetStep();
    bool battleModeStep();
    bool battleModeOpen() const;

    Plan m_Plan;
    int mn_Day = 0;
    double mf_DaySeconds = 0;
    int64_t mn_ClockWritten = -1;
    bool mbln_Leaving = false;  // the way back to the lobby was taken; the battle is ending
    bool mbln_DayOver = false;  // the day's battle is played; the next starts with the next visit
    int mn_PlanetVisit = 0, mn_BattleModeVisit = 0;  // one look at each screen per visit
    bool mbln_Collected = false, mbln_Developed = false, mbln_Started = false;  // in this visit
    // Server days: when the battle mode's reward was last asked for, when a fight was last tried, and when
    // the bot last left a battle for the battle mode.
    int mn_RewardDay = -1, mn_TriedDay = -1, mn_LeftForDay = -1;
    int mn_Visit = 0;
};
