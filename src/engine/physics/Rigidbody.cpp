/*
 * Keeps a rigid body's settings and speeds in fields and passes each change on to the Box2D body
 * while there is one. Setters write the field first, so a value set while mp_Body is null is not
 * lost. Speeds are read from the body when it exists, since the simulation changes them there, and
 * from the fields otherwise.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::onEnable() {
    PhysicsWorld::of(world()).rigidbodyOn(*this);
}

void Rigidbody::onDisable() {
    if (mp_Physics) mp_Physics->rigidbodyOff(*this);
}

void Rigidbody::onRenew() {
    m_Velocity = {};
    mf_AngularVelocity = 0;
}

void Rigidbody::setBodyType(BodyType type) {
    m_Type = type;
    if (!mp_Body) return;
    // SetType makes Box2D work out the mass from the shapes again, so applyMass has to come after
    // it.
    mp_Body->SetType(type == BodyType::Dynamic     ? b2_dynamicBody
                     : type == BodyType::Kinematic ? b2_kinematicBody
                                                   : b2_staticBody);
    mp_Physics->applyMass(*this);
}

void Rigidbody::setMass(float mass) {
    // Zero, negative and NaN all fail the test and become 0.0001, so the stored mass stays above
    // zero.
    mf_Mass = mass > 0 ? mass : 0.0001f;
    if (mp_Body) mp_Physics->applyMass(*this);
}

void Rigidbody::setLinearDrag(float drag) {
    mf_LinearDrag = drag;
    if (mp_Body) mp_Body->SetLinearDamping(drag);
}

void Rigidbody::setAngularDrag(float drag) {
    mf_AngularDrag = drag;
    if (mp_Body) mp_Body->SetAngularDamping(drag);
}

void Rigidbody::setGravityScale(float scale) {
    mf_GravityScale = scale;
    if (mp_Body) mp_Body->SetGravityScale(scale);
}

void Rigidbody::setFixedRotation(bool value) {
    mbln_FixedRotation = value;
    if (mp_Body) mp_Body->SetFixedRotation(value);
}

Vec2 Rigidbody::velocity() const {
    if (!mp_Body) return m_Velocity;
    const b2Vec2& v = mp_Body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::setVelocity(Vec2 velocity) {
    m_Velocity = velocity;
    if (mp_Body) mp_Body->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody::angularVelocity() const {
    // Box2D works in radians: a body turning at pi per second reads as 180 here.
    return mp_Body ? mp_Body->GetAngularVelocity() * kRadToDeg : mf_AngularVelocity;
}

void Rigidbody::setAngularVelocity(float degreesPerSecond) {
    mf_AngularVelocity = degreesPerSecond;
    if (mp_Body) mp_Body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody::addForce(Vec2 force, ForceMode mode) {
    // A body out of the world takes no push, as a body at rest in no world would not move.
    if (!mp_Body) return;
    // The true wakes a sleeping body, which would otherwise ignore the push.
    if (mode == ForceMode::Impulse)
        mp_Body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        mp_Body->ApplyForceToCenter({force.x, force.y}, true);
}

}  // namespace engine
