#pragma once
#include "battle/Cannon.h"
#include "battle/Unit.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine
class BulletRader;
class CannonInfo;
class ObjectPooler;

// A pooled shot: flies straight or homes in, hits again at its repeat interval by switching its
// collider off and on, may pierce, may be glued to its cannon (beams), and releases its follow-up
// bullet on every hit and when its life ends. Targets compute the damage from its fields.
class Bullet : public engine::Component {
public:
    ObjectPooler* Pooler = nullptr;
    const CannonInfo* mpt_CannonInfo = nullptr;
    engine::Handle<Cannon> mpt_Cannon;
    engine::Handle<Unit> mpt_OwnerUnit;
    int mn_AddAttackPower = 0;
    // Read by the enemies' damage and stun formulas; nothing raises them yet.
    float mf_AddPowerPercent = 0;
    float mf_AddHoldTimePercent = 0;
    float mf_Life = 0;
    float mf_AttackRepeat = 0;
    engine::Collider* mp_Collider = nullptr;
    bool mbln_HomingEnable = false;
    BulletRader* mp_HomingRader = nullptr;
    engine::Handle<engine::GameObject> mobj_HomingTarget;
    float mf_HomingWait = 0;
    engine::Rigidbody* mp_Rigidbody = nullptr;
    engine::Handle<engine::GameObject> mtrans_FixTarget;

    // Forgets everything of the last shot; the bullet pools call it whenever they hand a bullet out.
    void clearShot();
    // Launch, once the shooter has placed and filled the bullet.
    void StartImmidiately();
    // Called by the target after it took the hit.
    void AfterAttack();
    // Releases the follow-up bullet, if the row has one.
    void AfterAttackDo();
    void AttackEffect();

    void awake() override;
    void update() override;

private:
    void finish();
    bool mbln_ColliderRest = false;  // the collider is off for one frame between two hit windows
};
