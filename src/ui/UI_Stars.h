#pragma once
#include <cstdint>

#include "engine/Component.h"

namespace engine {
class GameObject;
class UILabel;
class UISlider;
}  // namespace engine

// The planet screen "UI_Stars": the planet's picture and stage, the gold it has made so far against its
// cap, the collection of that gold, the development to the next stage and the full-planet notification
// switch. It reads everything afresh each time it is shown.
class UI_Stars : public engine::Component {
public:
    static constexpr const char* kName = "UI_Stars";

    engine::GameObject* mp_NotificationCheck = nullptr;
    engine::GameObject* mp_Stars = nullptr;
    engine::UILabel* mp_Buy = nullptr;
    engine::UISlider* mp_Slider = nullptr;
    engine::UILabel* mp_lblStat = nullptr;
    engine::UILabel* mp_CurrentReward = nullptr;
    engine::UILabel* mp_Gold = nullptr;
    float mf_RefreshTime = 1;
    uint64_t nReward = 0;

    void cmd_Refresh();       // the whole screen
    void cmd_RefreshGauge();  // the gauge and the accumulated gold
    void cmd_Buy();
    void cmd_Buy_Do();
    void cmd_Buy_Complete();
    void cmd_Buy_Fail() {}  // the transport has said why; the local change stays
    void cmd_Reward();
    void cmd_Reward_SendComplete();
    void cmd_Reward_SendFail() {}
    void cmd_Reward_RecvComplete();
    void cmd_Reward_RecvFail() {}
    void cmd_toggleNotification();
    void cmd_Close();

    void onEnable() override;
    void update() override;
    const engine::CommandMap* commands() const override;
};
