/*
 * Gathers what strengthens a base into per-type sums and turns those sums into the factors,
 * chances and rewards the battle works with. calcAbility rebuilds the sums from the running item
 * buffs, the remodelling values and the overhit timers; the getters then combine them with skin,
 * artefact and per-cannon values read at call time. The sums are a snapshot, so a change to a
 * buff, a remodelling value or an overhit timer shows only after calcAbility has run again.
 * applyItem and lateUpdate do that themselves when a buff starts, restarts or runs out.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/Cannon.h"
#include "core/Saturating.h"
#include "battle/ItemInfo.h"
#include "battle/SceneGame.h"
#include "battle/Unit.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/physics/CircleCollider.h"
#include "progression/CannonArtefactInfo.h"
#include "progression/CannonRemodelingInfo.h"
#include "progression/SkinGroup.h"
#include "battle/BattleHud.h"

namespace {

// v plus v * percent / 100 cut to a whole number: how a remodelling line strengthens an item.
int withPercent(int v, int percent) { return addSaturated(v, saturatingCast<int>(float(v) * float(percent) / 100.0f)); }

}  // namespace

// --- Sums -------------------------------------------------------------------------------------

void Unit::calcAbility() {
    // Every call starts from zero, so it can be repeated at will without bonuses piling up.
    for (SVInt& s : mpt_AbilitiesSum) s.set(0);
    auto sum = [this](ABILITYTYPE t) -> SVInt& { return mpt_AbilitiesSum[size_t(t)]; };
    // Chances of this type count in ten-thousandths, the range getAbilityCritical rolls over.
    sum(ABILITYTYPE_MORE_CRITICAL).add(1000);  // a 10 % base chance

    // Buffs are told apart by their row index, and an unknown index adds nothing. With an item
    // value of 50 and a power remodelling of 20, case 1 adds 50 + 10 = 60.
    for (const auto& buff : mlst_ItemAbilities) {
        if (!buff->mp_Info) continue;
        const int v = int(buff->mp_Info->getItemValue2());
        switch (buff->mp_Info->mn_Index) {
            case 1:
                sum(ABILITYTYPE_MORE_ATTACK).add(withPercent(v, getRemodelingValue(REMODELINGTYPE_ITEM_POWER_UP)));
                break;
            case 2: sum(ABILITYTYPE_PENETRATE).add(v); break;
            case 3:
                sum(ABILITYTYPE_CANNON_LEVELUP).add(v + getRemodelingValue(REMODELINGTYPE_ITEM_CANNON_LEVELUP));
                break;
            case 4: sum(ABILITYTYPE_MORE_GOLD).add(withPercent(v, getRemodelingValue(REMODELINGTYPE_ITEM_MORE_GOLD))); break;
            // With the base 1000 this makes 11000, above the 10000 where the roll in
            // getAbilityCritical ends.
            case 5: sum(ABILITYTYPE_MORE_CRITICAL).add(10000); break;  // every shot
            case 6: sum(ABILITYTYPE_DEATH).add(withPercent(v, getRemodelingValue(REMODELINGTYPE_ITEM_DEATH))); break;
            default: break;
        }
    }

    sum(ABILITYTYPE_MORE_GOLD).add(getRemodelingValue(REMODELINGTYPE_MORE_GOLD_FIX));
    sum(ABILITYTYPE_DEFENSE_UP).add(getRemodelingValue(REMODELINGTYPE_DEFENSE_UP));
    // Remodelled critical chance is a share of the base and buff chance, rounded up.
    const int c = sum(ABILITYTYPE_MORE_CRITICAL).get();
    // Has to follow the buff loop, since it scales what has been summed so far: 1000 with a
    // remodelling value of 25 becomes 1000 + 250 = 1250, a 12.5 % chance.
    sum(ABILITYTYPE_MORE_CRITICAL)
        .set(c + saturatingCast<int>(std::ceil(float(getRemodelingValue(REMODELINGTYPE_MORE_CRITICAL)) / 100.0f * float(c))));
    sum(ABILITYTYPE_MORE_CIRTICALATTACK).add(getRemodelingValue(REMODELINGTYPE_MORE_CRITICALATTACK));
    sum(ABILITYTYPE_GOLDCOIN_UP).add(getRemodelingValue(REMODELINGTYPE_ITEM_GOLDCOIN_UP));

    // Runs once per active mode, so the modes stack and the artefact bonuses count twice when both
    // run. Speed sums of 100 and 400 make 500, which getAbilityCannonSpeed turns into 1 + 5 = 6
    // times.
    auto overhit = [&](int speedUp) {
        sum(ABILITYTYPE_CANNON_SPEEDUP).add(speedUp);
        sum(ABILITYTYPE_MORE_ATTACK).add(speedUp);
        sum(ABILITYTYPE_MORE_GOLD).add(getAtrefactAbility_OverhitGoldUp());
        sum(ABILITYTYPE_MORE_ATTACK).add(getAtrefactAbility_OverhitAttackUp());
    };
    if (msv_OverHitTime.get() > 0) overhit(100);
    if (msv_OverHit5xTime.get() > 0) overhit(400);

    // The rest changes the scene's one magnet and the stored game data, which belong to the
    // player; another base getting past here would overwrite them.
    if (!isPlayer()) return;
    // The magnet reaches a fixed distance past the base's outermost block.
    float reach = 0;
    // Blocks already being destroyed still hang among the children and would stretch the reach.
    for (const engine::GameObject* child : gameObject()->children())
        if (!child->isDestroying()) reach = std::max(reach, child->localPosition().length());
    reach += 0.5f;
    if (SceneGame* scene = SceneGame::getInstance()) {
        if (engine::GameObject* magnet = scene->mp_ItemMagnetic.get()) {
            const int magnetic = getArtefactAbility_ItemMagnetic();
            magnet->setActive(magnetic > 0);
            // With the outermost block at 2.0 and a magnet value of 5, the radius is 2.5 + 1 =
            // 3.5.
            if (magnetic > 0)
                if (auto* circle = magnet->getComponent<engine::CircleCollider>())
                    circle->setRadius(reach + float(magnetic) / 5);
        }
    }
    // Sets an absolute limit instead of raising the stored one, so repeated calls do not let it
    // grow.
    if (getArtefactAbility_CannonSlotAdd() > 0)
        GameData::getInstance().setOptionCannonMax(12 + getArtefactAbility_CannonSlotAdd());
}

// --- Reading ----------------------------------------------------------------------------------

float Unit::getAbility(ABILITYTYPE type) const {
    if (type < 0 || type >= ABILITYTYPE_MAX) return 0;
    const float s = float(mpt_AbilitiesSum[size_t(type)].get());
    // Brings each sum into the unit its readers expect: percent types become fractions (50 reads
    // as 0.5), chances stay raw. A type without a case reads as 0 even if its sum is filled, as
    // with CANNON_LEVELUP; that one has to be taken from mpt_AbilitiesSum.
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

// The firing cannon's option abilities add to the base's: its critical ability multiplies the
// chance by its raw value, its attack abilities count in percent.
bool Unit::getAbilityCritical(const Cannon* cannon) const {
    float c = getAbility(ABILITYTYPE_MORE_CRITICAL);
    if (cannon) c += c * float(cannon->getAbilityInfo(ABILITYTYPE_MORE_CRITICAL));
    return engine::Random::range(0.0f, 10000.0f) < c;
}

// The critical bonus is applied to the attack already raised by m, so the two multiply: attack 100
// with m 0.5 and k 0.5 gives 150, then 225. The critical roll is not made here; the caller passes
// its result in.
float Unit::getAbilityAttack(const Cannon* cannon, float attack, bool blnCritical) const {
    // MORE_ATTACK reads as percent and is taken as a share once more here: 100 adds 1 %.
    float m = getAbility(ABILITYTYPE_MORE_ATTACK) / 100;
    float k = getAbility(ABILITYTYPE_MORE_CIRTICALATTACK);
    if (cannon) {
        m += float(cannon->getAbilityInfo(ABILITYTYPE_MORE_ATTACK)) / 100;
        k += float(cannon->getAbilityInfo(ABILITYTYPE_MORE_CIRTICALATTACK)) / 100;
    }
    float a = attack + attack * m;
    if (blnCritical) a = a + a * k;
    return a;
}

// The sum is a plain percentage: 3 means 3 shots in 100, and a sum of 0 can't pass because the
// roll doesn't go below 0.
bool Unit::getAbilityDeath() const { return engine::Random::range(0.0f, 100.0f) < getAbility(ABILITYTYPE_DEATH); }

float Unit::getAbilityCannonSpeed(const Cannon* cannon) const {
    float speed = 1 + getAbility(ABILITYTYPE_CANNON_SPEEDUP);
    if (cannon) speed += float(cannon->getAbilityInfo(ABILITYTYPE_CANNON_SPEEDUP)) / 100;
    return speed;
}

// 5x is tested first, so it decides the zoom when both modes run; the attack speed below adds the
// two up to 7 instead.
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

// Only the bonus goes through single precision; the base amount is added as a whole number and
// stays exact. 200 gold with a sum of 50 and a gold-up of 25 gives 200 + 150 = 350.
uint64_t Unit::getAbilityGold(uint64_t nGold) const {
    const float bonus = float(GameData::getInstance().getGoldUp()) / 100;
    return addSaturated<uint64_t>(nGold, saturatingCast<uint64_t>(float(nGold) * (getAbility(ABILITYTYPE_MORE_GOLD) + bonus)));
}

uint64_t Unit::getAbilityGoldCoin(uint64_t nGold) const {
    uint64_t g = addSaturated<uint64_t>(
        nGold, saturatingCast<uint64_t>(float(nGold) * (getAbility(ABILITYTYPE_GOLDCOIN_UP) + getAbility(ABILITYTYPE_MORE_GOLD))));
    const int skin = getSkinAbility(SKINABILITYTYPE_GOLD_UP);
    // The skin share compounds on the amount already raised and is rounded up, so it yields at
    // least 1 coin on a non-zero amount: 150 with a skin value of 5 gives 150 + 8 = 158.
    if (skin >= 1) g = addSaturated<uint64_t>(g, saturatingCast<uint64_t>(std::ceil(float(skin) * 0.01f * float(g))));
    return g;
}

uint64_t Unit::getAbilityExp(uint64_t nExp) const {
    // A flat amount, not a percentage. A negative skin value is held to 0, as the unsigned cast
    // would turn it into a huge number.
    return addSaturated<uint64_t>(nExp, uint64_t(std::max(getSkinAbility(SKINABILITYTYPE_MORE_EXP), 0)));
}

float Unit::getAbilityMoveSpeed() const {
    return 0.3f + getArtefactAbility_MoveSpeed() * 0.3f * (0.3f + float(getSkinAbility(SKINABILITYTYPE_MOVESPEED_UP)) / 1300);
}

int Unit::getArtefactAbility_ItemWaitTime() const { return getArtefactValue(ARTEFACTTYPE_ITEM_APPEARTIME); }
int Unit::getArtefactAbility_ItemTime() const { return getArtefactValue(ARTEFACTTYPE_ITEM_ABILITYTIME); }
int Unit::getArtefactAbility_ItemPercent() const { return getArtefactValue(ARTEFACTTYPE_ITEM_PERCENT_UP); }
int Unit::getArtefactAbility_CannonHPRegen() const { return getArtefactValue(ARTEFACTTYPE_CANNON_HP_REGEN); }
int Unit::getArtefactAbility_ItemMagnetic() const { return getArtefactValue(ARTEFACTTYPE_ITEM_MAGNETIC); }
int Unit::getArtefactAbility_CannonSlotAdd() const { return getArtefactValue(ARTEFACTTYPE_OPTIONSLOT_ADD); }
int Unit::getArtefactAbility_OptionCannonSellPriceUp() const {
    return getArtefactValue(ARTEFACTTYPE_CANNON_SELL_PRICE_UP);
}
int Unit::getArtefactAbility_Overhit2XTime() const { return getArtefactValue(ARTEFACTTYPE_OVERHIT2X_TIME_UP); }
int Unit::getArtefactAbility_Overhit5XTime() const { return getArtefactValue(ARTEFACTTYPE_OVERHIT5X_TIME_UP); }
float Unit::getArtefactAbility_MoveSpeed() const { return float(getArtefactValue(ARTEFACTTYPE_MOVESPEED_UP)) / 100; }
float Unit::getAtrefactAbility_CannonSpeedUp() const {
    // Skin values count in tenths of an artefact point: artefact 5 with skin 20 gives 7.
    return float(getArtefactValue(ARTEFACTTYPE_CANNONSPEED_UP)) + float(getSkinAbility(SKINABILITYTYPE_CANNONSPEED_UP)) / 10;
}
int Unit::getAtrefactAbility_MonsterMoveDown() const { return getArtefactValue(ARTEFACTTYPE_MONSTERMOVE_DOWN); }
int Unit::getAtrefactAbility_OverhitGoldUp() const { return getArtefactValue(ARTEFACTTYPE_OVERHIT_GOLD_UP); }
int Unit::getAtrefactAbility_OverhitAttackUp() const { return getArtefactValue(ARTEFACTTYPE_OVERHIT_ATTACK_UP); }
int Unit::getArtefactAbility_CannonOptionCombineUp() const {
    return getArtefactValue(ARTEFACTTYPE_CANNONOPTION_COMBINE_UP);
}

// --- Item buffs -------------------------------------------------------------------------------

UnitItemAbility* Unit::applyItem(const ItemInfo* item) {
    if (!item) return nullptr;
    const float length = float(getArtefactAbility_ItemTime());
    for (const auto& buff : mlst_ItemAbilities) {
        // Matching by row index keeps at most one buff of a kind in the list, so its value is
        // summed once.
        if (buff->mp_Info && buff->mp_Info->mn_Index == item->mn_Index) {
            buff->mf_RemainTimeMax = length;
            buff->mf_RemainTime = length;
            calcAbility();
            return buff.get();
        }
    }
    auto buff = std::make_shared<UnitItemAbility>();
    buff->mp_Info = item;
    buff->mf_RemainTimeMax = length;
    buff->mf_RemainTime = length;
    mlst_ItemAbilities.push_back(buff);
    // Only a new buff is announced; a restarted one is the same object, so its marker sees the
    // renewed time.
    if (BattleHud* ui = BattleHud::get()) ui->cmd_ItemEffect_Add(buff);
    calcAbility();
    // The list keeps ownership; the returned pointer must not be relied on once lateUpdate has
    // dropped the buff.
    return buff.get();
}

void Unit::Update_ItemAbilities(float dt) {
    // Stops at 0 so that getPercent can't go negative. A finished buff stays in the list, and in
    // the sums, until lateUpdate.
    for (const auto& buff : mlst_ItemAbilities) buff->mf_RemainTime = std::max(buff->mf_RemainTime - dt, 0.0f);
}

void Unit::lateUpdate() {
    const size_t before = mlst_ItemAbilities.size();
    std::erase_if(mlst_ItemAbilities, [](const auto& buff) { return buff->isComplete(); });
    // Recalculates only when a buff has gone, which spares frames without a change the full
    // rebuild.
    if (mlst_ItemAbilities.size() != before) calcAbility();
}
