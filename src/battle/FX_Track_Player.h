#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

// An effect that stays on the player's base (the object tagged "Player" unless told otherwise).
class FX_Track_Player : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;

    void awake() override;
    void update() override;
};
