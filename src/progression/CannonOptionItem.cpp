/*
 * Holds the behaviour of one option cannon: its random roll, battle values, sale price, growth by
 * merging, removal, texts and saved form. setInfo rolls grade and abilities, and the getters
 * combine the kind's level-0 row with the amounts gained by merging and the ability percentages.
 * addLevel feeds a share of another cannon's finished values into those amounts. Mounting is
 * recorded in CannonManager's slots by unit index, not in the cannon. The manager also owns the
 * object, so selling or removing it deletes it.
 */
#include "progression/CannonOptionItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "battle/AbilityType.h"
#include "data/GameData.h"
#include "shared/TavSave.h"
#include "engine/Commands.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "progression/CannonArtefactInfo.h"
#include "progression/CannonInfo.h"
#include "progression/CannonManager.h"
#include "shared/CannonOptionAbilityItem.h"
#include "progression/CannonOptionInfoItem.h"
#include "shared/UIFormat.h"
#include "util/TavLocal.h"

namespace {

// Indexed by grade number, like the names below, so both tables must follow the order of the enum.
constexpr const char* kGradeColors[CANNONOPTION_GRADE_MAX] = {"A6AEA2", "FFFFFF", "00B8E7", "FDD000",
                                                             "E94709", "00A33B", "6A1685"};
// These names are also the keys that getGradeString passes to TavLocal::get.
constexpr const char* kGradeNames[CANNONOPTION_GRADE_MAX] = {"저급", "일반", "고급", "희귀", "전설", "초월", "신급"};

// The player's artefact value of that kind: what the player's base carries into battle.
int32_t artefactValue(ARTEFACTTYPE type) {
    // The type doubles as the row position in the artefact table.
    const CannonArtefactInfo* artefact = CannonManager::getInstance().getArtefact(type);
    return artefact ? artefact->getValue() : 0;
}

uint64_t truncULong(float f) {
    // Written as a negation so that NaN gives 0 as well.
    if (!(f > 0)) return 0;
    // The bound is 2 to the power of 64. Converting a float that large to uint64_t is undefined,
    // so it is caught before the cast.
    if (f >= 18446744073709551616.0f) return std::numeric_limits<uint64_t>::max();
    return uint64_t(f);
}

int32_t clampInt(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

uint64_t addClamped(uint64_t a, uint64_t b) {
    // Compares with the room left above a, as a + b itself could wrap around.
    return b > std::numeric_limits<uint64_t>::max() - a ? std::numeric_limits<uint64_t>::max() : a + b;
}

// v + ceil(m * v / 100), the product whole, the division and rounding in single precision.
int32_t withPercent(int64_t v, int64_t m) { return clampInt(v + int64_t(std::ceil(float(m * v) / 100.0f))); }

// ceil(x * v) in single precision, as a merge transfers a share.
int64_t share(float x, double v) { return int64_t(std::ceil(x * float(v))); }

}  // namespace

const char* CannonOptionItem::getGradeColor(CANNONOPTION_GRADE grade) {
    return kGradeColors[std::clamp<int>(grade, 0, CANNONOPTION_GRADE_MAX - 1)];
}

const char* CannonOptionItem::getGradeName(CANNONOPTION_GRADE grade) {
    return kGradeNames[std::clamp<int>(grade, 0, CANNONOPTION_GRADE_MAX - 1)];
}

// The tests run from the smallest range up and rely on the earlier ones having returned. Of the
// 20480 draws that setInfo makes possible, 5 give transcendence, 15 god, 60 legend, 240 rare, 960
// high, 3840 normal and the other 15360, or 75%, low.
CANNONOPTION_GRADE CannonOptionItem::gradeOfDraw(int r) {
    if (r <= 4) return CANNONOPTION_GRADE_TRANSCENDENCE;
    if (r <= 19) return CANNONOPTION_GRADE_GOD;
    if (r <= 79) return CANNONOPTION_GRADE_LEGEND;
    if (r < 320) return CANNONOPTION_GRADE_RARE;
    if (r < 1280) return CANNONOPTION_GRADE_HIGH;
    if (r < 5120) return CANNONOPTION_GRADE_NORMAL;
    return CANNONOPTION_GRADE_LOW;
}

int32_t CannonOptionItem::getStar() const { return mp_Info ? mp_Info->mn_Star : 0; }

const CannonOptionAbility* CannonOptionItem::getAbilityItem(int32_t n) const {
    return n >= 0 && n < getAbilitiesCount() ? &mlst_Abilities[size_t(n)] : nullptr;
}

// Starts the cannon afresh: level 0, no old abilities, a new grade. A null kind leaves the compose
// count as it was.
void CannonOptionItem::setInfo(CannonOptionInfoItem* pInfo, int32_t nLevel) {
    mp_Info = pInfo;
    setLevel(0);
    mlst_Abilities.clear();
    if (pInfo) setComposeCount(engine::Random::range(pInfo->mn_ComposeMin, pInfo->mn_ComposeMax));
    setGrade(gradeOfDraw(engine::Random::range(0, 20480)));
    CannonManager& manager = CannonManager::getInstance();
    // The grade must be set by now, since its number is the number of ability draws: grade 3 makes
    // three. The draws are independent, so one row can come up twice, and a draw with no row open
    // at nLevel adds nothing.
    for (int g = 0; g < int(getGrade()); ++g) {
        CannonOptionAbility ability;
        ability.setItem(manager.getCannonOptionAbilityItemRandom(nLevel));
        if (ability.mp_Item) addAbilityItem(ability);
    }
}

const CannonInfo* CannonOptionItem::getCannonInfo() const { return mp_Info ? mp_Info->getInfo() : nullptr; }

// The first ability of the type counts; further ones of the same type are not added up.
int32_t CannonOptionItem::getAbilityValue(int32_t nType) const {
    for (const CannonOptionAbility& ability : mlst_Abilities)
        if (ability.getType() == nType) return ability.getValue();
    return 0;
}

int32_t CannonOptionItem::getAttack() const {
    const CannonInfo* c = getCannonInfo();
    const int64_t a = int64_t(c ? c->mn_AttackValue : 0) + mn_AttackAdd.get();
    // The merged amount is part of the base for the percentage, and the bonus is rounded up: 150
    // attack with 7% gives 10.5, so 11, and 161 in total.
    return withPercent(a, getAbilityValue(ABILITYTYPE_MORE_ATTACK));
}

int32_t CannonOptionItem::getHP() const {
    const CannonInfo* c = getCannonInfo();
    const int64_t h = int64_t(c ? c->mn_HP : 0) + mn_HPAdd.get();
    return withPercent(h, getAbilityValue(ABILITYTYPE_MORE_HP));
}

float CannonOptionItem::getAttackSpeed() const {
    const CannonInfo* c = getCannonInfo();
    const float s = float(getAbilityValue(ABILITYTYPE_CANNON_SPEEDUP));
    const float perShot = c && c->mn_AttackTime > 0 ? float(c->mn_AttackTime) / 1000 : 0;
    // The ability's bonus grows with its square. An attack time of 500 gives 1 / 0.5 = 2, and an
    // ability value of 20 adds 20 * 20 / 100 = 4, together 6. Without a positive attack time the
    // first part is 0, which avoids dividing by zero.
    return (perShot > 0 ? 1 / perShot : 0) + s * s / 100;
}

uint64_t CannonOptionItem::getPrice() const {
    const CannonInfo* c = getCannonInfo();
    const uint64_t p = addClamped(c ? c->getPrice() : 0, mn_GoldAdd.get());
    const uint64_t v = uint64_t(std::max(getAbilityValue(ABILITYTYPE_OPTIONCANNON_PRICE_UP), 0));
    // Tests by division whether p * v would overflow, and v must be non-zero for that division.
    const uint64_t pv = v != 0 && p > std::numeric_limits<uint64_t>::max() / v ? std::numeric_limits<uint64_t>::max() : p * v;
    const float w = float(artefactValue(ARTEFACTTYPE_CANNON_SELL_PRICE_UP));
    // Both bonuses are taken from p, so they do not compound. With p 1000, an ability of 15% and
    // an artefact of 25%, the price is 1000 + 150 + 250 = 1400. Fractions are cut off and sums
    // stop at the largest value.
    return addClamped(addClamped(p, truncULong(float(pv) / 100)), truncULong(w / 100 * float(p)));
}

// Merges item into this cannon without changing item; removing it is left to the caller. The
// artefact's value is the percentage that carries over.
void CannonOptionItem::addLevel(const CannonOptionItem& item) {
    const float x = float(artefactValue(ARTEFACTTYPE_CANNONOPTION_COMBINE_UP)) / 100;
    for (const CannonOptionAbility& source : item.mlst_Abilities) {
        for (CannonOptionAbility& target : mlst_Abilities) {
            // Abilities grow where both cannons have the type; other abilities of the source are
            // not taken over.
            if (target.getType() != source.getType() || !target.mp_Item) continue;
            // With an artefact value of 30, a target of 12 and a source of 9, the share is 2.7,
            // rounded up to 3, giving 15 unless mn_AbilityMax is lower.
            const int64_t grown = int64_t(target.getValue()) + share(x, source.getValue());
            target.setValue(clampInt(std::min<int64_t>(grown, target.mp_Item->mn_AbilityMax)));
        }
    }
    // The shares come from the source's finished price, HP and attack, with its own bonuses
    // included, and not just from its merged amounts.
    mn_GoldAdd.set(addClamped(mn_GoldAdd.get(), uint64_t(std::max<int64_t>(share(x, double(item.getPrice())), 0))));
    mn_HPAdd.set(clampInt(int64_t(mn_HPAdd.get()) + share(x, item.getHP())));
    mn_AttackAdd.set(clampInt(int64_t(mn_AttackAdd.get()) + share(x, item.getAttack())));
    msv_Level.add(1);
}

bool CannonOptionItem::isEquiped() const {
    for (const CannonSlot& slot : CannonManager::getInstance().mlst_CannonSlots)
        if (slot.getAddCannonIndex() == mn_UnitIndex) return true;
    return false;
}

void CannonOptionItem::unEquip() {
    for (CannonSlot& slot : CannonManager::getInstance().mlst_CannonSlots)
        if (slot.getAddCannonIndex() == mn_UnitIndex) {
            slot.setAddCannonIndex(-1);
            return;
        }
}

void CannonOptionItem::doSell() {
    // The price has to be read before doRemove, which deletes this object. Callers must drop their
    // pointer too.
    GameData::getInstance().addGold(getPrice());
    doRemove();
}

void CannonOptionItem::doRemove() {
    // The slot is freed before the refresh command goes out, so that a rebuilt base no longer
    // finds the cannon in it.
    if (isEquiped()) unEquip();
    // The battle's base drops the cannon; outside a battle there is no base to rebuild.
    engine::sendCommand(engine::World::current().find("SceneGame"), "cmd_Refresh_PlayerUnit");
    CannonManager::getInstance().destroyCannonOption(this);  // deletes this object: nothing may follow
}

std::string CannonOptionItem::getName() const {
    const std::string name = mp_Info ? TavLocal::get(mp_Info->mstr_Name) : std::string();
    // Levels are stored from 0 and shown from 1, so a new cannon reads Lv.1.
    return fillFormat(TavLocal::get("[{0}]{1}[-] Lv.{2}"),
                      {getGradeColor(getGrade()), name, std::to_string(getLevel() + 1)});
}

std::string CannonOptionItem::getGradeString() const {
    return fillFormat(TavLocal::get("[{0}]{1}[-]"), {getGradeColor(getGrade()), TavLocal::get(getGradeName(getGrade()))});
}

std::string CannonOptionItem::getDefaultValueString() const {
    std::string pattern = TavLocal::get("공격력: {0}\n공격속도: {1:F2}\n체력: {2}");
    // The values are passed as finished text, so the number format is taken out of the pattern and
    // the two decimals are made below: 1.5 becomes 1.50. This follows the translation because the
    // translated pattern can contain the format too.
    if (const size_t at = pattern.find("{1:F2}"); at != std::string::npos) pattern.replace(at, 6, "{1}");
    char speed[32];
    std::snprintf(speed, sizeof speed, "%.2f", double(getAttackSpeed()));
    return fillFormat(pattern, {std::to_string(getAttack()), speed, std::to_string(getHP())});
}

std::string CannonOptionItem::getAbilityValueString() const {
    std::string text = mp_Info ? TavLocal::get(mp_Info->mstr_Explain) : std::string();
    for (const CannonOptionAbility& ability : mlst_Abilities) {
        text += "\n";
        if (ability.mp_Item)
            text += fillFormat(TavLocal::get(ability.mp_Item->mstr_Explain), {std::to_string(ability.getValue())});
    }
    return text;
}

namespace {
// The number written for the kind: its cannon data row's index, which the tables keep equal to the
// kind's cannon kind, so that reading it back finds the kind again.
int32_t cannonRowIndex(const CannonOptionItem& item) {
    // Falls back to the kind's own number when its cannon row is not found, and to -1 when there
    // is no kind.
    if (const CannonInfo* c = item.getCannonInfo()) return c->mn_Index;
    return item.mp_Info ? item.mp_Info->mn_CannonIndex : -1;
}
}  // namespace

// Carries the merged HP and attack amounts, not the totals of getHP and getAttack. Level, grade
// and gold are not part of the layout.
UnitLayoutOption CannonOptionItem::getLayoutOption() const {
    UnitLayoutOption option;
    option.mn_CannonGroup = cannonRowIndex(*this);
    option.mn_HPAdd = mn_HPAdd.get();
    option.mn_AttackAdd = mn_AttackAdd.get();
    for (const CannonOptionAbility& ability : mlst_Abilities)
        if (ability.mp_Item) option.mlst_Abilities.emplace_back(ability.mp_Item->mn_Index, ability.getValue());
    return option;
}

std::string CannonOptionItem::getInfoString() const { return UnitLayout::makeOptionString(getLayoutOption()); }

// Writes the entry in the order setMakeString_Option reads it, including the fields added by
// versions 2 to 4. A change here needs the same change there and a new version number.
void CannonOptionItem::writeSave(TavSave& writer) const {
    writer.add(mn_UnitIndex);
    writer.add(cannonRowIndex(*this));
    writer.add(getLevel());
    writer.add(int(getGrade()));
    writer.add(mn_GoldAdd.get());
    writer.add(mn_HPAdd.get());
    writer.add(mn_AttackAdd.get());
    // The count precedes the pairs and must equal the number written, so abilities without a row
    // are left out of both loops. Otherwise the reader would take the next cannon's numbers for
    // abilities.
    int count = 0;
    for (const CannonOptionAbility& ability : mlst_Abilities)
        if (ability.mp_Item) ++count;
    writer.add(count);
    for (const CannonOptionAbility& ability : mlst_Abilities)
        if (ability.mp_Item) {
            writer.add(ability.mp_Item->mn_Index);
            writer.add(ability.getValue());
        }
}

// One bare entry, without the version and count that begin the full option save.
std::string CannonOptionItem::getSaveString() const {
    TavSave writer = TavSave::makeInstance();
    writeSave(writer);
    return writer.getData();
}
