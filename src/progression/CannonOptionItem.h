#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/UnitLayout.h"
#include "core/SVInt.h"
#include "core/SVULong.h"
#include "progression/CannonOptionAbility.h"

class CannonInfo;
class CannonOptionInfoItem;
class TavSave;
namespace engine {
class GameObject;
}

enum CANNONOPTION_GRADE : int32_t {
    CANNONOPTION_GRADE_LOW = 0,
    CANNONOPTION_GRADE_NORMAL = 1,
    CANNONOPTION_GRADE_HIGH = 2,
    CANNONOPTION_GRADE_RARE = 3,
    CANNONOPTION_GRADE_LEGEND = 4,
    CANNONOPTION_GRADE_GOD = 5,
    CANNONOPTION_GRADE_TRANSCENDENCE = 6,
    CANNONOPTION_GRADE_MAX = 7,
};

// One option cannon the player owns: an instance of an option-cannon kind with a rolled grade,
// as many random abilities as its grade number, a level that only merging raises, and the hit
// points, attack and price it absorbed from the cannons merged into it.
class CannonOptionItem {
public:
    SVInt msv_Level = 0;
    SVInt msv_ComposeCount = 0;  // drawn at creation; not saved
    CannonOptionInfoItem* mp_Info = nullptr;
    std::vector<CannonOptionAbility> mlst_Abilities;
    int32_t mn_UnitIndex = 0;
    bool mbln_New = false;
    CANNONOPTION_GRADE mn_Grade = CANNONOPTION_GRADE_LOW;
    SVInt mn_HPAdd = 0;
    SVULong mn_GoldAdd = 0;
    SVInt mn_AttackAdd = 0;

    // Colour markup and localisation key of a grade's name; the last grade for anything above it.
    static const char* getGradeColor(CANNONOPTION_GRADE grade);
    static const char* getGradeName(CANNONOPTION_GRADE grade);
    // The grade of a draw r from [0, 20480): 5 in 20480 are the top grade, three in four the lowest.
    static CANNONOPTION_GRADE gradeOfDraw(int r);

    int32_t getLevel() const { return msv_Level.get(); }
    void setLevel(int32_t n) { msv_Level.set(n); }
    CANNONOPTION_GRADE getGrade() const { return mn_Grade; }
    void setGrade(CANNONOPTION_GRADE grade) { mn_Grade = grade; }
    int32_t getStar() const;
    int32_t getComposeCount() const { return msv_ComposeCount.get(); }
    void setComposeCount(int32_t n) { msv_ComposeCount.set(n); }
    int32_t getUnitIndex() const { return mn_UnitIndex; }
    void setUnitIndex(int32_t n) { mn_UnitIndex = n; }
    int32_t getAbilitiesCount() const { return static_cast<int32_t>(mlst_Abilities.size()); }
    const CannonOptionAbility* getAbilityItem(int32_t n) const;
    void addAbilityItem(const CannonOptionAbility& ability) { mlst_Abilities.push_back(ability); }
    void setInfo(CannonOptionInfoItem* pInfo) { mp_Info = pInfo; }
    // Sets the kind and rolls the compose count, the grade and the abilities for player level nLevel.
    void setInfo(CannonOptionInfoItem* pInfo, int32_t nLevel);

    // The kind's cannon data, or null without a kind.
    const CannonInfo* getCannonInfo() const;
    // The value of the first ability of that ABILITYTYPE, or 0.
    int32_t getAbilityValue(int32_t nType) const;
    int32_t getAttack() const;
    int32_t getHP() const;
    float getAttackSpeed() const;
    uint64_t getPrice() const;

    // Merges `item` (of the same level) into this one: its matching abilities, price, hit points
    // and attack by the player's merge bonus, and one level.
    void addLevel(const CannonOptionItem& item);

    bool isEquiped() const;
    void unEquip();
    // Pays the price, then removes the cannon. Both end with this object deleted.
    void doSell();
    void doRemove();

    std::string getName() const;
    std::string getGradeString() const;
    std::string getDefaultValueString() const;
    std::string getAbilityValueString() const;

    // What a base built from the layout string gets of this cannon, and that as its section of the
    // string (Base64).
    UnitLayoutOption getLayoutOption() const;
    std::string getInfoString() const;
    // The picture of its cannon data (depth 0, no slot); null without a kind. (CannonPicture.cpp)
    engine::GameObject* getUIPicture() const;
    // Its entry of "OPTION_DATA", on its own.
    std::string getSaveString() const;
    // Appends the entry's values (unit index to the ability pairs) to a save string.
    void writeSave(TavSave& writer) const;
};
