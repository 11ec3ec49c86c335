#pragma once

#include "engine/Math.h"

namespace engine {

// Steering from the keyboard and a game controller's stick, as a direction of length at most 1 (zero:
// no steering). The pointer, when held, wins over both (the battle decides that).
namespace Steering {

// The left stick's dead zone: deflections up to this share of its travel count as none.
inline constexpr float kStickDeadZone = 0.25f;

struct Keys {
    bool up = false, down = false, left = false, right = false;
};

// Arrow keys or WASD: one of eight directions, a diagonal as long as a straight line; opposite keys
// cancel.
Vec2 fromKeys(Keys keys);
// Stick axes in [-1, 1] with y up: zero inside the dead zone, beyond it the deflection rescaled so the
// edge of the zone is 0 and a full push is 1, never longer than 1.
Vec2 fromStick(float x, float y, float deadZone = kStickDeadZone);
// Keys win over the stick while any steers.
Vec2 combine(Vec2 keys, Vec2 stick);

}  // namespace Steering
}  // namespace engine
