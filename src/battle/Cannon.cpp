/*
 * Counts down to the next volley and turns each muzzle into a launched bullet. update() shortens
 * the wait by the owner's bonuses, Attack() fires all muzzles with one sound, and AttackItem()
 * takes a bullet from UnitManager, fills it and starts it. Without an owner or a row the cannon
 * stands still.
 */
#include "battle/Cannon.h"

#include "battle/Bullet.h"
#include "battle/SceneGame.h"
#include "battle/ScreenCheck.h"
#include "battle/Unit.h"
#include "battle/UnitManager.h"
#include "core/Saturating.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "progression/CannonInfo.h"
#include "util/SoundManager.h"

using engine::GameObject;
using engine::Layer;

void Cannon::awake() {
    // Muzzles: the "BulletPosition" of every child named "Bullet", in child order.
    mTrans_BulletPositions.clear();
    for (GameObject* child : gameObject()->children())
        if (child->name() == "Bullet")
            if (GameObject* muzzle = child->find("BulletPosition")) mTrans_BulletPositions.push_back(muzzle);
}

void Cannon::update() {
    Unit* owner = mpt_Unit.get();
    if (!owner || !mpt_Info) return;
    float dt = engine::Time::deltaTime();
    if (owner->getAbilityOverhit()) dt += dt * owner->getAbilityOverhitAttackSpeed();
    // Bonuses make time run faster for this cannon. With dt 0.02 and an overhit bonus of 0.5, dt
    // becomes 0.03; a cannon speed of 20 and an artefact factor of 2 add 40 percent, so 0.042 is
    // taken off.
    mf_TimeRemain -= dt + dt * owner->getAbilityCannonSpeed(this) * owner->getAtrefactAbility_CannonSpeedUp() / 100;
    // At most one volley is fired per frame, and Reset() starts a full interval without carrying
    // over the overshoot.
    if (mf_TimeRemain < 0) {
        Attack();
        Reset();
    }
}

void Cannon::Reset() { mf_TimeRemain = mpt_Info ? float(mpt_Info->mn_AttackTime) / 1000.0f : 0; }

void Cannon::Attack() {
    for (GameObject* muzzle : mTrans_BulletPositions) AttackItem(muzzle);
    if (mpt_Info && !mpt_Info->mstr_SFXFire.empty() && ScreenCheck::isOnScreen(gameObject()->position()))
        if (SoundManager* sound = SoundManager::getInstance()) sound->PlayEffect(mpt_Info->mstr_SFXFire);
}

// Everything must be filled in before StartImmidiately() at the end, since the launch reads the
// row, the rotation and the layer.
void Cannon::AttackItem(GameObject* mTrans_BulletPosition) {
    UnitManager* units = UnitManager::getInstance();
    Unit* owner = mpt_Unit.get();
    if (!units || !owner || !mpt_Info || !mTrans_BulletPosition) return;
    GameObject* obj = units->getBullet(UnitManager::bulletIndex(*mpt_Info));
    Bullet* bullet = obj ? obj->getComponent<Bullet>() : nullptr;
    if (!bullet) return;

    SceneGame* scene = SceneGame::getInstance();
    obj->setParent(scene ? scene->mtrans_Bullets : nullptr);
    obj->setPosition(mTrans_BulletPosition->position());
    bullet->mpt_CannonInfo = mpt_Info;
    bullet->mpt_OwnerUnit = owner;
    bullet->mn_AddAttackPower = mn_AttackUp;
    bullet->mpt_Cannon = this;
    obj->setRotation(mTrans_BulletPosition->rotation());
    if (bullet->mp_Rigidbody) {
        // A pooled body may still carry the speed of its last flight, which would add to the new
        // push.
        bullet->mp_Rigidbody->setVelocity({});
        bullet->mp_Rigidbody->setAngularVelocity(0);
    }

    // The side is the layer of the base; an enemy's gun keeps the bullet's own layer.
    Layer side = owner->gameObject()->layer();
    if (side == Layer::PLAYER) obj->setLayer(Layer::PLAYER_BULLET);
    if (side == Layer::OTHERPLAYER) obj->setLayer(Layer::OTHERPLAYER_BULLET);

    const bool overhit = owner->getAbilityOverhit();
    const float z = owner->getAbilityOverhitZoom();
    if (mpt_Info->mbln_BulletFix) {
        // A beam only gets wider.
        bullet->mtrans_FixTarget = gameObject();
        obj->setLocalScale(overhit ? engine::Vec2{z, 1} : engine::Vec2{1, 1});
    } else {
        bullet->mtrans_FixTarget.reset();
        obj->setLocalScale(overhit ? engine::Vec2{z, z} : engine::Vec2{1, 1});
    }
    bullet->StartImmidiately();
}

void Cannon::addAbilityInfo(int type, int nValue) {
    // The sum stops at the limits of int instead of wrapping round, and a type outside the table
    // is ignored.
    if (type >= 0 && type < ABILITYTYPE_MAX) mp_Abilities[size_t(type)].set(addSaturated(mp_Abilities[size_t(type)].get(), nValue));
}

// An unknown type reads as 0, the same as an ability never added.
int Cannon::getAbilityInfo(int type) const {
    return type >= 0 && type < ABILITYTYPE_MAX ? mp_Abilities[size_t(type)].get() : 0;
}
