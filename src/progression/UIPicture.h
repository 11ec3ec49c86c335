#pragma once

#include <string>

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

// Pieces of the UI pictures that the screens show of field objects (cannons, skin blocks): one
// world unit of the field is this many canvas pixels.
namespace UIPicture {
constexpr float kUnitsToPixels = 100;
constexpr uint32_t kBlockColor = 0x6FA8DC;  // the colour of the base's blocks on the field

// An empty UI-layer object under parent (none: a root).
engine::GameObject* node(engine::GameObject* parent, const std::string& name);
// The plain base block at depth.
engine::GameObject* block(engine::GameObject* parent, int depth);
// A sprite widget showing what a field sprite shows, at its size; the new object.
engine::GameObject* copySprite(engine::GameObject* parent, const std::string& name,
                               const engine::SpriteRenderer& from, int depth);
}  // namespace UIPicture
