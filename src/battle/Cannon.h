#pragma once
#include <array>
#include <vector>

#include "battle/AbilityType.h"
#include "battle/Unit.h"
#include "core/SVInt.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class CannonInfo;

// The gun on a block. It fires a volley from each of its muzzles at the rhythm of its row, whether
// or not anything is in range; aiming is done by turning the whole base.
class Cannon : public engine::Component {
public:
    const CannonInfo* mpt_Info = nullptr;
    engine::Handle<Unit> mpt_Unit;
    int mn_AttackUp = 0;
    // Starts at 0, so a new cannon fires in its first frame.
    float mf_TimeRemain = 0;
    std::vector<engine::GameObject*> mTrans_BulletPositions;
    std::array<SVInt, ABILITYTYPE_MAX> mp_Abilities{};

    void Attack();
    void AttackItem(engine::GameObject* mTrans_BulletPosition);
    void Reset();
    void addAbilityInfo(int type, int nValue);
    int getAbilityInfo(int type) const;

    void awake() override;
    void update() override;
};
