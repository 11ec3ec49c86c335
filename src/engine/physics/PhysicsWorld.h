#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "engine/Layer.h"
#include "engine/Math.h"
#include "engine/physics/LayerCollisionMatrix.h"

namespace engine {

class Collider;
class Rigidbody;
class World;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
};

// The 2D physics of one World, on Box2D. It steps in the World's fixed steps (none while the time
// scale is 0), copies moved objects to their bodies before a step and dynamic bodies back to their
// objects after it, and only then delivers trigger enter/stay/exit and collision enter to the
// components of both objects of each pair: a trigger pair is one where either shape is a trigger.
// Stay is sent every step a trigger pair keeps touching after the step of its enter.
// One per World, as its service: world.service<PhysicsWorld>() makes it on first use.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics of a world, made on first use.
    static PhysicsWorld& of(World& world);
    static PhysicsWorld& current();

    LayerCollisionMatrix& layerCollisionMatrix() { return m_Matrix; }
    void setGravity(Vec2 gravity);
    // Length of the last step taken (the World's fixed step); 0 before the first.
    float stepLength() const { return mf_StepLength; }
    int stepCount() const { return mn_StepCount; }
    // CPU seconds of the stepping thread spent inside Box2D's own step since this world began: the floor
    // a frame's other work is measured against (benchmarks).
    double box2dSeconds() const { return mf_Box2dSeconds; }

    // One step of dt seconds; the World's fixed-step hook calls it.
    void step(float dt);
    // Brings bodies and shapes in line with their objects now (the queries do it once per frame).
    void syncTransforms();

    // The nearest shape on a layer of mask along the ray; triggers count. A ray that starts inside
    // a shape does not hit that shape.
    std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction,
                                      float distance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = kAllLayers);
    // A shape on a layer of mask that contains the point, or nullptr.
    Collider* overlapPoint(Vec2 point, LayerMask mask = kAllLayers);

    size_t bodyCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

public:
    // Names a collider in the contact queue for good (internal).
    static uint32_t serialOf(const Collider& c);

private:

    void colliderOn(Collider& c);
    void colliderOff(Collider& c);
    void rigidbodyOn(Rigidbody& rb);
    void rigidbodyOff(Rigidbody& rb);
    void applyMass(Rigidbody& rb);

    World& m_World;
    int mn_HookId = 0;
    LayerCollisionMatrix m_Matrix;
    float mf_StepLength = 0;
    int mn_StepCount = 0;
    double mf_Box2dSeconds = 0;
    std::unique_ptr<Impl> m;
};

}  // namespace engine
