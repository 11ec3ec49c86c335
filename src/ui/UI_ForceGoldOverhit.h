#pragma once

#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// The battle HUD's two boosts, each ten minutes long after one rewarded video, or at once once adverts are
// removed: the forced 2x overhit mode and double gold. GameData holds, counts down and applies the time left;
// this component makes the offer, grants it and shows each running boost's gauge.
class UI_ForceGoldOverhit : public engine::Component {
public:
    static constexpr int kBoostSeconds = 600;

    // Each: a filled sprite with a child label "Label"; shown only while its boost runs.
    engine::GameObject* mp_ForceGold2XGauge = nullptr;
    engine::GameObject* mp_ForceOverhitGauge = nullptr;
    // The buttons' advert marks, shown while a boost still costs a video.
    std::vector<engine::GameObject*> mlst_AdMarks;

    void cmd_Overhit_Cash();
    void cmd_Overhit_Cash_Confirm();
    void cmd_Overhit_Cash_Complete_AD();
    void cmd_Overhit_Cash_Complete();
    void cmd_Overhit_Cash_Fail_AD();
    void cmd_Gold_Cash();
    void cmd_Gold_Cash_Confirm();
    void cmd_Gold_Cash_Complete_AD();
    void cmd_Gold_Cash_Complete();
    void cmd_Gold_Cash_Fail_AD();

    void update() override;
    const engine::CommandMap* commands() const override;
};
