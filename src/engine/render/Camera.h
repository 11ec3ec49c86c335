#pragma once

#include "engine/Component.h"
#include "engine/Layer.h"
#include "engine/Math.h"

namespace engine {

// World units to screen pixels for one placement of a camera: what worldToScreenPoint computes, kept
// so that drawing maps every point of a frame with the same few multiplications.
struct ScreenMapping {
    Vec2 centre, half;
    float pixelsPerUnit = 1;
    Vec2 apply(Vec2 world) const { return half + (world - centre) * pixelsPerUnit; }
};

// An orthographic camera centred on its object's position (the camera does not turn). It sees
// orthographicSize world units above and below its centre, and as much across as the screen's aspect gives.
// Cameras draw in rising depth; the deepest-first one clears the screen with its background colour.
class Camera : public Component {
  public:
    Camera();
    ~Camera() override;

    float orthographicSize() const { return mf_OrthographicSize; }
    void setOrthographicSize(float size) { mf_OrthographicSize = size > 1e-6f ? size : 1e-6f; }
    int depth() const { return mn_Depth; }
    void setDepth(int depth) { mn_Depth = depth; }
    LayerMask cullingMask() const { return mn_CullingMask; }
    void setCullingMask(LayerMask mask) { mn_CullingMask = mask; }
    Color backgroundColor() const { return m_BackgroundColor; }
    void setBackgroundColor(Color color) { m_BackgroundColor = color; }

    float aspect() const;
    float pixelsPerUnit() const;
    // Screen pixels have their origin at the bottom left (see Screen).
    Vec2 worldToScreenPoint(Vec2 world) const { return screenMapping().apply(world); }
    ScreenMapping screenMapping() const;
    // The mapping of the frame being drawn, taken once by the render system before this camera draws.
    const ScreenMapping& frameMapping() const { return m_FrameMapping; }
    void takeFrameMapping() { m_FrameMapping = screenMapping(); }
    Vec2 screenToWorldPoint(Vec2 screen) const;
    bool sees(LayerMask layers) const { return (mn_CullingMask & layers) != 0; }

    // The camera tagged "MainCamera" in the current world, else its enabled camera of lowest depth.
    static Camera* main();

  private:
    float mf_OrthographicSize = 5;
    int mn_Depth = 0;
    LayerMask mn_CullingMask = kAllLayers;
    Color m_BackgroundColor = Color::rgb(0x000000);
    ScreenMapping m_FrameMapping;
};

}  // namespace engine
