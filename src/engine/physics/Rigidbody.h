#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;

namespace engine {

class Collider;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };
// Force: applied during the next physics step only. Impulse: changes the velocity at once.
enum class ForceMode { Force, Impulse };

// A rigid body of the physics world that moves its object. Only dynamic bodies meet static and
// kinematic ones, so anything that moves and must notice others (bullets, radars) is dynamic;
// the world has no gravity unless a scene sets one. Angles and angular velocities are in degrees.
class Rigidbody : public Component {
public:
    // Room for the shapes most bodies carry (their own and a radar), so a pooled body that first comes
    // into play in the middle of a battle takes nothing from the heap for them.
    Rigidbody() { mlst_Colliders.reserve(2); }

    BodyType bodyType() const { return m_Type; }
    void setBodyType(BodyType type);
    bool isKinematic() const { return m_Type == BodyType::Kinematic; }

    float mass() const { return mf_Mass; }
    void setMass(float mass);
    float linearDrag() const { return mf_LinearDrag; }
    void setLinearDrag(float drag);
    float angularDrag() const { return mf_AngularDrag; }
    void setAngularDrag(float drag);
    float gravityScale() const { return mf_GravityScale; }
    void setGravityScale(float scale);
    bool fixedRotation() const { return mbln_FixedRotation; }
    void setFixedRotation(bool value);

    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);

    void onEnable() override;
    void onDisable() override;
    // A renewed object's body starts at rest, as a new one does; its settings stay.
    void onRenew() override;

private:
    friend class PhysicsWorld;

    // What the physics reads of every body every step comes first, for as few cache lines as it takes.
    BodyType m_Type = BodyType::Dynamic;
    b2Body* mp_Body = nullptr;
    // The object's pose as last written to or read from the body, to notice moves by game code.
    Vec2 m_SyncedPosition;
    float mf_SyncedRotation = 0;
    uint32_t mn_SyncedVersion = 0;  // the object's transformVersion() at that moment
    // The body's rotation as last read back (sine, cosine) and its angle in degrees.
    float mf_ReadSin = 0, mf_ReadCos = 1, mf_ReadDegrees = 0;
    bool mbln_ReadAngle = false;

    float mf_Mass = 1;
    float mf_LinearDrag = 0;
    float mf_AngularDrag = 0.05f;
    float mf_GravityScale = 1;
    bool mbln_FixedRotation = false;
    // Kept while the body is out of the world and given to it when it comes back.
    Vec2 m_Velocity;
    float mf_AngularVelocity = 0;

    PhysicsWorld* mp_Physics = nullptr;
    int mn_LiveIndex = -1;
    std::vector<Collider*> mlst_Colliders;  // shapes on this body
};

}  // namespace engine
