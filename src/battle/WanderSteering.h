#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

// Flies the player's base from one free point of the field to the next until somebody first touches
// the screen: a battle nobody steers (a headless run, an idle window) still roams the field. It steers
// through the scene's own steering entry, as a finger does; after the first touch the finger rules.
class WanderSteering : public engine::Component {
public:
    static constexpr float kArriveDistance = 8;  // this close, the next point is drawn

    bool mbln_Active = true;
    bool mbln_MoveComplete = true;
    engine::Vec2 mp_MoveTarget;

    void update() override;
};
