#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

class PopupManager;
class UIManager;

// What every scene's UI starts from: the canvas root with the scene's UI manager and popup manager, then
// (over the scene's own panels) the screens layer, the loading cover "UI_Loading" that the server
// transport shows while a request is in flight, and the three popups.
struct SceneUI {
    engine::GameObject* root = nullptr;
    UIManager* ui = nullptr;
    PopupManager* popups = nullptr;

    // The root and its managers; the scene adds what lies under its screens next.
    static SceneUI makeRoot(engine::World& world);
    // The layers over it; returns the screens layer, where the scene's panels go.
    static engine::GameObject* addLayers(const SceneUI& scene);

    // Grows an OK or YES/NO popup to hold its text: a long text pushes the buttons down and the title up
    // instead of running under them.
    static void fitPopup(engine::GameObject* popup);

    static constexpr int kPanelDepth = 50;  // screens over a scene's own widgets
    static constexpr int kLoadingDepth = 90;
    static constexpr int kPopupDepth = 100;
};
