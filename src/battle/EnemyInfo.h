#pragma once

#include <cstdint>
#include <string>

#include "shared/DataLoader.h"
#include "data/MakeNumber.h"

enum ENEMYSIZE : int32_t {
    ENEMYSIZE_SMALL = 0,
    ENEMYSIZE_MEDIUM = 1,
    ENEMYSIZE_LARGE = 2,
};

// One enemy kind: a row of "Datas/qark_enemy". The index decides the size class:
// below 1000 small, below 2000 medium, below 3000 large (the boss).
class EnemyInfo {
public:
    int32_t mn_Index = 0;
    int32_t mn_PrefabIndex = 0;
    float mf_Scale = 1;
    int32_t mn_HpDefault = 0;
    int32_t mn_HpAdd1 = 0;  // growth factor per level in hundredths
    int32_t mn_HpAdd2 = 0;  // step weight in hundredths
    uint64_t mn_GoldBase = 0;
    uint64_t mn_GoldDefault = 0;
    uint64_t mn_GoldAdd1 = 0;
    uint64_t mn_GoldAdd2 = 0;
    bool mbln_WallMeetDisappear = false;
    int32_t mn_RaderLength = 0;
    float mf_MoveSpeed = 0;
    int32_t mn_ItemPercent = 0;
    int32_t mn_Exp = 0;

    // Hit points and gold at a level; the curves are built on first use and cache every level.
    uint64_t getHP(int nRatingScore) const;
    uint64_t getGold(int nRatingScore) const;
    // The kind's template, resolved through the enemy manager on first use.
    const std::string& getPrefab() const;

    mutable MakeNumber mp_MakeNumber_HP;
    mutable MakeNumber mp_MakeNumber_GOLD;
    mutable bool mbln_CurvesMade = false;
    mutable std::string mPrefab_Object;

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {-1, 2999});
        io.column("Prefab", mn_PrefabIndex, {0});
        io.column("Scale", mf_Scale, DataLoader::Scale{100, {10, 1000}});
        io.column("HP", mn_HpDefault, {1});
        io.column("HPFactor", mn_HpAdd1, {100, 1000});
        io.column("HPStep", mn_HpAdd2, {0});
        io.column("GoldBase", mn_GoldBase, {0});
        io.column("Gold", mn_GoldDefault, {0});
        io.column("GoldFactor", mn_GoldAdd1, {100, 1000});
        io.column("GoldStep", mn_GoldAdd2, {0});
        io.column("WallVanish", mbln_WallMeetDisappear, DataLoader::Flag::One);
        io.column("Radar", mn_RaderLength, {0});
        io.column("MoveSpeed", mf_MoveSpeed, DataLoader::Scale{1000, {0, 100000}});
        io.column("ItemPercent", mn_ItemPercent, {0, 100});
        io.column("Exp", mn_Exp, {0});
    }
};
