#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace engine {

class Camera;
class Renderer;

// A component that draws its object: sprites, texts and particle systems. Drawn by every camera whose
// culling mask holds the object's layer, in the order sorting layer, then sorting order, then creation.
class Drawable : public Component {
  public:
    Drawable();
    ~Drawable() override;

    int sortingLayer() const { return mn_SortingLayer; }
    void setSortingLayer(int layer) { mn_SortingLayer = layer; }
    int sortingOrder() const { return mn_SortingOrder; }
    void setSortingOrder(int order) { mn_SortingOrder = order; }
    uint64_t serial() const { return mn_Serial; }

    virtual void draw(const Camera& camera, Renderer& renderer) = 0;
    // A renewed object draws above those made before it, as a new one would.
    void onRenew() override;
    // Only what is switched on stands in the render system's list, so drawing walks nothing hidden.
    void onEnable() final;
    void onDisable() final;
    // The render system counts by layer without reading the object.
    void onLayerChanged() final;

  protected:
    // For a kind whose draw gives a backend that only counts one picture of a known vertex count (0: none)
    // whatever the camera: kept up to date by it, so counting it takes no call. -1: draw it to count it.
    void setCountedVertices(int vertices);
    int countedVertices() const { return mn_CountedVertices; }

  private:
    friend class RenderSystem;
    int mn_CountedVertices = -1;
    int mn_CountedTriangles = 0;  // mn_CountedVertices / 3, as a count of it would add
    int mn_SortingLayer = 0;
    int mn_SortingOrder = 0;
    uint64_t mn_Serial;
    int mn_ListIndex = -1;  // place in the render system's list while on
};

}  // namespace engine
