/*
 * Pure functions that turn held keys and stick axes into one direction, where exactly zero means
 * no steering.
 */
#include "engine/window/Steering.h"

#include <algorithm>
#include <cmath>

namespace engine::Steering {

Vec2 fromKeys(Keys keys) {
    const float x = (keys.right ? 1.f : 0.f) - (keys.left ? 1.f : 0.f);
    const float y = (keys.up ? 1.f : 0.f) - (keys.down ? 1.f : 0.f);
    const float length = std::hypot(x, y);
    return length > 0 ? Vec2{x / length, y / length} : Vec2{};
}

Vec2 fromStick(float x, float y, float deadZone) {
    const float length = std::hypot(x, y);
    if (length <= deadZone || deadZone >= 1) return {};
    // With a zone of 0.25, a push of 0.625 gives 0.375 / 0.75 = 0.5; a corner push longer than 1
    // is capped.
    const float scaled = std::min(1.f, (length - deadZone) / (1 - deadZone));
    return {x / length * scaled, y / length * scaled};
}

// Opposite keys cancel to exactly zero, so the stick steers then too.
Vec2 combine(Vec2 keys, Vec2 stick) { return keys.x != 0 || keys.y != 0 ? keys : stick; }

}  // namespace engine::Steering
