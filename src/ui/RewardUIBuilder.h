#pragma once

namespace engine {
class GameObject;
}
class UIManager;

// The battle UI's rewards: the level-up reward box screen "UI_LevelUpReward" and the HUD's two boost
// buttons with their gauges.
class RewardUIBuilder {
public:
    static constexpr const char* kUISpriteTemplate = "UISprite";

    static void registerTemplates();
    static void build(engine::GameObject* screens, engine::GameObject* hud, UIManager* ui);
};
