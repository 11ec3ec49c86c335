#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

// An effect that stays on the player's base (the object tagged "Player" unless told otherwise).
class FX_Track_Player : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;

    void awake() override;
    // Renewed from a pool: it follows the player's base of now, as a new one would.
    void onRenew() override {
        target.reset();
        awake();
    }
    void update() override;
};
