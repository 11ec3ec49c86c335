#pragma once
#include "engine/Component.h"

namespace engine {
class UILabel;
}

// The battle-mode screen "UI_Pvp": the day's entries left, the player's standing and expected reward, the
// start of a fight and the claim of the finished day's reward.
class UI_Pvp : public engine::Component {
public:
    static constexpr const char* kName = "UI_Pvp";
    // From this many entries left on, the day's rank is not shown.
    static constexpr int kRankHiddenEntries = 30;

    engine::UILabel* mp_PVPCoupon = nullptr;
    engine::UILabel* mp_PVPStatus = nullptr;

    void cmd_Refresh();
    void cmd_Close();
    void cmd_Reward();
    void cmd_RewardCheck();
    void cmd_RewardCheckFail() {}
    void cmd_RewardComplete();
    void cmd_StartPvp();
    void cmd_StartPvpComplete();
    void cmd_StartPvpFail() {}

    void onEnable() override { cmd_Refresh(); }
    const engine::CommandMap* commands() const override;
};
