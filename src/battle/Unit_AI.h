#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/physics/Rigidbody.h"

#include "battle/Unit.h"

enum UNITAISTATE : int32_t { UNITAISTATE_PATROL = 0, UNITAISTATE_ATTACK = 1, UNITAISTATE_RUN = 2 };

// Steers a base without a finger: it drives every intruder, and the player's base while automatic
// play is on. It roams between random points of the field; when its radar holds something hostile it
// turns to the nearest and closes in. Cannons fire on their own, so steering is all it does.
class Unit_AI : public engine::Component {
public:
    static constexpr float kStepTime = 0.05f;     // one steering step per this much game time
    static constexpr float kArriveDistance = 8;   // this close to its point, a base stops pushing
    static constexpr float kPursuitDistance = 10;  // a target farther than this is let go

    bool mbln_Active = false;
    float mf_HoldTime = 0;
    UNITAISTATE m_State = UNITAISTATE_PATROL;
    engine::Handle<engine::GameObject> mpt_Target;
    std::vector<engine::Handle<engine::GameObject>> mlst_Targets;
    engine::Vec2 mp_MoveTarget;
    bool mp_MoveComplete = true;
    float mf_UpdatePositionTime = 0;
    engine::Handle<engine::GameObject> mp_UnitTransform;
    engine::Handle<engine::Rigidbody> mp_UnitRigidBody;
    engine::Handle<Unit> mp_Unit;

    void awake() override;
    void update() override;

    void setState(UNITAISTATE state) { m_State = state; }
    void setPursuitTargetIn(engine::GameObject* obj);
    void setPursuitTargetOut(engine::GameObject* obj);

private:
    void Update_Patrol();
    void Update_Attack();
    void UpdatePosition();
};
