#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Box2D misbehaves with degenerate shapes; nothing in the game is smaller than this.
constexpr float kMinExtent = 0.005f;
// A ray "without end" still needs an end point for Box2D.
constexpr float kLongestRay = 100000.0f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }

Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

struct ContactEvent {
    bool begin;
    bool trigger;
    uint32_t serialA, serialB;
    Handle<Collider> a, b;
};

// Box2D calls this inside Step (and inside fixture or body destruction); it only records.
class ContactQueue : public b2ContactListener {
public:
    std::vector<ContactEvent> events;

    void BeginContact(b2Contact* contact) override { record(contact, true); }
    void EndContact(b2Contact* contact) override { record(contact, false); }

private:
    void record(b2Contact* contact, bool begin) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider* a = colliderOf(fa);
        Collider* b = colliderOf(fb);
        events.push_back({begin, fa->IsSensor() || fb->IsSensor(), PhysicsWorld::serialOf(*a),
                          PhysicsWorld::serialOf(*b), Handle<Collider>::of(a), Handle<Collider>::of(b)});
    }
};

// The touching pairs by key: open addressing with linear probing, so a steady battle (pairs coming
// and going every step) allocates nothing once the table has grown to its size.
template <class V>
class PairTable {
public:
    // The entry of key, made (value-initialised) when missing.
    V& operator[](uint64_t key) {
        if ((mn_Size + 1) * 4 > mlst_Slots.size() * 3) grow();
        size_t i = find(key);
        if (!mlst_Slots[i].used) {
            mlst_Slots[i] = {key, V{}, true};
            ++mn_Size;
        }
        return mlst_Slots[i].value;
    }
    V* get(uint64_t key) {
        if (mlst_Slots.empty()) return nullptr;
        size_t i = find(key);
        return mlst_Slots[i].used ? &mlst_Slots[i].value : nullptr;
    }
    void erase(uint64_t key) {
        if (mlst_Slots.empty()) return;
        size_t i = find(key);
        if (!mlst_Slots[i].used) return;
        // Backward shift: later entries of the same run move up, so lookups need no tombstones.
        const size_t mask = mlst_Slots.size() - 1;
        for (size_t j = (i + 1) & mask; mlst_Slots[j].used; j = (j + 1) & mask) {
            size_t home = hash(mlst_Slots[j].key) & mask;
            if (((j - home) & mask) >= ((j - i) & mask)) {
                mlst_Slots[i] = mlst_Slots[j];
                i = j;
            }
        }
        mlst_Slots[i].used = false;
        --mn_Size;
    }
    template <class F>
    void forEach(F&& f) {
        for (auto& slot : mlst_Slots)
            if (slot.used) f(slot.value);
    }

private:
    struct Slot {
        uint64_t key = 0;
        V value{};
        bool used = false;
    };
    static size_t hash(uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 17); }
    size_t find(uint64_t key) const {
        const size_t mask = mlst_Slots.size() - 1;
        size_t i = hash(key) & mask;
        while (mlst_Slots[i].used && mlst_Slots[i].key != key) i = (i + 1) & mask;
        return i;
    }
    void grow() {
        std::vector<Slot> old = std::move(mlst_Slots);
        mlst_Slots.assign(old.empty() ? 256 : old.size() * 2, Slot{});
        mn_Size = 0;
        for (Slot& slot : old)
            if (slot.used) (*this)[slot.key] = slot.value;
    }

    std::vector<Slot> mlst_Slots;
    size_t mn_Size = 0;
};

}  // namespace

struct PhysicsWorld::Impl {
    b2World world{b2Vec2(0, 0)};
    ContactQueue queue;
    std::vector<ContactEvent> delivering;  // the queue being delivered; callbacks fill the other one
    struct Pair {
        Handle<Collider> a, b;
        int touching = 0;  // Box2D contacts between the two (one, but counted to stay exact)
        bool trigger = false;
        bool entered = false;  // entered in the step being delivered: no stay yet
    };
    PairTable<Pair> pairs;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Component*> receivers;
    std::vector<Collider*> subtree;
    uint32_t nextSerial = 1;
    int64_t syncedFrame = -1;
};

