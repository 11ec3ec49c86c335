#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/SVBool.h"
#include "core/SVInt.h"
#include "core/SVULong.h"
#include "shared/DataLoader.h"
#include "shared/Log.h"

// The columns of the cannon tables, as the files carry them. The game's classes of the same rows
// (CannonInfo, CannonSlot, ...) add the player's state and the screens' texts on top; the game
// server reads these rows alone to build bases that the game's own tables allow.

enum BULLET_SPECIAL : int32_t {
    BULLET_SPECIAL_NONE = -1,
    BULLET_SPECIAL_ELECTRO = 0,
    BULLET_SPECIAL_POISON = 1,
};

enum CANNONTYPE : int32_t {
    CANNONTYPE_MAINCANNON = 0,
    CANNONTYPE_ADDCANNON = 1,
};

enum REMODELINGTYPE : int32_t {
    REMODELINGTYPE_MORE_GOLD_FIX = 0,
    REMODELINGTYPE_DEFENSE_UP = 1,
    REMODELINGTYPE_MORE_CRITICAL = 2,
    REMODELINGTYPE_MORE_CRITICALATTACK = 3,
    REMODELINGTYPE_ITEM_GOLDCOIN_UP = 4,
    REMODELINGTYPE_ITEM_POWER_UP = 5,
    REMODELINGTYPE_ITEM_CANNON_LEVELUP = 6,
    REMODELINGTYPE_ITEM_MORE_GOLD = 7,
    REMODELINGTYPE_ITEM_DEATH = 8,
    REMODELINGTYPE_ITEM_BOMBPOWER = 9,
    REMODELINGTYPE_ITEM_ELECTROPOWER = 10,
    REMODELINGTYPE_MAX = 11,
};

enum ARTEFACTTYPE : int32_t {
    ARTEFACTTYPE_ITEM_APPEARTIME = 0,
    ARTEFACTTYPE_ITEM_ABILITYTIME = 1,
    ARTEFACTTYPE_ITEM_PERCENT_UP = 2,
    ARTEFACTTYPE_CANNON_HP_REGEN = 3,
    ARTEFACTTYPE_ITEM_MAGNETIC = 4,
    ARTEFACTTYPE_OPTIONSLOT_ADD = 5,
    ARTEFACTTYPE_CANNON_SELL_PRICE_UP = 6,
    ARTEFACTTYPE_OVERHIT2X_TIME_UP = 7,
    ARTEFACTTYPE_OVERHIT5X_TIME_UP = 8,
    ARTEFACTTYPE_MOVESPEED_UP = 9,
    ARTEFACTTYPE_CANNONSPEED_UP = 10,
    ARTEFACTTYPE_MONSTERMOVE_DOWN = 11,
    ARTEFACTTYPE_OVERHIT_GOLD_UP = 12,
    ARTEFACTTYPE_OVERHIT_ATTACK_UP = 13,
    ARTEFACTTYPE_CANNONOPTION_COMBINE_UP = 14,
    ARTEFACTTYPE_MAX = 15,
};

// One level of one cannon kind: a row of "Datas/qark_cannon".
struct CannonInfoRow {
    int32_t mn_Index = 0;
    int32_t mn_Type = 0;
    int32_t mn_SubIndex = 0;
    std::string mstr_Prefab;  // name of the cannon template (mPrefab_Cannon)
    SVULong msv_Price;  // main cannon: upgrade to the next level; option cannon: base selling price
    int32_t mn_HP = 0;
    int32_t mn_AttackTime = 0;  // ms between two shots
    std::string mstr_BulletName;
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
};

// One mount point of the base: a row of "Datas/qark_slots".
struct CannonSlotRow {
    int32_t mn_Index = 0;
    int32_t mn_Track = 0;
    int32_t mn_SubIndex = 0;
    CANNONTYPE mn_CannonType = CANNONTYPE_MAINCANNON;
    std::string mstr_Name;
    std::string mstr_Explain;
    int32_t mn_CannonGroupIndex = 0;
    SVBool msv_Open;
    SVULong msv_Price;  // gold to open the slot

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0});
        io.column("Track", mn_Track, {0, 9});
        io.column("Number", mn_SubIndex, {0, 59});
        io.column("CannonType", mn_CannonType, {0, 1});
        io.column("Name", mstr_Name);
        io.column("Explain", mstr_Explain);
        io.column("CannonKind", mn_CannonGroupIndex, {-1});
        io.column("Open", msv_Open, DataLoader::Flag::Positive);
        io.column("Price", msv_Price, {0});
    }
};

