#pragma once
#include "engine/Component.h"

namespace engine {
class GameObject;
}

// The lobby's terms panel "UI_Terms": both agreements must be checked before the first game.
class UI_Term : public engine::Component {
public:
    engine::GameObject* mObj_Term1 = nullptr;  // the check marks
    engine::GameObject* mObj_Term2 = nullptr;

    void toggleTerm1();
    void toggleTerm2();
    void Confirm();

    void onEnable() override;
    const engine::CommandMap* commands() const override;

private:
    bool mbln_Shown = false;
};
