#pragma once
#include "core/SVInt.h"
#include "engine/Math.h"

class CannonInfo;
class Unit;

// One shot of the bomb or electro item, waiting for its moment on the battle's scaled time.
class Unit_Attack {
public:
    const CannonInfo* mp_CannonInfo = nullptr;  // the row whose bullet is fired
    engine::Vec2 mvec_Position;                 // world position
    float mf_DelayTime = 0;                     // seconds until it fires
    SVInt msv_AddDamage = 0;                    // extra attack given to the bullet

    void attack(Unit& owner) const;
};
