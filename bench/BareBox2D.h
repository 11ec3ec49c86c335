#pragma once
// A battle world's bodies and shapes as a bare Box2D world holds them: the floor under any physics the
// game could do, for benchmarks to step beside the game in the same run (FullField.h).

#include <box2d/box2d.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace bench {

using namespace engine;

// A body as Box2D holds it for the game's physics: where its carrier stands, how it moves, its damping.
// No Rigidbody: a static body of its own.
inline b2BodyDef bodyDefOf(const Rigidbody* rb, const GameObject* carrier) {
    b2BodyDef def;
    def.position = {carrier->position().x, carrier->position().y};
    def.angle = carrier->rotation() * kDegToRad;
    if (rb) {
        def.type = rb->bodyType() == BodyType::Dynamic     ? b2_dynamicBody
                   : rb->bodyType() == BodyType::Kinematic ? b2_kinematicBody
                                                           : b2_staticBody;
        def.linearVelocity = {rb->velocity().x, rb->velocity().y};
        def.angularVelocity = rb->angularVelocity() * kDegToRad;
        def.linearDamping = rb->linearDrag();
        def.angularDamping = rb->angularDrag();
        def.gravityScale = rb->gravityScale();
        def.fixedRotation = rb->fixedRotation();
    }
    return def;
}

// A shape as a fixture of its carrier's body: size, place in the body's frame, sensor flag and layer
// filter. fd.shape points into circle or box. False for a shape kind Box2D is not given.
inline bool fixtureOf(const Collider& shape, const GameObject* carrier, const LayerCollisionMatrix& matrix,
                      b2CircleShape& circle, b2PolygonShape& box, b2FixtureDef& fd) {
    const GameObject* o = shape.gameObject();
    const Vec2 scale{std::fabs(o->lossyScale().x), std::fabs(o->lossyScale().y)};
    const Vec2 centre = (o->position() - carrier->position()).rotated(-carrier->rotation()) +
                        Vec2{shape.offset().x * scale.x, shape.offset().y * scale.y};
    if (auto* c = dynamic_cast<const CircleCollider*>(&shape)) {
        circle.m_p = {centre.x, centre.y};
        circle.m_radius = c->radius() * std::max(scale.x, scale.y);
        fd.shape = &circle;
    } else if (auto* b = dynamic_cast<const BoxCollider*>(&shape)) {
        box.SetAsBox(b->size().x * scale.x / 2, b->size().y * scale.y / 2, {centre.x, centre.y},
                     (o->rotation() - carrier->rotation()) * kDegToRad);
        fd.shape = &box;
    } else {
        return false;
    }
    fd.isSensor = shape.isTrigger();
    fd.density = 1;
    fd.filter.categoryBits = uint16_t(maskOf(o->layer()));
    fd.filter.maskBits = uint16_t(matrix.mask(o->layer()));
    return true;
}

}  // namespace bench
