#include "battle/UnitSubBlock.h"

#include <algorithm>

#include "battle/Gauge.h"
#include "battle/Unit.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "progression/CannonArtefactInfo.h"

using engine::Layer;
using engine::maskOf;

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

int UnitSubBlock::addDamage(int nDamage, engine::Vec2 position, bool blnCritical, bool blnDeath,
                            engine::GameObject* sender) {
    if (nDamage >= 0 || getHP() < 0) return 0;
    Unit* unit = mpt_Unit.get();
    int d = nDamage + (unit ? int(unit->getAbility(ABILITYTYPE_DEFENSE_UP)) : 0);
    d = std::min(d, 0);
    mn_HP.add(d);
    if (getHP() <= 0) {
        setHP(0);
        gameObject()->setActive(false);
        if (unit) {
            unit->resetPosition();
            unit->checkDestroy();
        }
    } else if (Gauge* gauge = mp_Gauge.get()) {
        gauge->setValue(float(getHP()));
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
    mf_HPRegenTime = 1;
    if (getHP() < getHPMax()) {
        setHP(std::min(getHP() + regen, getHPMax()));
        refreshGauge();
    }
}