uint32_t PhysicsWorld::serialOf(const Collider& c) { return c.mn_Serial; }

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : m_World(world), m(std::make_unique<Impl>()) {
    m->world.SetContactListener(&m->queue);
    // A sleeping body stops being tested against static shapes that move into it.
    m->world.SetAllowSleeping(false);
    mn_HookId = world.addFixedStepHook([this](float dt) { step(dt); });
}

PhysicsWorld::~PhysicsWorld() {
    m_World.removeFixedStepHook(mn_HookId);
    m->world.SetContactListener(nullptr);
    // The world tears its objects down first; any component left is detached all the same.
    for (Collider* c : m->colliders) {
        c->mp_Physics = nullptr;
        c->mp_Fixture = nullptr;
        c->mp_OwnBody = nullptr;
        c->mp_Attached = nullptr;
        c->mn_LiveIndex = -1;
    }
    for (Rigidbody* rb : m->bodies) {
        rb->mp_Physics = nullptr;
        rb->mp_Body = nullptr;
        rb->mn_LiveIndex = -1;
        rb->mlst_Colliders.clear();
    }
}

PhysicsWorld& PhysicsWorld::of(World& world) { return world.service<PhysicsWorld>(); }

PhysicsWorld& PhysicsWorld::current() { return of(World::current()); }

void PhysicsWorld::setGravity(Vec2 gravity) { m->world.SetGravity(toB2(gravity)); }

size_t PhysicsWorld::bodyCount() const { return size_t(m->world.GetBodyCount()); }

// --- Rigidbodies ------------------------------------------------------------------------------

namespace {
b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

// The nearest Rigidbody in the world on the collider's object or above it.
Rigidbody* carrierOf(const Collider& c) {
    for (GameObject* o = c.gameObject(); o; o = o->parent())
        if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}
}  // namespace

void PhysicsWorld::rigidbodyOn(Rigidbody& rb) {
    GameObject* o = rb.gameObject();
    b2BodyDef def;
    def.type = toB2(rb.m_Type);
    def.position = toB2(o->position());
    def.angle = o->rotation() * kDegToRad;
    def.linearVelocity = toB2(rb.m_Velocity);
    def.angularVelocity = rb.mf_AngularVelocity * kDegToRad;
    def.linearDamping = rb.mf_LinearDrag;
    def.angularDamping = rb.mf_AngularDrag;
    def.gravityScale = rb.mf_GravityScale;
    def.fixedRotation = rb.mbln_FixedRotation;
    rb.mp_Body = m->world.CreateBody(&def);
    rb.mp_Physics = this;
    rb.m_SyncedPosition = o->position();
    rb.mf_SyncedRotation = o->rotation();
    rb.mn_SyncedVersion = o->transformVersion();
    rb.mn_LiveIndex = int(m->bodies.size());
    m->bodies.push_back(&rb);
    applyMass(rb);
    // Shapes below it that stood on a static body (or a body further up) move onto this one.
    m->subtree.clear();
    o->getComponentsInChildren<Collider>(m->subtree);
    for (Collider* c : m->subtree)
        if (c->mp_Fixture && c->mp_Attached != &rb && carrierOf(*c) == &rb) colliderOff(*c), colliderOn(*c);
}

void PhysicsWorld::rigidbodyOff(Rigidbody& rb) {
    rb.m_Velocity = fromB2(rb.mp_Body->GetLinearVelocity());
    rb.mf_AngularVelocity = rb.mp_Body->GetAngularVelocity() * kRadToDeg;
    // Its shapes go with it (those they touched get their exits); live ones find a new carrier.
    for (Collider* c : rb.mlst_Colliders) {
        c->mp_Fixture = nullptr;
        c->mp_Attached = nullptr;
    }
    rb.mlst_Colliders.clear();
    m->world.DestroyBody(rb.mp_Body);
    rb.mp_Body = nullptr;
    auto& list = m->bodies;
    list[size_t(rb.mn_LiveIndex)] = list.back();
    list[size_t(rb.mn_LiveIndex)]->mn_LiveIndex = rb.mn_LiveIndex;
    list.pop_back();
    rb.mn_LiveIndex = -1;
    rb.mp_Physics = nullptr;
}

