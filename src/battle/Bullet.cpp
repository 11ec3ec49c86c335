/*
 * Runs one shot from launch to return. The shooter takes a cleared bullet, fills in its row,
 * owner, place and layer, and calls StartImmidiately(); update() then counts down the life,
 * follows a cannon, toggles the collider and steers. Targets report hits through AfterAttack(),
 * which shows a spark, releases the follow-up and may end the shot. A follow-up is launched the
 * same way as a shot from a cannon, so rows can form chains.
 */
#include "battle/Bullet.h"

#include "battle/BulletRader.h"
#include "battle/Cannon.h"
#include "battle/ObjectPooler.h"
#include "battle/ParticleRemover.h"
#include "battle/SceneGame.h"
#include "battle/ScreenCheck.h"
#include "battle/Unit.h"
#include "battle/UnitManager.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "progression/CannonInfo.h"
#include "progression/CannonManager.h"
#include "util/SoundManager.h"

using engine::GameObject;
using engine::Vec2;

namespace {
// Seconds after launch during which a homing bullet flies straight on.
constexpr float kHomingWait = 0.3f;
constexpr float kHomingTurn = 200;  // degrees per second at a target straight beside the bullet

// The local +y of an object turned by its angle: the way a bullet faces.
Vec2 upOf(const GameObject* obj) { return Vec2{0, 1}.rotated(obj->rotation()); }
}  // namespace

void Bullet::awake() {
    mp_Collider = gameObject()->getComponent<engine::Collider>();
    mp_Rigidbody = gameObject()->getComponent<engine::Rigidbody>();
}

// The collider, body and finder pointers survive, since they belong to the object and not to the
// shot.
void Bullet::clearShot() {
    mpt_CannonInfo = nullptr;
    mpt_Cannon.reset();
    mpt_OwnerUnit.reset();
    mn_AddAttackPower = 0;
    mf_AddPowerPercent = 0;
    mf_AddHoldTimePercent = 0;
    mf_Life = 0;
    mf_AttackRepeat = 0;
    mbln_HomingEnable = false;
    mobj_HomingTarget.reset();
    mf_HomingWait = 0;
    mtrans_FixTarget.reset();
    mbln_ColliderRest = false;
    // The last shot may have ended while its collider was resting; without this the next one could
    // hit nothing.
    if (mp_Collider) mp_Collider->setEnabled(true);
    if (mp_HomingRader) mp_HomingRader->gameObject()->setActive(false);
}

// The row, rotation and layer must be set and the old velocity cleared before this call: the push
// adds to whatever speed the body has and goes the way the bullet faces.
void Bullet::StartImmidiately() {
    const CannonInfo* info = mpt_CannonInfo;
    if (!info) return;
    GameObject* self = gameObject();
    // Rows hold milliseconds: 1500 becomes 1.5 seconds.
    mf_Life = float(info->mn_BulletLife) / 1000.0f;
    mf_AttackRepeat = float(info->mn_BulletAttackRepeat) / 1000.0f;
    if (info->mn_HomingLength > 0) {
        UnitManager* units = UnitManager::getInstance();
        if (!mp_HomingRader && units) {
            // The finder is made the first time this object homes and kept with it from then on.
            if (GameObject* finder = engine::instantiate(units->mPrefab_HomingRader, self->position(), 0, self))
                mp_HomingRader = finder->getComponent<BulletRader>();
        }
        if (mp_HomingRader) {
            GameObject* finder = mp_HomingRader->gameObject();
            float r = float(info->mn_HomingLength);
            finder->setLocalPosition({});
            // The finder's circle has radius 1, so its scale is the search radius: a length of 5
            // searches 5 units around an unscaled bullet.
            finder->setLocalScale({r, r});
            finder->setActive(true);
            // Reads the bullet's layer to choose what to look for, so the side must be settled by
            // now.
            mp_HomingRader->begin();
        }
        mf_HomingWait = kHomingWait;
        mbln_HomingEnable = true;
    }
    if (mp_Rigidbody) mp_Rigidbody->addForce(upOf(self) * float(info->mn_BulletSpeed), engine::ForceMode::Force);
}

