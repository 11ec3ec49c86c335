#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A circle; under an uneven scale its radius follows the larger axis.
class CircleCollider : public Collider {
public:
    CircleCollider() : Collider(Shape::Circle) {}
    explicit CircleCollider(float radius) : Collider(Shape::Circle), mf_Radius(radius) {}

    float radius() const { return mf_Radius; }
    void setRadius(float radius) {
        mf_Radius = radius;
        markShapeDirty();
    }

protected:
    Vec2 extents() const override { return {mf_Radius, mf_Radius}; }

private:
    float mf_Radius = 0.5f;
};

}  // namespace engine