void PhysicsWorld::applyMass(Rigidbody& rb) {
    b2Body* body = rb.mp_Body;
    if (body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();
    // The configured mass wins over the shapes' area; the inertia keeps their distribution.
    b2MassData md;
    body->GetMassData(&md);
    float scale = md.mass > 0 ? rb.mf_Mass / md.mass : 1.0f;
    md.I = md.mass > 0 ? md.I * scale : 0.0f;
    md.mass = rb.mf_Mass;
    body->SetMassData(&md);
}

// --- Colliders --------------------------------------------------------------------------------

void PhysicsWorld::colliderOn(Collider& c) {
    if (c.mn_Serial == 0) c.mn_Serial = m->nextSerial++;
    c.mp_Physics = this;
    c.mbln_ShapeDirty = true;
    c.mn_LiveIndex = int(m->colliders.size());
    m->colliders.push_back(&c);
    m->syncedFrame = -1;
}

void PhysicsWorld::colliderOff(Collider& c) {
    if (c.mp_Fixture) {
        // Box2D reports the end of every contact of the shape here; the exits follow the next step.
        if (c.mp_OwnBody) {
            m->world.DestroyBody(c.mp_OwnBody);
        } else if (Rigidbody* rb = c.mp_Attached) {
            rb->mp_Body->DestroyFixture(c.mp_Fixture);
            auto& list = rb->mlst_Colliders;
            list.erase(std::find(list.begin(), list.end(), &c));
            applyMass(*rb);
        }
    }
    c.mp_Fixture = nullptr;
    c.mp_OwnBody = nullptr;
    c.mp_Attached = nullptr;
    auto& list = m->colliders;
    list[size_t(c.mn_LiveIndex)] = list.back();
    list[size_t(c.mn_LiveIndex)]->mn_LiveIndex = c.mn_LiveIndex;
    list.pop_back();
    c.mn_LiveIndex = -1;
    c.mp_Physics = nullptr;
}

namespace {
struct Placement {
    Vec2 center, extents;
    float angle;
    Vec2 scale;  // the object's lossy scale it was made from
};

// Where the shape sits in the frame of the body that carries it.
Placement placementOf(const Collider& c, const GameObject* bodyObject, Vec2 rawExtents) {
    const GameObject* o = c.gameObject();
    Placement p;
    p.scale = o->lossyScale();
    const Vec2 s{std::fabs(p.scale.x), std::fabs(p.scale.y)};
    float toLocal = 0;
    Vec2 origin;
    if (bodyObject != o) {
        toLocal = -bodyObject->rotation();
        origin = (o->position() - bodyObject->position()).rotated(toLocal);
    }
    p.angle = o->rotation() + toLocal;
    p.center = origin + Vec2{c.offset().x * s.x, c.offset().y * s.y}.rotated(p.angle);
    if (c.shape() == Collider::Shape::Circle) {
        float r = std::max(rawExtents.x * std::max(s.x, s.y), kMinExtent);
        p.extents = {r, r};
    } else {
        p.extents = {std::max(rawExtents.x * s.x, kMinExtent), std::max(rawExtents.y * s.y, kMinExtent)};
    }
    return p;
}

// Whether the shape's placement in its body's frame follows from the object's rotation and scale alone: on
// the body's own object, or on a child of it at the body's origin, unturned. Such a child's position is the
// translation of the body's matrix, which is the body's position unless rounding up a deeper hierarchy
// sets the two apart (with at most a parent above the body both are the same sum, and so with ancestors
// that are neither moved, turned nor scaled, as the folders objects are gathered in); when they agree the
// child's offset from the body is exactly zero.
// `whateverPose` tells whether the answer holds wherever the body stands (the body's own object, or a child
// with no placed ancestor above the body), so that only a change to the child or above the body can move it.
bool placedByTurnAndScale(const Collider& c, const GameObject* o, bool& whateverPose) {
    whateverPose = false;
    if (!c.attachedRigidbody()) return false;
    const GameObject* body = c.attachedRigidbody()->gameObject();
    whateverPose = true;
    if (body == o) return true;
    if (o->parent() != body || o->localPosition() != Vec2{} || o->localRotation() != 0) return false;
    if (!body->parent() || !body->parent()->parent()) return true;
    const auto unplaced = [](const GameObject* a) {
        return a->localPosition() == Vec2{} && a->localRotation() == 0 && a->localScale() == Vec2{1, 1};
    };
    const GameObject* above = body->parent();
    while (above && unplaced(above)) above = above->parent();
    if (!above) return true;
    whateverPose = false;
    const GameObject::Affine& m = body->worldMatrix();
    const Vec2 at = body->position();
    return at.x == m.tx && at.y == m.ty;
}

void shapeFor(Collider::Shape kind, const Placement& p, b2CircleShape& circle, b2PolygonShape& box) {
    if (kind == Collider::Shape::Circle) {
        circle.m_p = toB2(p.center);
        circle.m_radius = p.extents.x;
    } else {
        box.SetAsBox(p.extents.x, p.extents.y, toB2(p.center), p.angle * kDegToRad);
    }
}

// Whether setting the body's transform again, unchanged, would change anything in Box2D. It refits each of
// the body's boxes in the broad phase, which moves a box in the tree (and so can reorder the pairs found
// next) only when the box kept there no longer holds the shape, or holds it with more than five margins to
// spare, as after a fast move. Close to either edge the answer is yes, so a no is certain.
bool refitWouldMove(const b2World& world, const b2Body& body) {
    constexpr float kMargin = b2_aabbExtension, kSafety = 0.001f;
    const float slack = 5 * kMargin - kSafety;
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    const b2Transform& xf = body.GetTransform();
    const auto outside = [&](const b2AABB& kept, b2Vec2 lo, b2Vec2 hi) {
        const bool holds = kept.lowerBound.x < lo.x - kSafety && kept.lowerBound.y < lo.y - kSafety &&
                           kept.upperBound.x > hi.x + kSafety && kept.upperBound.y > hi.y + kSafety;
        const bool snug = kept.lowerBound.x > lo.x - slack && kept.lowerBound.y > lo.y - slack &&
                          kept.upperBound.x < hi.x + slack && kept.upperBound.y < hi.y + slack;
        return !holds || !snug;
    };
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape* shape = f->GetShape();
        // The box a fixture keeps is the first member of its broad-phase proxy, next to the tree's id.
        const auto* proxies = reinterpret_cast<const b2FixtureProxy*>(&f->GetAABB(0));
        if (shape->GetType() == b2Shape::e_circle) {
            // Nearly every shape: its one box worked out here as Box2D works it out, without two calls.
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            const b2Vec2 at = b2Mul(xf, circle->m_p), r(circle->m_radius, circle->m_radius);
            if (outside(broadPhase.GetFatAABB(proxies[0].proxyId), at - r, at + r)) return true;
            continue;
        }
        for (int32 i = 0; i < shape->GetChildCount(); ++i) {
            b2AABB box;
            shape->ComputeAABB(&box, xf, i);
            if (outside(broadPhase.GetFatAABB(proxies[i].proxyId), box.lowerBound, box.upperBound)) return true;
        }
    }
    return false;
}

b2Filter filterFor(Layer layer, const LayerCollisionMatrix& matrix) {
    b2Filter f;
    f.categoryBits = uint16_t(maskOf(layer));
    f.maskBits = uint16_t(matrix.mask(layer));
    return f;
}
}  // namespace

