#pragma once

#include <optional>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/ui/UIGeometry.h"

// The off-screen marker of a far object (an intruding base, the boss): hidden while the object is on
// screen or there is no player's base, otherwise placed where the line from the player's base towards
// the object leaves the view, with its arrow turned towards the object.
namespace EdgeMarker {

// Returns the distance in metres to show beside the marker, or nothing when the marker is hidden.
std::optional<float> place(engine::World& world, engine::GameObject& marker, engine::GameObject* arrow,
                           engine::Vec2 target);

// The part of the canvas a marker's centre keeps to (the HUD that lays out the screen sets it): along the
// view's edge, but clear of the bars and controls above and below the field, with room for its label.
// Empty (the default): anywhere on the edge.
void setFieldArea(const engine::UIRect& area);

}  // namespace EdgeMarker
