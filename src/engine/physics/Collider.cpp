/*
 * Enters a collider into the physics world and takes it out again, and works out its world box
 * from the object's transform rather than from the Box2D shape.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vec2 Bounds::closestPoint(Vec2 p) const {
    return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y)};
}

void Collider::onEnable() {
    PhysicsWorld::of(world()).colliderOn(*this);
}

void Collider::onDisable() {
    if (mp_Physics) mp_Physics->colliderOff(*this);
}

void Collider::setIsTrigger(bool value) { mbln_IsTrigger = value; }

void Collider::setOffset(Vec2 offset) {
    m_Offset = offset;
    markShapeDirty();
}

Bounds Collider::bounds() const {
    const GameObject* o = gameObject();
    Vec2 s = o->lossyScale();
    // A mirrored object has a negative scale, which would otherwise put min above max.
    s = {std::fabs(s.x), std::fabs(s.y)};
    Vec2 e = extents();
    Vec2 center = o->transformPoint(m_Offset);
    if (m_Shape == Shape::Circle) {
        float r = e.x * std::max(s.x, s.y);
        return {center - Vec2{r, r}, center + Vec2{r, r}};
    }
    // The four corners of the turned box.
    float a = o->rotation() * kDegToRad;
    float c = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
    Vec2 h{e.x * s.x, e.y * s.y};
    // A 2 by 1 box at scale 1 turned 90 degrees has h (1, 0.5), c 0 and sn 1, giving half (0.5,
    // 1).
    Vec2 half{c * h.x + sn * h.y, sn * h.x + c * h.y};
    return {center - half, center + half};
}

}  // namespace engine
