#pragma once

namespace engine {
class GameObject;
}

class UIManager;

// The screens of the battle mode, the rankings and the coupons, added to a scene's screens layer: the
// battle scene takes the ranking, coupon and battle-result screens, the lobby the battle-mode screen.
class BattleModeUIBuilder {
public:
    static void addBattleScreens(engine::GameObject* screens, UIManager* ui);
    static void addLobbyScreens(engine::GameObject* screens, UIManager* ui);
    // The row templates the screens instantiate.
    static void registerTemplates();
};
