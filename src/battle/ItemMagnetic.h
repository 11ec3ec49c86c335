#pragma once

#include "engine/Component.h"

// The magnet area around the player's base: it rides with the base and pulls every pickup inside
// it towards the base, one push per physics step. Its size comes from the base's abilities.
class ItemMagnetic : public engine::Component {
public:
    static constexpr float kPull = 1;

    void update() override;
    void onTriggerStay(engine::Collider& other) override;
};
