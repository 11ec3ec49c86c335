#pragma once
// A battle world's bodies and live shapes copied onto a bare Box2D world: the floor under any
// physics the game could do, for benchmarks to step beside the game in the same run.

#include <box2d/box2d.h>

#include <cmath>
#include <unordered_map>
#include <vector>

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

// Box2D reports every contact that begins or ends; the game's physics queues them, this only counts.
class ContactCounter : public b2ContactListener {
public:
    int count = 0;
    void BeginContact(b2Contact*) override { ++count; }
    void EndContact(b2Contact*) override { ++count; }
};

// The field's bodies and live shapes on a bare b2World: each body where its object stands with its
// velocity, damping and mass; each shape a fixture with its size, sensor flag and layer filter, on its
// carrier's body or, without one, on a static body of its own.
struct BareBox2D {
    struct Start {
        b2Body* body;
        b2Vec2 position;
        float angle;
        b2Vec2 velocity;
        float spin;
    };

    b2World world{b2Vec2(0, 0)};
    ContactCounter contacts;
    std::vector<Start> starts;
    int fixtures = 0;

    explicit BareBox2D(World& field) {
        world.SetContactListener(&contacts);
        const LayerCollisionMatrix& matrix = PhysicsWorld::of(field).layerCollisionMatrix();
        std::unordered_map<const Rigidbody*, b2Body*> carried;
        std::vector<Collider*> shapes;
        field.forEachComponent([&](Component& c) {
            if (auto* shape = dynamic_cast<Collider*>(&c); shape && shape->isActiveAndEnabled()) shapes.push_back(shape);
        });
        for (Collider* shape : shapes) {
            Rigidbody* rb = shape->attachedRigidbody();
            GameObject* carrier = rb ? rb->gameObject() : shape->gameObject();
            b2Body*& body = carried[rb];
            if (!rb || !body) body = makeBody(rb, carrier);
            addFixture(body, *shape, carrier, matrix);
        }
        for (auto& [rb, body] : carried)
            if (rb && body->GetType() == b2_dynamicBody) {
                b2MassData md;
                body->GetMassData(&md);
                const float scale = md.mass > 0 ? rb->mass() / md.mass : 1;
                md.I *= scale;
                md.mass = rb->mass();
                body->SetMassData(&md);
            }
    }

    b2Body* makeBody(const Rigidbody* rb, const GameObject* carrier) {
        const b2BodyDef def = bodyDefOf(rb, carrier);
        b2Body* body = world.CreateBody(&def);
        starts.push_back({body, def.position, def.angle, def.linearVelocity, def.angularVelocity});
        return body;
    }

    void addFixture(b2Body* body, const Collider& shape, const GameObject* carrier, const LayerCollisionMatrix& matrix) {
        b2CircleShape circle;
        b2PolygonShape box;
        b2FixtureDef fd;
        if (!fixtureOf(shape, carrier, matrix, circle, box, fd)) return;
        body->CreateFixture(&fd);
        ++fixtures;
    }

    // Back to where the copy began: bullets that would have ended their lives fly on here.
    void rewind() {
        for (const Start& s : starts) {
            s.body->SetTransform(s.position, s.angle);
            s.body->SetLinearVelocity(s.velocity);
            s.body->SetAngularVelocity(s.spin);
        }
    }
};

}  // namespace bench
