#include <cmath>

#include "battle/Unit.h"
#include "data/GameData.h"
#include "engine/Random.h"
#include "progression/CannonArtefactInfo.h"
#include "progression/CannonRemodelingInfo.h"
#include "progression/SkinGroup.h"

// --- Abilities --------------------------------------------------------------------------------

void Unit::calcAbility() {
    for (SVInt& s : mpt_AbilitiesSum) s.set(0);
    auto sum = [this](ABILITYTYPE t) -> SVInt& { return mpt_AbilitiesSum[size_t(t)]; };
    sum(ABILITYTYPE_MORE_CRITICAL).add(1000);  // a 10 % base chance

    sum(ABILITYTYPE_MORE_GOLD).add(getRemodelingValue(REMODELINGTYPE_MORE_GOLD_FIX));
    sum(ABILITYTYPE_DEFENSE_UP).add(getRemodelingValue(REMODELINGTYPE_DEFENSE_UP));
    int c = sum(ABILITYTYPE_MORE_CRITICAL).get();
    sum(ABILITYTYPE_MORE_CRITICAL)
        .set(c + int(std::ceil(float(getRemodelingValue(REMODELINGTYPE_MORE_CRITICAL)) / 100.0f * float(c))));
    sum(ABILITYTYPE_MORE_CIRTICALATTACK).add(getRemodelingValue(REMODELINGTYPE_MORE_CRITICALATTACK));
    sum(ABILITYTYPE_GOLDCOIN_UP).add(getRemodelingValue(REMODELINGTYPE_ITEM_GOLDCOIN_UP));

    auto overhit = [&](int speedUp) {
        sum(ABILITYTYPE_CANNON_SPEEDUP).add(speedUp);
        sum(ABILITYTYPE_MORE_ATTACK).add(speedUp);
        sum(ABILITYTYPE_MORE_GOLD).add(getArtefactValue(ARTEFACTTYPE_OVERHIT_GOLD_UP));
        sum(ABILITYTYPE_MORE_ATTACK).add(getArtefactValue(ARTEFACTTYPE_OVERHIT_ATTACK_UP));
    };
    if (msv_OverHitTime.get() > 0) overhit(100);
    if (msv_OverHit5xTime.get() > 0) overhit(400);
}

float Unit::getAbility(ABILITYTYPE type) const {
    float s = float(mpt_AbilitiesSum[size_t(type)].get());
    switch (type) {
        case ABILITYTYPE_MORE_GOLD:
        case ABILITYTYPE_MORE_ATTACK:
        case ABILITYTYPE_MORE_CIRTICALATTACK:
        case ABILITYTYPE_CANNON_SPEEDUP:
        case ABILITYTYPE_GOLDCOIN_UP: return s / 100;
        case ABILITYTYPE_MORE_CRITICAL:
        case ABILITYTYPE_PENETRATE:
        case ABILITYTYPE_DEATH: return s;
        case ABILITYTYPE_DEFENSE_UP: return s + float(getSkinAbility(SKINABILITYTYPE_DEFENSE_UP));
        case ABILITYTYPE_MOVESPEED: return 0.3f + float(getSkinAbility(SKINABILITYTYPE_MOVESPEED_UP)) / 1300;
        default: return 0;
    }
}

bool Unit::getAbilityCritical(const Cannon*) const {
    return engine::Random::range(0.0f, 10000.0f) < getAbility(ABILITYTYPE_MORE_CRITICAL);
}

float Unit::getAbilityAttack(const Cannon*, float attack, bool blnCritical) const {
    float m = getAbility(ABILITYTYPE_MORE_ATTACK) / 100;
    float k = getAbility(ABILITYTYPE_MORE_CIRTICALATTACK);
    float a = attack + attack * m;
    if (blnCritical) a = a + a * k;
    return a;
}

bool Unit::getAbilityDeath() const { return engine::Random::range(0.0f, 100.0f) < getAbility(ABILITYTYPE_DEATH); }

float Unit::getAbilityCannonSpeed(const Cannon*) const { return 1 + getAbility(ABILITYTYPE_CANNON_SPEEDUP); }

float Unit::getAtrefactAbility_CannonSpeedUp() const {
    return float(getArtefactValue(ARTEFACTTYPE_CANNONSPEED_UP)) + float(getSkinAbility(SKINABILITYTYPE_CANNONSPEED_UP)) / 10;
}

float Unit::getAbilityOverhitZoom() const {
    if (msv_OverHit5xTime.get() > 0) return 2.5f;
    if (msv_OverHitTime.get() > 0) return 1.8f;
    return 1;
}

float Unit::getAbilityOverhitAttackSpeed() const {
    float s = 0;
    if (msv_OverHitTime.get() > 0) s += 2;
    if (msv_OverHit5xTime.get() > 0) s += 5;
    return s;
}

uint64_t Unit::getAbilityGold(uint64_t nGold) const {
    float bonus = float(GameData::getInstance().getGoldUp()) / 100;
    return nGold + uint64_t(float(nGold) * (getAbility(ABILITYTYPE_MORE_GOLD) + bonus));
}

uint64_t Unit::getAbilityExp(uint64_t nExp) const {
    return nExp + uint64_t(std::max(getSkinAbility(SKINABILITYTYPE_MORE_EXP), 0));
}

float Unit::getAbilityMoveSpeed() const {
    return 0.3f + float(getArtefactValue(ARTEFACTTYPE_MOVESPEED_UP)) / 100 * 0.3f *
                      (0.3f + float(getSkinAbility(SKINABILITYTYPE_MOVESPEED_UP)) / 1300);
}

int Unit::getAtrefactAbility_MonsterMoveDown() const { return getArtefactValue(ARTEFACTTYPE_MONSTERMOVE_DOWN); }
int Unit::getArtefactAbility_ItemPercent() const { return getArtefactValue(ARTEFACTTYPE_ITEM_PERCENT_UP); }
