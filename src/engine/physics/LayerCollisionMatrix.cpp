/*
 * Keeps one mask per layer and edits them in pairs.
 */
#include "engine/physics/LayerCollisionMatrix.h"

namespace engine {

LayerCollisionMatrix::LayerCollisionMatrix() { m_Rows.fill(kAllLayers); }

void LayerCollisionMatrix::setCollision(Layer a, Layer b, bool collide) {
    if (collide) {
        // Both rows change, so collides gives the same answer in either order.
        m_Rows[size_t(a)] |= maskOf(b);
        m_Rows[size_t(b)] |= maskOf(a);
    } else {
        m_Rows[size_t(a)] &= ~maskOf(b);
        m_Rows[size_t(b)] &= ~maskOf(a);
    }
    ++mn_Version;
}

}  // namespace engine
