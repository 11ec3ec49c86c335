#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

// The lobby's game-mode panel "UI_GameMode": the normal game, the battle mode from level 10, the daily
// attendance of seven days and a bonus, and the planet's summary that opens the planet screen.
class UI_GameMode : public engine::Component {
public:
    static constexpr int kPlaces = 8;
    // Places 0 to 6 are days 1 to 7, place 7 the bonus; each has the children "Complete" and "CanReceive".
    std::array<engine::GameObject*, kPlaces> mp_DailyRewards{};
    // The grant string of each place.
    std::array<std::string, kPlaces> mstr_Rewards = {"GOLD|3000", "CASH|10",   "GOLD|6000", "CASH|20",
                                                     "GOLD|12000", "CASH|30", "GOLD|25000", "CASH|100"};
    engine::GameObject* mp_LevelLimit_PVPMODE = nullptr;
    engine::UILabel* mp_StarsLevel = nullptr;
    engine::UILabel* mp_StarsPercent = nullptr;
    engine::GameObject* mp_StarsImage = nullptr;     // one child per planet picture index
    engine::GameObject* mp_StarsComplete = nullptr;  // the store-full mark, hidden as the panel is made
    float mf_StarsPercentRefresh = 0;

    void cmd_Refresh_Attention();
    void cmd_NormalMode();
    void cmd_PVPMode();
    void cmd_PVPModeOpen();
    void cmd_PVPModeOpenFail() {}  // the transport has said why
    void cmd_Close();
    void cmd_StarOpen();
    void cmd_Refresh_Stars();
    void cmd_refresh_Stars_Percent();
    void cmd_DailyReward(int nDay);
    void cmd_DailyReward_1() { cmd_DailyReward(1); }
    void cmd_DailyReward_2() { cmd_DailyReward(2); }
    void cmd_DailyReward_3() { cmd_DailyReward(3); }
    void cmd_DailyReward_4() { cmd_DailyReward(4); }
    void cmd_DailyReward_5() { cmd_DailyReward(5); }
    void cmd_DailyReward_6() { cmd_DailyReward(6); }
    void cmd_DailyReward_7() { cmd_DailyReward(7); }
    void cmd_DailyReward_Bonus() { cmd_DailyReward(8); }
    // The server's answer to the oldest claim still on its way: taken, or refused (its grant taken back).
    void cmd_DailyReward_Taken();
    void cmd_DailyReward_Refused();

    void onEnable() override;
    void update() override { cmd_refresh_Stars_Percent(); }
    const engine::CommandMap* commands() const override;

private:
    // Pays the reward of place `index`, moves the count on and saves, locally and on the server.
    void grant(int index, const char* log, const char* message);

    // What each claim still on its way granted, oldest first: the server answers them in order.
    struct Granted {
        uint64_t gold = 0, cash = 0;
    };
    std::deque<Granted> mlst_Unanswered;
};
