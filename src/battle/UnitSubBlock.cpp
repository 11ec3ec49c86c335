/*
 * Runs the hit points of one block, from the bullet that strikes it to its death or slow repair.
 * onTriggerEnter works out the damage from the bullet's owner and passes it to addDamage as a
 * negative number; addDamage applies the base's defence, shows the result and, at zero, switches
 * the block off and informs the base. update restores hit points about once a second when the base
 * has the regeneration artefact.
 */
#include "battle/UnitSubBlock.h"

#include <algorithm>

#include "battle/Bullet.h"
#include "battle/Damage.h"
#include "battle/Gauge.h"
#include "battle/SceneGame.h"
#include "battle/ScreenCheck.h"
#include "battle/Unit.h"
#include "battle/UnitManager.h"
#include "core/Saturating.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "progression/CannonArtefactInfo.h"
#include "progression/CannonInfo.h"
#include "util/SoundManager.h"

using engine::GameObject;
using engine::Layer;
using engine::Vec2;
using engine::maskOf;

// The player's blocks react to intruder bullets and an intruder's blocks to player bullets, both
// on top of the enemy layer. The side is read here once, so the base must be linked and have its
// side before start runs.
void UnitSubBlock::start() {
    mn_LayerMask = maskOf(Layer::ENEMY);
    if (Unit* unit = mpt_Unit.get()) {
        if (unit->isPlayer()) mn_LayerMask |= maskOf(Layer::OTHERPLAYER_BULLET);
        else if (unit->isOtherPlayer()) mn_LayerMask |= maskOf(Layer::PLAYER_BULLET);
    }
}

void UnitSubBlock::refreshGauge() {
    if (Gauge* gauge = mp_Gauge.get()) {
        gauge->setMax(float(getHPMax()));
        gauge->setValue(float(getHP()));
    }
}

void UnitSubBlock::onTriggerEnter(engine::Collider& other) {
    GameObject* obj = other.gameObject();
    if (!(maskOf(obj->layer()) & mn_LayerMask)) return;
    Bullet* bullet = obj->getComponent<Bullet>();
    // A bullet already spent this step, or one without its row, takes no part.
    if (!bullet || !bullet->isActiveAndEnabled() || !bullet->mpt_CannonInfo) return;
    const auto* shape = gameObject()->getComponent<engine::Collider>();
    // The number appears at the point of the block's bounds nearest the bullet, or at the block's
    // position when it has no collider.
    Vec2 point = shape ? shape->bounds().closestPoint(obj->position()) : gameObject()->position();
    Unit* owner = bullet->mpt_OwnerUnit.activeAlive() ? bullet->mpt_OwnerUnit.get() : nullptr;
    // Attack and chances are read from the owner, so a bullet whose base is gone or inactive does
    // nothing and is not used up.
    if (!owner) return;
    const CannonInfo& info = *bullet->mpt_CannonInfo;
    const Cannon* cannon = bullet->mpt_Cannon.get();

    bool critical = owner->getAbilityCritical(cannon);
    bool death = owner->getAbilityDeath();
    // The option attack comes from the owner's layout string: the sum is taken wide, the damage held to
    // what a block's hit points can lose.
    const float attack = float(int64_t(bullet->mn_AddAttackPower) + info.mn_AttackValue);
    // A death hit takes the block's current hit points as its damage and bypasses the attack
    // calculation.
    float damage = death ? float(getHP()) : owner->getAbilityAttack(cannon, attack, critical);
    // addDamage expects a loss as a negative number. Clamping at 0 first keeps a negative attack
    // figure from changing sign.
    addDamage(-saturatingCast<int>(std::max(damage, 0.0f)), point, critical, death, nullptr);
    playEffect(info.mstr_SFXAttacked);
    bullet->AfterAttack();
    refreshGauge();
}

void UnitSubBlock::showNumber(Vec2 position, int nValue, bool blnCritical, bool blnDeath) {
    SceneGame* scene = SceneGame::getInstance();
    if (!scene || !ScreenCheck::isOnScreen(position)) return;
    // Death takes precedence over critical when a hit is both.
    GameObject* number = blnDeath ? scene->getDeathObject() : blnCritical ? scene->getCriticalObject() : scene->getDamageObject();
    if (!number) return;
    number->setParent(scene->mtrans_Damages);
    number->setPosition(position);
    if (Damage* text = number->getComponent<Damage>()) {
        text->set(int32_t(nValue));
        text->StartImmidiately();
    }
}

// Returns the loss after defence as a positive number, not capped at the hit points left. Zero or
// positive input is ignored.
int UnitSubBlock::addDamage(int nDamage, engine::Vec2 position, bool blnCritical, bool blnDeath,
                            engine::GameObject* sender) {
    if (nDamage >= 0 || getHP() < 0) return 0;
    Unit* unit = mpt_Unit.get();
    const int defence = unit ? saturatingCast<int>(unit->getAbility(ABILITYTYPE_DEFENSE_UP)) : 0;
    // Defence cancels part of the loss: -50 with defence 20 becomes -30. With defence 60 the sum
    // would be +10, and the cap at 0 keeps the hit from healing.
    const int d = std::min(addSaturated(nDamage, defence), 0);
    mn_HP.add(d);
    if (getHP() <= 0) {
        setHP(0);
        // The block goes inactive before resetPosition, which centres the base on its live blocks.
        gameObject()->setActive(false);
        if (unit) unit->resetPosition();
        playEffect("DEADUNIT");
        if (ScreenCheck::isOnScreen(position)) {
            showNumber(position, -d, blnCritical, blnDeath);
            if (UnitManager* units = UnitManager::getInstance())
                units->makeEffect(units->mPrefab_UnitBreakEffect, gameObject()->position());
        }
        // Comes last because it may destroy the base, which the steps above still use.
        if (unit) unit->checkDestroy();
    } else {
        if (ScreenCheck::isOnScreen(position)) {
            if (Gauge* gauge = mp_Gauge.get()) gauge->setValue(float(getHP()));
            showNumber(position, -d, blnCritical, blnDeath);
        }
    }
    return -d;
}

void UnitSubBlock::update() {
    Unit* unit = mpt_Unit.get();
    if (!unit) return;
    int regen = unit->getArtefactValue(ARTEFACTTYPE_CANNON_HP_REGEN);
    if (regen <= 0) return;
    mf_HPRegenTime -= engine::Time::deltaTime();
    if (mf_HPRegenTime >= 0) return;
    // The overshoot is dropped: with frames of 0.3 s the timer runs 0.7, 0.4, 0.1, -0.2, so the
    // next repair comes after 1.2 s.
    mf_HPRegenTime = 1;
    if (getHP() < getHPMax()) {
        // Repair stops at the maximum: 95 plus 10 with a maximum of 100 gives 100.
        setHP(std::min(getHP() + regen, getHPMax()));
        refreshGauge();
    }
}
