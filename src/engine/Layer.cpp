/*
 * Turns layers into their names and back through one array indexed by the enum's value, so the
 * order of the names must match the enum's.
 */
#include "engine/Layer.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, kLayerCount> kNames = {
    "PLAYER",      "OTHERPLAYER", "ENEMY",         "PLAYER_BULLET", "OTHERPLAYER_BULLET",
    "RADER_PLAYER", "RADER_OTHERPLAYER", "RADER_ENEMY", "ITEM", "ITEM_MAGNETIC",
    "WALL",        "CAMERA_BOUND", "UI",           "Default"};
}

std::optional<Layer> layerFromName(std::string_view name) {
    for (int i = 0; i < kLayerCount; ++i)
        if (kNames[size_t(i)] == name) return Layer(i);
    return std::nullopt;
}

std::string_view layerName(Layer layer) {
    int i = int(layer);
    // 14 or -1 cast to Layer gives an empty view.
    return i >= 0 && i < kLayerCount ? kNames[size_t(i)] : std::string_view{};
}

}  // namespace engine
