#pragma once
#include "battle/Cannon.h"
#include "battle/EnemyInfo.h"
#include "battle/Rader.h"
#include "core/SVULong.h"
#include "engine/Commands.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class Collider;
class Rigidbody;
class UILabel;
}  // namespace engine
class Bullet;
class CannonInfo;
class Gauge;

enum ENEMYSTATE : int {
    ENEMYSTATE_IN = 0,
    ENEMYSTATE_WAIT = 1,
    ENEMYSTATE_MOVE = 2,
    ENEMYSTATE_HOLD = 3,
    ENEMYSTATE_PURSUIT = 4,
};

// Every enemy moves by physics impulses; a path-following kind was never used and is not provided.
enum ENEMYMOVE : int {
    ENEMYMOVE_NORMALMOVE = 0,
};

// One enemy on the field: it wanders in short dashes, chases a base in its radar, stops when hit,
// can be stunned or poisoned, and pays its rewards to the player's base that kills it. Objects
// come from the enemy manager's pools and go back there at the end of the frame they die in.
class Enemy : public engine::Component, public RaderReceiver {
public:
    ENEMYSIZE m_EnemySize = ENEMYSIZE_SMALL;
    const EnemyInfo* mp_EnemyInfo = nullptr;
    SVULong msv_HP = 0;
    SVULong msv_Gold = 0;
    engine::GameObject* mobj_Gauge = nullptr;
    Gauge* mp_Gauge = nullptr;
    ENEMYSTATE m_State = ENEMYSTATE_IN;
    float mf_StateTimer = 0.5f;
    ENEMYMOVE m_MoveType = ENEMYMOVE_NORMALMOVE;
    engine::Vec2 mvec_MoveDirection;
    engine::Rigidbody* mp_RigidBody = nullptr;
    bool mbln_Destroy = false;
    float mf_HoldingTime = 0;
    float mf_PoisonTimeTotal = 0;
    float mf_PoisonTime = 0;
    const CannonInfo* mpt_PoisonAttack = nullptr;
    engine::Handle<Unit> mpt_PoisonUnit;
    engine::Handle<Cannon> mpt_PoisonCannon;
    engine::Handle<engine::GameObject> mpt_PursuitTarget;
    engine::Handle<engine::GameObject> mp_Indicate;
    engine::GameObject* mp_IndicateArrow = nullptr;
    engine::UILabel* mp_IndicateLabel = nullptr;
    engine::InvokeId mn_AppearInvoke = 0;

    void setEnemy(const EnemyInfo* info, int nRatingScore);
    void setGauge(engine::GameObject* objGauge);
    // damage is minus the amount; sender is the hitting base, if any.
    void addDamage(int64_t damage, engine::Vec2 position, bool blnCritical, bool blnDeath, Unit* sender);
    void addSpecialEffect(const Bullet& bullet);
    void setState(ENEMYSTATE state, float fTime);
    void setMovePosition(engine::GameObject* obj);
    void setDestroy(Unit* sender);
    void setDestroyEffect(bool blnNoEffect);
    void removeBossIndicate();
    // Switches the enemy off and back on after fDelay seconds (its arrival effect plays meanwhile),
    // unless it goes back to its pool before that.
    void appearAfter(float fDelay);
    void addEnemyPooler();
    bool getDestroy() const { return mbln_Destroy; }

    void Rader_Find(engine::GameObject* obj) override;
    void Rader_Exit(engine::GameObject* obj) override;

    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(engine::Collider& other) override;

private:
    void updatePoison(float dt);
    void updateBossIndicate();
    void hitByBullet(engine::Collider& other, Bullet& bullet);
    void payRewards(Unit& sender);
    bool isBoss() const;
};
