#pragma once
#include "engine/Component.h"

namespace engine {
class GameObject;
}

// Marks the button the back key presses: while its object is active (also through a parent) it stands in the
// UI manager's back-key list, so the button of the panel or popup opened last is the one pressed.
class UI_Backkey : public engine::Component {
public:
    // The battle's back key: presses the last registered button, or, with none, asks whether to quit (or
    // offers the rating panel to a player of level 11 or more who has not rated) and saves.
    static void doBattleBackKey(engine::GameObject* battleScene);

protected:
    void onEnable() override;
    void onDisable() override;
};
