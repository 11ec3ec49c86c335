#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

// Builds the battle scene's UI in code: the root with its UI manager and popup manager, the head-up panel
// "UI_Ingame", the screens (present from the start, inactive, found by name), the three popups and the
// on-screen message template. The game, the tests and the headless runs all use this one layout.
class IngameUIBuilder {
public:
    // `battleScene` receives the quit answer ("cmd_Exit") and the repair and recall buttons.
    static engine::GameObject* build(engine::World& world, engine::GameObject* battleScene);
    // The templates the UI instantiates: "MessageItem".
    static void registerTemplates();
    // Wires the battle to these screens: its scene builds this HUD, its adverts go to the game's advert
    // manager. The programs call it once at start, and so do the tests that show the battle's screens.
    static void connect();
};