// One remodelling line, a permanent stat upgrade bought with gold: a row of "Datas/qark_remodeling"
// (row i is the line of type i).
struct CannonRemodelingRow {
    int32_t mn_Index = 0;
    bool mbln_Enable = false;
    std::string mstr_Prefab;
    std::string mstr_Name;
    std::string mstr_Explain;  // format with one placeholder {0}
    int32_t mn_ValueDefault = 0;
    int32_t mn_ValueLevel1 = 0;  // growth factor in hundredths
    int32_t mn_ValueLevel2 = 0;  // step weight in hundredths
    uint64_t mn_PriceDefault = 0;
    int32_t mn_PriceLevel1 = 0;
    int32_t mn_PriceLevel2 = 0;
    int32_t mn_LevelMax = 0;

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0, REMODELINGTYPE_MAX - 1});
        io.column("Prefab", mstr_Prefab);
        io.column("Name", mstr_Name);
        io.column("Explain", mstr_Explain);
        io.column("Value", mn_ValueDefault, {0});
        io.column("ValueFactor", mn_ValueLevel1, {100, 1000});
        io.column("ValueStep", mn_ValueLevel2, {0});
        io.column("LevelMax", mn_LevelMax, {1, 1000});
        io.column("Price", mn_PriceDefault, {1});
        io.column("PriceFactor", mn_PriceLevel1, {100, 1000});
        io.column("PriceStep", mn_PriceLevel2, {0});
        io.column("Enable", mbln_Enable, DataLoader::Flag::One);
    }
};

// One artefact, a permanent bonus with levels: a row of "Datas/qark_artefact" (row i is the
// artefact of type i).
struct CannonArtefactRow {
    int32_t mn_Index = 0;
    std::string mstr_Prefab;  // name of its image
    std::string mstr_Name;
    std::string mstr_Explain;  // format with one placeholder {0}
    int32_t mn_ValueDefault = 0;
    int32_t mn_ValueLevel1 = 0;
    int32_t mn_ValueLevel2 = 0;
    int32_t mn_LevelMax = 0;
    int32_t mn_AppearPercent = 0;  // weight in random draws

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0, ARTEFACTTYPE_MAX - 1});
        io.column("Prefab", mstr_Prefab);
        io.column("Name", mstr_Name);
        io.column("Explain", mstr_Explain);
        io.column("Value", mn_ValueDefault, {0});
        io.column("ValueStep1", mn_ValueLevel1, {0});
        io.column("ValueStep2", mn_ValueLevel2, {0});
        io.column("LevelMax", mn_LevelMax, {1, 1000});
        io.column("Weight", mn_AppearPercent, {0});
    }
};

// One option-cannon kind: a row of "Datas/qark_optioncannon".
struct CannonOptionInfoRow {
    int32_t mn_Index = 0;
    std::string mstr_Name;
    std::string mstr_Explain;
    int32_t mn_Star = 0;
    int32_t mn_AppearLevel = 0;    // lowest player level at which the kind is drawn
    int32_t mn_AppearPercent = 0;  // draw weight
    int32_t mn_ComposeMin = 0;
    int32_t mn_ComposeMax = 0;
    int32_t mn_AbilityMin = 0;
    int32_t mn_AbilityMax = 0;
    int32_t mn_CannonIndex = 0;  // cannon kind whose level-0 row is this kind's cannon data

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0});
        io.column("Name", mstr_Name);
        io.column("Explain", mstr_Explain);
        io.column("Star", mn_Star, {1, 10});
        io.column("AppearLevel", mn_AppearLevel, {0});
        io.column("Weight", mn_AppearPercent, {0});
        io.column("ComposeMin", mn_ComposeMin, {0});
        io.column("ComposeMax", mn_ComposeMax, {0});
        io.column("AbilityMin", mn_AbilityMin, {0});
        io.column("AbilityMax", mn_AbilityMax, {0});
        io.column("CannonKind", mn_CannonIndex, {0});
    }
};

// Hands the rows of "Datas/qark_cannon" to `add(kind, row)` kind by kind. A kind's rows are one
// contiguous run in level order; a second run of a kind would silently renumber its levels, so it
// is left out.
template <class Row, class Add>
void splitCannonKinds(std::vector<Row>& rows, Add add) {
    std::set<int32_t> seen;
    bool skipping = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t kind = rows[i].mn_Type;
        if (i == 0 || kind != rows[i - 1].mn_Type) {
            skipping = !seen.insert(kind).second;
            if (skipping)
                engine::logError(engine::format("Datas/qark_cannon: kind {} appears again at row {}; that run is left out", kind, i));
        }
        if (!skipping) add(kind, rows[i]);
    }
}