// --- The step ---------------------------------------------------------------------------------

void PhysicsWorld::syncTransforms() {
    m->syncedFrame = Time::frameCount();
    // Reshaped in place: the contacts it has go on, so a resize is no exit and enter.
    const auto reshape = [this](Collider& c, const Placement& p, bool outlineChanged) {
        b2Shape* shape = c.mp_Fixture->GetShape();
        if (c.shape() == Collider::Shape::Circle) {
            auto* circle = static_cast<b2CircleShape*>(shape);
            circle->m_p = toB2(p.center);
            circle->m_radius = p.extents.x;
        } else {
            static_cast<b2PolygonShape*>(shape)->SetAsBox(p.extents.x, p.extents.y, toB2(p.center),
                                                           p.angle * kDegToRad);
        }
        b2Body* body = c.mp_Fixture->GetBody();
        // Refreshes the broad phase; a circle that only turned is refreshed only where that tells.
        if (outlineChanged || refitWouldMove(m->world, *body)) body->SetTransform(body->GetPosition(), body->GetAngle());
        if (c.mp_Attached && outlineChanged) applyMass(*c.mp_Attached);
    };
    // Whether a shape that stood on its body (see Collider::mbln_StandsOnBody) still stands there as placed:
    // nothing but the body itself has moved since.
    const auto standsAsPlaced = [](const Collider& c, const GameObject* o) {
        if (!c.mbln_StandsOnBody || o->localVersion() != c.mn_PlacedLocalVersion ||
            o->scaleVersion() != c.mn_PlacedScaleVersion)
            return false;
        const GameObject* above = c.mp_Attached->gameObject()->parent();
        return above == c.mp_PlacedAbove && (!above || above->transformVersion() == c.mn_PlacedAboveVersion);
    };
    // Notes what standsAsPlaced reads, once the shape is placed; `turnScaleOnly` as placedByTurnAndScale found
    // it whatever the body's pose.
    const auto noteStanding = [](Collider& c, const GameObject* o, const GameObject* bodyObject, bool turnScaleOnly) {
        c.mbln_StandsOnBody =
            turnScaleOnly && bodyObject != o && c.shape() == Collider::Shape::Circle && c.offset() == Vec2{};
        if (!c.mbln_StandsOnBody) return;
        c.mn_PlacedLocalVersion = o->localVersion();
        c.mp_PlacedAbove = bodyObject->parent();
        c.mn_PlacedAboveVersion = c.mp_PlacedAbove ? c.mp_PlacedAbove->transformVersion() : 0;
    };
    // Only what moved since it was last synced is looked at: an unchanged transform version means the
    // same placement, bit for bit, so the work below would find nothing to do.
    for (Rigidbody* rb : m->bodies) {
        GameObject* o = rb->gameObject();
        if (o->transformVersion() == rb->mn_SyncedVersion) continue;
        rb->mn_SyncedVersion = o->transformVersion();
        Vec2 p = o->position();
        float r = o->rotation();
        if (p != rb->m_SyncedPosition || r != rb->mf_SyncedRotation) rb->mp_Body->SetTransform(toB2(p), r * kDegToRad);
        // Kept bit for bit, so the shapes below can take the body's pose from here.
        rb->m_SyncedPosition = p;
        rb->mf_SyncedRotation = r;
    }
    for (size_t i = 0; i < m->colliders.size(); ++i) {
        Collider& c = *m->colliders[i];
        GameObject* o = c.gameObject();
        const bool settled = c.mp_Fixture && !c.mbln_ShapeDirty && o->layer() == c.m_PlacedLayer &&
                             c.mn_PlacedMatrixVersion == m_Matrix.version() && c.mbln_PlacedTrigger == c.mbln_IsTrigger;
        if (settled && o->transformVersion() == c.mn_PlacedTransformVersion) continue;
        // A radar on its body, carried along: the same shape in the body's frame, with nothing to tell Box2D.
        if (settled && standsAsPlaced(c, o)) continue;
        // Placed in its body's frame by rotation and scale alone then and now: the body moving it does not
        // place it anew.
        bool whateverPose;
        const bool turnScaleOnly = placedByTurnAndScale(c, o, whateverPose);
        if (settled && turnScaleOnly && c.mbln_PlacedByTurnAndScale) {
            if (o->turnScaleVersion() == c.mn_PlacedTurnScaleVersion) {
                noteStanding(c, o, c.mp_Attached->gameObject(), whateverPose);
                continue;
            }
            // The bulk of every step, a circle at the centre turned by its body while the scale stands: the
            // same shape, at most at a new angle (on the body's own object its rotation, which the body keeps).
            if (c.shape() == Collider::Shape::Circle && c.offset() == Vec2{} &&
                o->scaleVersion() == c.mn_PlacedScaleVersion) {
                Rigidbody* carrier = c.mp_Attached;
                const float angle = carrier->gameObject() == o ? carrier->mf_SyncedRotation : c.mf_PlacedAngle;
                if (angle != c.mf_PlacedAngle)
                    reshape(c, {c.m_PlacedCenter, c.m_PlacedExtents, angle, c.m_PlacedScale}, false);
                c.mf_PlacedAngle = angle;
                c.mn_PlacedTransformVersion = o->transformVersion();
                c.mn_PlacedTurnScaleVersion = o->turnScaleVersion();
                noteStanding(c, o, carrier->gameObject(), whateverPose);
                continue;
            }
        }
        Rigidbody* carrier = c.mp_Fixture ? c.mp_Attached : carrierOf(c);
        const GameObject* bodyObject = carrier ? carrier->gameObject() : o;
        Placement p;
        // A circle at the centre of an object placed by rotation and scale alone: while the scale stands, a
        // turn changes nothing but its angle (on the body's own object its rotation, kept by the body above).
        if (c.mp_Fixture && !c.mbln_ShapeDirty && turnScaleOnly && c.mbln_PlacedByTurnAndScale &&
            c.shape() == Collider::Shape::Circle && c.offset() == Vec2{} &&
            (o->scaleVersion() == c.mn_PlacedScaleVersion || o->lossyScale() == c.m_PlacedScale))
            p = {c.m_PlacedCenter, c.m_PlacedExtents, bodyObject == o ? carrier->mf_SyncedRotation : c.mf_PlacedAngle,
                 c.m_PlacedScale};
        else
            p = placementOf(c, bodyObject, c.extents());
        Layer layer = o->layer();

        if (!c.mp_Fixture) {
            b2Body* body;
            if (carrier) {
                body = carrier->mp_Body;
            } else {
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position = toB2(o->position());
                def.angle = o->rotation() * kDegToRad;
                body = c.mp_OwnBody = m->world.CreateBody(&def);
                p = placementOf(c, o, c.extents());
            }
            b2CircleShape circle;
            b2PolygonShape box;
            shapeFor(c.shape(), p, circle, box);
            b2FixtureDef fd;
            fd.shape = c.shape() == Collider::Shape::Circle ? static_cast<b2Shape*>(&circle) : &box;
            fd.isSensor = c.mbln_PlacedTrigger = c.mbln_IsTrigger;
            fd.density = 1;
            fd.friction = 0.4f;
            fd.filter = filterFor(layer, m_Matrix);
            fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
            c.mp_Fixture = body->CreateFixture(&fd);
            if (carrier) {
                c.mp_Attached = carrier;
                carrier->mlst_Colliders.push_back(&c);
                applyMass(*carrier);
            }
        } else {
            if (c.mp_OwnBody) {
                b2Vec2 bp = toB2(o->position());
                float ba = o->rotation() * kDegToRad;
                if (bp != c.mp_OwnBody->GetPosition() || ba != c.mp_OwnBody->GetAngle())
                    c.mp_OwnBody->SetTransform(bp, ba);
            }
            // A circle's own angle reaches Box2D only through its centre; the mass follows the outline.
            const bool outlineChanged = c.mbln_ShapeDirty || p.center != c.m_PlacedCenter ||
                                        p.extents != c.m_PlacedExtents ||
                                        (c.shape() != Collider::Shape::Circle && p.angle != c.mf_PlacedAngle);
            if (outlineChanged || p.angle != c.mf_PlacedAngle) reshape(c, p, outlineChanged);
            if (c.mbln_PlacedTrigger != c.mbln_IsTrigger) c.mp_Fixture->SetSensor(c.mbln_PlacedTrigger = c.mbln_IsTrigger);
            if (layer != c.m_PlacedLayer || c.mn_PlacedMatrixVersion != m_Matrix.version()) {
                c.mp_Fixture->SetFilterData(filterFor(layer, m_Matrix));
                // Box2D would look for the new pairs only after this step; a transform set looks now.
                b2Body* body = c.mp_Fixture->GetBody();
                body->SetTransform(body->GetPosition(), body->GetAngle());
            }
        }
        c.mbln_ShapeDirty = false;
        c.m_PlacedCenter = p.center;
        c.m_PlacedExtents = p.extents;
        c.mf_PlacedAngle = p.angle;
        c.m_PlacedScale = p.scale;
        c.m_PlacedLayer = layer;
        c.mn_PlacedMatrixVersion = m_Matrix.version();
        c.mn_PlacedTransformVersion = o->transformVersion();
        c.mn_PlacedTurnScaleVersion = o->turnScaleVersion();
        c.mn_PlacedScaleVersion = o->scaleVersion();
        c.mbln_PlacedByTurnAndScale = turnScaleOnly;
        noteStanding(c, o, bodyObject, turnScaleOnly && whateverPose && carrier);
    }
}

