#pragma once

namespace engine {
class GameObject;
}
class PopupManager;
class UIManager;

// The battle UI's game-over screen, the repair and instant-intrusion buttons of the HUD, the package offer of
// the popups, and the desktop stand-ins' advert panel, banner strip and test-purchase confirmation.
class GameOverUIBuilder {
public:
    struct Layers {
        engine::GameObject* root;     // the UI root
        engine::GameObject* hud;      // "UI_Ingame"
        engine::GameObject* screens;  // the panels' layer
        engine::GameObject* popups;   // the popups' layer
    };
    static void build(const Layers& layers, UIManager* ui, PopupManager* popups, engine::GameObject* battleScene);
};
