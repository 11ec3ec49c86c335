#pragma once
#include "engine/Math.h"

// Whether a world point shows on the screen of the main camera. Sounds, sparks, numbers and
// appearance effects are spent only on what the player can see; with no camera nothing is seen.
class ScreenCheck {
public:
    static bool isOnScreen(engine::Vec2 world);
};