void PhysicsWorld::step(float dt) {
    if (dt <= 0 || Time::timeScale() <= 0) return;
    syncTransforms();
    const double started = threadCpuSeconds();
    m->world.Step(dt, kVelocityIterations, kPositionIterations);
    mf_Box2dSeconds += threadCpuSeconds() - started;
    mf_StepLength = dt;
    ++mn_StepCount;

    // Bodies that move (dynamic ones, and kinematic ones by their velocity) carry their objects.
    for (Rigidbody* rb : m->bodies) {
        if (rb->m_Type == BodyType::Static) continue;
        const b2Transform& t = rb->mp_Body->GetTransform();
        Vec2 p = fromB2(t.p);
        // Most bodies do not turn: the angle read last time stands while the rotation is the same.
        if (!rb->mbln_ReadAngle || std::bit_cast<uint32_t>(t.q.s) != std::bit_cast<uint32_t>(rb->mf_ReadSin) ||
            std::bit_cast<uint32_t>(t.q.c) != std::bit_cast<uint32_t>(rb->mf_ReadCos)) {
            rb->mf_ReadSin = t.q.s;
            rb->mf_ReadCos = t.q.c;
            rb->mf_ReadDegrees = t.q.GetAngle() * kRadToDeg;
            rb->mbln_ReadAngle = true;
        }
        float r = rb->mf_ReadDegrees;
        GameObject* o = rb->gameObject();
        o->setPositionAndRotation(p, r);
        rb->m_SyncedPosition = o->position();
        rb->mf_SyncedRotation = o->rotation();
        rb->mn_SyncedVersion = o->transformVersion();
    }

    // Deliver. What the callbacks set off (shapes switched off, objects deactivated) is queued
    // anew and delivered after the next step.
    std::swap(m->delivering, m->queue.events);
    m->queue.events.clear();

    // Only to the components whose type overrides the hook: the base's would do nothing.
    auto deliverTo = [this](Collider* self, Collider* other, auto hook, GameObject::Hook kind) {
        GameObject* o = self->gameObject();
        if (!o->mayHandle(kind)) return;
        m->receivers.clear();
        o->getComponents<Component>(m->receivers);
        for (Component* r : m->receivers)
            if (r->overrides(kind) && r->isActiveAndEnabled()) (r->*hook)(*other);
    };
    auto deliver = [&](Collider* a, Collider* b, auto hook, GameObject::Hook kind) {
        deliverTo(a, b, hook, kind);
        deliverTo(b, a, hook, kind);
    };

    for (const ContactEvent& e : m->delivering) {
        uint64_t key = pairKey(e.serialA, e.serialB);
        if (e.begin) {
            Impl::Pair& p = m->pairs[key];
            if (p.touching++ > 0) continue;
            p.a = e.a;
            p.b = e.b;
            p.trigger = e.trigger;
            p.entered = true;
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
            if (e.trigger)
                deliver(a, b, &Component::onTriggerEnter, GameObject::HOOK_TRIGGER_ENTER);
            else
                deliver(a, b, &Component::onCollisionEnter, GameObject::HOOK_COLLISION_ENTER);
        } else {
            Impl::Pair* p = m->pairs.get(key);
            if (!p || --p->touching > 0) continue;
            bool trigger = p->trigger;
            m->pairs.erase(key);
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            // A collider parked by its pool since is no longer the one that touched (as if torn down).
            const bool same = a && b && a->mn_Serial == e.serialA && b->mn_Serial == e.serialB;
            if (trigger && same) deliver(a, b, &Component::onTriggerExit, GameObject::HOOK_TRIGGER_EXIT);
        }
    }
    m->delivering.clear();

    m->pairs.forEach([&](Impl::Pair& p) {
        if (p.entered) {
            p.entered = false;
            return;
        }
        if (!p.trigger) return;
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        if (a && b && a->mp_Fixture && b->mp_Fixture) deliver(a, b, &Component::onTriggerStay, GameObject::HOOK_TRIGGER_STAY);
    });
}

