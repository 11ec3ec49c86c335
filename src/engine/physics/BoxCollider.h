#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    explicit BoxCollider(Vec2 size) : Collider(Shape::Box), m_Size(size) {}

    // Width and height in the object's local units.
    Vec2 size() const { return m_Size; }
    void setSize(Vec2 size) {
        m_Size = size;
        markShapeDirty();
    }

protected:
    Vec2 extents() const override { return m_Size * 0.5f; }

private:
    Vec2 m_Size{1, 1};
};

}  // namespace engine