void Bullet::update() {
    const CannonInfo* info = mpt_CannonInfo;
    if (!info) return;
    GameObject* self = gameObject();
    const float dt = engine::Time::deltaTime();

    mf_Life -= dt;
    if (mf_Life < 0) {
        // The follow-up goes first, because it copies place, layer and owner from this bullet,
        // which finish() gives away.
        AfterAttackDo();
        finish();
        return;
    }

    if (GameObject* fix = mtrans_FixTarget.get()) {
        self->setPosition(fix->position());
        self->setRotation(fix->rotation());
    }

    // A repeat of 300 ms leaves the collider on for 0.3 s, off until the next update, then on
    // again with a fresh 0.3 s. With 0 the collider is never toggled.
    if (info->mn_BulletAttackRepeat > 0 && mp_Collider) {
        if (mbln_ColliderRest) {
            // Switching the collider on again makes everything inside a new entry: one hit per window.
            mbln_ColliderRest = false;
            mp_Collider->setEnabled(true);
            mf_AttackRepeat = float(info->mn_BulletAttackRepeat) / 1000.0f;
        } else {
            mf_AttackRepeat -= dt;
            if (mf_AttackRepeat <= 0) {
                mbln_ColliderRest = true;
                mp_Collider->setEnabled(false);
            }
        }
    }

    if (mbln_HomingEnable) {
        if (mf_HomingWait > 0) {
            mf_HomingWait -= dt;
        } else {
            // A target that was switched off counts as lost, even if its object still exists, and
            // the finder is asked for another.
            GameObject* target = mobj_HomingTarget.activeAlive() ? mobj_HomingTarget.get() : nullptr;
            if (!target && mp_HomingRader) {
                target = mp_HomingRader->getCloseTarget();
                mobj_HomingTarget = target;
            }
            if (target && mp_Rigidbody) {
                // d points from the target to the bullet, and the cross product with up is the
                // sine of the angle between them. Facing (0, 1) with the target to the right, d is
                // (-1, 0) and the result -1, so the turn is -200 degrees per second; with the
                // target dead ahead it is 0.
                Vec2 d = (self->position() - target->position()).normalized();
                Vec2 up = upOf(self);
                mp_Rigidbody->setAngularVelocity(kHomingTurn * (d.x * up.y - d.y * up.x));
                // The velocity is set again along the new facing, otherwise the bullet would turn
                // but keep drifting the old way.
                mp_Rigidbody->setVelocity(up * float(info->mn_BulletSpeed));
            }
        }
    }
}

void Bullet::AfterAttack() {
    AttackEffect();
    AfterAttackDo();
    Unit* owner = mpt_OwnerUnit.get();
    // A piercing row, an owner with the pierce ability or an owner that is gone keeps the bullet
    // flying until its life runs out.
    bool keep = (mpt_CannonInfo && mpt_CannonInfo->mbln_Penetrate) || !owner || owner->getAbilityPenetrate();
    if (!keep) finish();
}

void Bullet::AttackEffect() {
    GameObject* self = gameObject();
    // Off screen nobody would see the spark, so none is taken from the manager.
    if (!ScreenCheck::isOnScreen(self->position())) return;
    UnitManager* units = UnitManager::getInstance();
    GameObject* spark = units ? units->getAttackedObject() : nullptr;
    if (!spark) return;
    spark->setPosition(self->position());
    spark->setLocalScale({1, 1});
    if (auto* particles = spark->getComponent<engine::ParticleSystem>()) {
        // The spark may be a reused one, so leftover particles are removed before it plays again.
        particles->clear();
        particles->play();
    }
    if (auto* remover = spark->getComponent<ParticleRemover>()) remover->StartImmidiately();
}

void Bullet::AfterAttackDo() {
    const CannonInfo* info = mpt_CannonInfo;
    // A negative mn_AttackAfter marks a row without a follow-up.
    if (!info || info->mn_AttackAfter < 0) return;
    const CannonInfo* next = CannonManager::getInstance().getCannonInfo(info->mn_AttackAfter, info->mn_AttackAfterSub);
    UnitManager* units = UnitManager::getInstance();
    if (!next || !units) return;
    GameObject* obj = units->getBullet(UnitManager::bulletIndex(*next));
    Bullet* bullet = obj ? obj->getComponent<Bullet>() : nullptr;
    if (!bullet) return;
    GameObject* self = gameObject();
    SceneGame* scene = SceneGame::getInstance();
    obj->setParent(scene ? scene->mtrans_Bullets : nullptr);
    obj->setPosition(self->position());
    obj->setLocalScale({1, 1});
    obj->setRotation(self->rotation());
    // The side is copied from this bullet's layer and not from the owner, which may be gone by
    // now.
    obj->setLayer(self->layer());
    bullet->mpt_CannonInfo = next;
    bullet->mpt_OwnerUnit = mpt_OwnerUnit;
    // The follow-up carries its parent's cannon and extra attack, so option abilities keep counting.
    bullet->mpt_Cannon = mpt_Cannon;
    bullet->mn_AddAttackPower = mn_AddAttackPower;
    if (bullet->mp_Rigidbody) {
        bullet->mp_Rigidbody->setVelocity({});
        bullet->mp_Rigidbody->setAngularVelocity(0);
    }
    bullet->StartImmidiately();
    if (ScreenCheck::isOnScreen(self->position())) playEffect(next->mstr_SFXFire);
}

// The object may be reused or destroyed after this, so callers do nothing more with the bullet.
void Bullet::finish() {
    if (Pooler)
        Pooler->complete(gameObject());
    else
        world().destroy(gameObject());
}