// --- Queries ----------------------------------------------------------------------------------

namespace {
bool onMask(const Collider* c, LayerMask mask) { return (maskOf(c->gameObject()->layer()) & mask) != 0; }

class NearestRay : public b2RayCastCallback {
public:
    explicit NearestRay(LayerMask mask) : mn_Mask(mask) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider* c = colliderOf(fixture);
        if (!onMask(c, mn_Mask)) return -1;  // not this one; go on unclipped
        hit = c;
        m_Point = point;
        m_Normal = normal;
        mf_Fraction = fraction;
        return fraction;
    }
    Collider* hit = nullptr;
    b2Vec2 m_Point, m_Normal;
    float mf_Fraction = 1;

private:
    LayerMask mn_Mask;
};

class PointQuery : public b2QueryCallback {
public:
    PointQuery(b2Vec2 point, LayerMask mask) : m_Point(point), mn_Mask(mask) {}
    bool ReportFixture(b2Fixture* fixture) override {
        Collider* c = colliderOf(fixture);
        if (!onMask(c, mn_Mask) || !fixture->TestPoint(m_Point)) return true;
        hit = c;
        return false;
    }
    Collider* hit = nullptr;

private:
    b2Vec2 m_Point;
    LayerMask mn_Mask;
};
}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    Vec2 dir = direction.normalized();
    if (dir == Vec2{} || !(distance > 0)) return std::nullopt;
    if (m->syncedFrame != Time::frameCount()) syncTransforms();
    float length = std::min(distance, kLongestRay);
    NearestRay ray(mask);
    m->world.RayCast(&ray, toB2(origin), toB2(origin + dir * length));
    if (!ray.hit) return std::nullopt;
    return RaycastHit{ray.hit, fromB2(ray.m_Point), fromB2(ray.m_Normal), ray.mf_Fraction * length};
}

Collider* PhysicsWorld::overlapPoint(Vec2 point, LayerMask mask) {
    if (m->syncedFrame != Time::frameCount()) syncTransforms();
    b2Vec2 p = toB2(point);
    PointQuery query(p, mask);
    b2AABB box;
    box.lowerBound = p - b2Vec2(0.001f, 0.001f);
    box.upperBound = p + b2Vec2(0.001f, 0.001f);
    m->world.QueryAABB(&query, box);
    return query.hit;
}

}  // namespace engine
