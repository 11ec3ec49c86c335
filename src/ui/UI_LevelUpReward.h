#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine
class Item_LevelUpReward;

// The level-up reward box screen: one box per opening, after a rewarded video or at once once adverts are
// removed, with a one-minute wait between video openings. The reward is granted and saved before the server
// push; the push's answer starts the opening animation, whose end shows the reward.
class UI_LevelUpReward : public engine::Component {
public:
    static constexpr const char* kName = "UI_LevelUpReward";
    static constexpr float kVideoAdWait = 60;

    engine::GameObject* mpt_TimeLock = nullptr;  // with its child "Label" showing the wait
    engine::GameObject* mpt_BoxPrev = nullptr;
    engine::GameObject* mpt_BoxOpen = nullptr;  // children "Sprite" (tweened) and "Ef_ExplosionParticleWhite_03"
    engine::UILabel* mlbl_Reward = nullptr;
    engine::GameObject* mpt_BoxResult = nullptr;
    const Item_LevelUpReward* mp_Reward = nullptr;
    bool mbln_Doing = false;

    void StartImmidiately();
    void cmd_BoxOpen();
    void cmd_BoxOpen_Success();
    void cmd_BoxOpen_Fail();
    void cmd_BoxOpenNetwork_Success();
    void cmd_BoxOpenNetwork_Fail();
    void cmd_BoxOpenEffect_Complete();
    void cmd_Close();

    void update() override;
    const engine::CommandMap* commands() const override;

private:
    bool locked() const;
};
