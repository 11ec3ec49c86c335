/*
 * Drives a base in two steps per update: the state's method chooses a target or a point to go to,
 * then UpdatePosition turns the base and pushes its body towards that point. Patrol takes the
 * nearest entry of the hostile list and switches to attack, or asks the field for a new point once
 * the last is reached. Attack follows its target until that dies or gets too far away, then hands
 * back to patrol. An inactive or held base does none of this.
 */
#include "battle/Unit_AI.h"

#include <algorithm>
#include <cmath>

#include "battle/EnemyManager.h"
#include "battle/TavMath.h"
#include "battle/Unit.h"
#include "engine/Time.h"

using engine::GameObject;
using engine::Time;
using engine::Vec2;

namespace {

bool live(const engine::Handle<GameObject>& h) { return h.activeAlive() && !h->isDestroying(); }

// The shortest turn from one rotation to another, blended by t (0 to 1): what a spherical blend of the
// two rotations about z gives.
float blendRotation(float from, float to, float t) {
    // The way round zero is the short one: from 350 to 10 the difference of -340 becomes 20, so
    // half a blend gives 360. The result is not wrapped back.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void Unit_AI::awake() {
    mp_UnitTransform = gameObject();
    mp_UnitRigidBody = gameObject()->getComponent<engine::Rigidbody>();
    mp_Unit = gameObject()->getComponent<Unit>();
}

void Unit_AI::setPursuitTargetIn(GameObject* obj) { mlst_Targets.emplace_back(obj); }

// A chase already begun goes on, since mpt_Target stays set; only Update_Attack lets it go.
void Unit_AI::setPursuitTargetOut(GameObject* obj) { std::erase(mlst_Targets, engine::Handle<GameObject>(obj)); }

void Unit_AI::update() {
    if (!mbln_Active) return;
    // Unscaled time lets the hold run out even while the time scale is 0.
    if (mf_HoldTime > 0) {
        mf_HoldTime = std::max(mf_HoldTime - Time::unscaledDeltaTime(), 0.0f);
        return;
    }
    Unit* unit = mp_Unit.get();
    if (m_State == UNITAISTATE_ATTACK) {
        if (unit) unit->setEngineOff();
        Update_Attack();
    } else if (m_State == UNITAISTATE_PATROL) {
        if (unit) unit->setEngineOn();
        Update_Patrol();
    }
    UpdatePosition();
}

void Unit_AI::Update_Patrol() {
    if (!mlst_Targets.empty()) {
        // Dead handles must go first, because the loop reads the position behind each one.
        std::erase_if(mlst_Targets, [](const auto& h) { return !live(h); });
        const Vec2 here = gameObject()->position();
        float nearest = 99999;
        for (const auto& target : mlst_Targets)
            if (const float d = distance(target->position(), here); d < nearest) {
                nearest = d;
                mpt_Target = target;
            }
        if (!mlst_Targets.empty()) setState(UNITAISTATE_ATTACK);
        return;
    }
    if (mp_MoveComplete) {
        if (EnemyManager* field = EnemyManager::getInstance()) {
            mp_MoveTarget = field->getMakePosition();
            mp_MoveComplete = false;
        }
    }
}

void Unit_AI::Update_Attack() {
    if (!live(mpt_Target)) {
        mpt_Target.reset();
        setState(UNITAISTATE_PATROL);
        return;
    }
    mp_MoveTarget = mpt_Target->position();
    // The target's last position stays the move point, so a patrol with nothing else in its list
    // goes there first.
    if (distance(mp_MoveTarget, gameObject()->position()) > kPursuitDistance) {
        mpt_Target.reset();
        setState(UNITAISTATE_PATROL);
    }
    mp_MoveComplete = false;
}

void Unit_AI::UpdatePosition() {
    if (mp_MoveComplete) return;
    mf_UpdatePositionTime -= Time::deltaTime();
    if (mf_UpdatePositionTime >= 0) return;
    // The timer restarts instead of carrying the rest over, so a long frame still gives one step.
    mf_UpdatePositionTime = kStepTime;

    GameObject* base = gameObject();
    // The push starts along +y, hence the 90 degrees taken off: a direction of 30 becomes -60,
    // then 300.
    float angle = TavMath::getAngle(base->position(), mp_MoveTarget) - 90;
    if (angle < 0) angle += 360;
    base->setRotation(blendRotation(base->rotation(), angle, 2 * Time::deltaTime()));
    if (distance(base->position(), mp_MoveTarget) < kArriveDistance) {
        mp_MoveComplete = true;
        return;
    }
    const Unit* unit = mp_Unit.get();
    engine::Rigidbody* body = mp_UnitRigidBody.get();
    if (unit && body && Time::timeScale() > 0)
        body->addForce(Vec2{0, unit->getAbilityMoveSpeed()}.rotated(angle), engine::ForceMode::Impulse);
}
