#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SVULong.h"
#include "data/DataLoader.h"

enum BULLET_SPECIAL : int32_t {
    BULLET_SPECIAL_NONE = -1,
    BULLET_SPECIAL_ELECTRO = 0,
    BULLET_SPECIAL_POISON = 1,
};

// One level of one cannon kind: a row of "Datas/qark_cannon".
namespace engine {
class GameObject;
}

class CannonInfo {
public:
    int32_t mn_Index = 0;
    int32_t mn_Type = 0;
    int32_t mn_SubIndex = 0;
    std::string mstr_Prefab;  // name of the cannon template (mPrefab_Cannon)
    SVULong msv_Price;  // main cannon: upgrade to the next level; option cannon: base selling price
    int32_t mn_HP = 0;
    int32_t mn_AttackTime = 0;  // ms between two shots
    std::string mstr_BulletName;
    int32_t mn_BulletNameIndex = -1;  // -1 until looked up
    int32_t mn_AttackValue = 0;
    int32_t mn_BulletLife = 0;          // ms
    int32_t mn_BulletAttackRepeat = 0;  // ms; also the length of a stun or a poison
    int32_t mn_BulletSpeed = 0;
    bool mbln_BulletFix = false;
    bool mbln_Penetrate = false;
    int32_t mn_AttackAfter = -1;  // kind of the follow-up bullet; negative for none
    int32_t mn_AttackAfterSub = 0;
    int32_t mn_HomingLength = 0;
    BULLET_SPECIAL m_BulletSpecial = BULLET_SPECIAL_NONE;
    std::string mstr_SFXFire;
    std::string mstr_SFXAttacked;

    uint64_t getPrice() const { return msv_Price.get(); }
    std::string getPriceString() const;
    // The cannon template's name once the process-wide template registry has it, else null;
    // looked up when first needed, so the table can load before any battle object exists.
    const std::string* getPrefab() const;
    // The cannon as UI widgets, a new root object without parent: a base block with the cannon's
    // background and barrels, from depth nDepth up. (CannonPicture.cpp)
    engine::GameObject* getUIPicture(int nDepth, int nTrack, int nNumber, bool blnGetHaveOnly) const;
    // Position of the first of the battle's bullet templates named like the bullet (0 when none
    // is), found on first call.
    int32_t getBulletNameIndex(const std::vector<std::string>& bulletTemplates);

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0});
        io.column("Type", mn_Type, {0});
        io.column("SubIndex", mn_SubIndex, {0});
        io.column("Cannon", mstr_Prefab);
        io.column("Price", msv_Price, {0});
        io.column("HP", mn_HP, {1});
        io.column("AttackTime", mn_AttackTime, {50, 60000});
        io.column("Bullet", mstr_BulletName);
        io.column("Attack", mn_AttackValue, {0});
        io.column("BulletLife", mn_BulletLife, {1, 60000});
        io.column("AttackRepeat", mn_BulletAttackRepeat, {1, 60000});
        io.column("BulletSpeed", mn_BulletSpeed, {0, 1000});
        io.column("BulletFix", mbln_BulletFix, DataLoader::Flag::One);
        io.column("Penetrate", mbln_Penetrate, DataLoader::Flag::One);
        io.column("After", mn_AttackAfter, {-1});
        io.column("AfterLevel", mn_AttackAfterSub, {0});
        io.column("Homing", mn_HomingLength, {0, 100});
        io.column("Special", m_BulletSpecial, {-1, 1});
        io.column("SFXFire", mstr_SFXFire);
        io.column("SFXHit", mstr_SFXAttacked);
    }

private:
    mutable bool mbln_PrefabFound = false;
};
