#pragma once

#include <optional>
#include <vector>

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

// The parts of the canvas a marker's centre keeps to (the HUD that lays out the screen sets them): a marker
// whose place on the view's edge lies outside them moves back along its line towards the base until it is
// inside one, so that it and its label stay clear of the bars and buttons round the field. None (the
// default): on the edge.
void setFieldAreas(std::vector<engine::UIRect> areas);

}  // namespace EdgeMarker
