#pragma once

namespace engine {
class GameObject;
}

class UIManager;

// Builds the upgrade screen "UI_Upgrade" with its pages and option-cannon sub-panels, and the bulk-sell
// screen "UI_AutoSell", under the scene's screens; registers the templates of their rows, cells and icons.
class UpgradeUIBuilder {
public:
    static void build(engine::GameObject* screens, UIManager* ui);
    static void registerTemplates();
};
