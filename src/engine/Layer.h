#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Physics and render layers of the battle, by the names tables and code use.
enum class Layer : int {
    PLAYER,
    OTHERPLAYER,
    ENEMY,
    PLAYER_BULLET,
    OTHERPLAYER_BULLET,
    RADER_PLAYER,
    RADER_OTHERPLAYER,
    RADER_ENEMY,
    ITEM,
    ITEM_MAGNETIC,
    WALL,
    CAMERA_BOUND,
    UI,
    Default,
};

constexpr int kLayerCount = int(Layer::Default) + 1;

std::optional<Layer> layerFromName(std::string_view name);
std::string_view layerName(Layer layer);

using LayerMask = uint32_t;
constexpr LayerMask maskOf(Layer layer) { return LayerMask(1) << int(layer); }
constexpr LayerMask kAllLayers = (LayerMask(1) << kLayerCount) - 1;

}  // namespace engine
