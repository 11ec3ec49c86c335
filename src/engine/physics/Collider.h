#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Layer.h"
#include "engine/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// An axis-aligned box in world units.
struct Bounds {
    Vec2 min, max;

    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // The point of the box nearest to p (p itself when inside).
    Vec2 closestPoint(Vec2 p) const;
};

// A shape of the physics world, placed by its object's transform and scaled by its lossy scale.
// It belongs to the body of the nearest Rigidbody on its object or above it; without one it stands
// on a static body of its own that follows the object. Switching it off removes it from the world
// (those it touched get an exit); switching it on again makes every overlap a new enter.
class Collider : public Component {
public:
    enum class Shape { Box, Circle };

    Shape shape() const { return m_Shape; }
    bool isTrigger() const { return mbln_IsTrigger; }
    void setIsTrigger(bool value);
    // Centre of the shape in the object's local units.
    Vec2 offset() const { return m_Offset; }
    void setOffset(Vec2 offset);
    // The body carrying this shape while it is in the world; nullptr on a static body or when off.
    Rigidbody* attachedRigidbody() const { return mp_Attached; }
    // The world box around the shape as its object is placed now.
    Bounds bounds() const;

    void onEnable() override;
    void onDisable() override;
    // Parked by its pool: it is named anew when it comes back, so the contacts it had read as another's.
    void onPark() override { mn_Serial = 0; }

protected:
    explicit Collider(Shape shape) : m_Shape(shape) {}
    // Sizes changed: the shape is rebuilt at the next physics sync.
    void markShapeDirty() { mbln_ShapeDirty = true; }
    // Half extents (box) or radius in x (circle) before the object's scale.
    virtual Vec2 extents() const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    // What the physics sync reads of every shape every step comes first, for as few cache lines as it takes.
    b2Fixture* mp_Fixture = nullptr;  // nullptr until the next sync places it
    Rigidbody* mp_Attached = nullptr;
    Shape m_Shape;
    bool mbln_IsTrigger = false;
    bool mbln_ShapeDirty = true;
    bool mbln_PlacedTrigger = false;         // what the fixture was told: a sensor or not
    bool mbln_PlacedByTurnAndScale = false;  // the placement followed from rotation and scale alone
    // Placement last given to the Box2D shape, in the carrying body's frame.
    Layer m_PlacedLayer = Layer::Default;
    uint32_t mn_PlacedMatrixVersion = 0;
    uint32_t mn_PlacedTransformVersion = 0;  // the object's transformVersion() when last placed
    uint32_t mn_PlacedTurnScaleVersion = 0;  // and its turnScaleVersion()
    uint32_t mn_PlacedScaleVersion = 0;      // and its scaleVersion()
    // A circle at the origin of a child of its body, placed by rotation and scale alone whatever the body's
    // pose: it stands while its own place (local version), its scale and what is above the body stay.
    bool mbln_StandsOnBody = false;
    uint32_t mn_PlacedLocalVersion = 0;
    const GameObject* mp_PlacedAbove = nullptr;  // the body's parent then
    uint32_t mn_PlacedAboveVersion = 0;          // and its transformVersion()
    float mf_PlacedAngle = 0;
    Vec2 m_Offset;
    Vec2 m_PlacedCenter, m_PlacedExtents;
    Vec2 m_PlacedScale;  // the object's lossy scale then

    PhysicsWorld* mp_Physics = nullptr;  // set while the collider is on
    b2Body* mp_OwnBody = nullptr;        // static body of a collider without a Rigidbody
    int mn_LiveIndex = -1;
    uint32_t mn_Serial = 0;  // never reused: names the collider in contact pairs (a renewed one anew)
};

}  // namespace engine
