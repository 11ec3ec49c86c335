#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class TextMesh;
}  // namespace engine

// An outline for a text mesh in the battle field: eight copies of the text in the outline colour, each a
// pixel or so off the text in one direction on the screen, drawn just under it.
class TextOutline : public engine::Component {
public:
    float pixelSize = 1;
    engine::Color outlineColor{0, 0, 0, 1};
    bool resolutionDependant = false;
    int doubleResolution = 1024;
    engine::TextMesh* textMesh = nullptr;
    bool isDead = false;

    void start() override;
    void lateUpdate() override;
    void dead();

private:
    std::array<engine::TextMesh*, 8> mlst_Outlines{};
};
