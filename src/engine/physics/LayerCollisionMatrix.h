#pragma once
#include <array>
#include <cstdint>

#include "engine/Layer.h"

namespace engine {

// Which pairs of layers meet in the physics world. Symmetric; every pair meets until told otherwise.
class LayerCollisionMatrix {
public:
    LayerCollisionMatrix();

    bool collides(Layer a, Layer b) const { return (m_Rows[size_t(a)] & maskOf(b)) != 0; }
    void setCollision(Layer a, Layer b, bool collide);
    void ignoreCollision(Layer a, Layer b) { setCollision(a, b, false); }
    // The layers that meet `layer`, as a mask.
    LayerMask mask(Layer layer) const { return m_Rows[size_t(layer)]; }
    // Raised on every change, so the physics world knows when to refilter its shapes.
    uint32_t version() const { return mn_Version; }

private:
    std::array<LayerMask, kLayerCount> m_Rows;
    uint32_t mn_Version = 0;
};

}  // namespace engine
