/*
 * Turns an enemy row into per-level values and a template name, both worked out on first request
 * and kept in the row's mutable fields.
 */
#include "battle/EnemyInfo.h"

#include "battle/EnemyManager.h"

namespace {
constexpr int kLevelMax = 299;

void makeCurves(const EnemyInfo& info) {
    // Later changes to the row's HP or gold fields have no effect once the curves exist. Factors
    // come in hundredths, so 105 becomes 1.05.
    if (info.mbln_CurvesMade) return;
    info.mp_MakeNumber_HP.setValue(kLevelMax, uint64_t(info.mn_HpDefault), float(info.mn_HpAdd1) / 100.0f,
                                   float(info.mn_HpAdd2) / 100.0f);
    info.mp_MakeNumber_GOLD.setValue(kLevelMax, info.mn_GoldDefault, float(info.mn_GoldAdd1) / 100.0f,
                                     float(info.mn_GoldAdd2) / 100.0f);
    info.mbln_CurvesMade = true;
}
}  // namespace

uint64_t EnemyInfo::getHP(int nRatingScore) const {
    makeCurves(*this);
    return mp_MakeNumber_HP.getValue(nRatingScore);
}

uint64_t EnemyInfo::getGold(int nRatingScore) const {
    makeCurves(*this);
    return mp_MakeNumber_GOLD.getValue(nRatingScore);
}

const std::string& EnemyInfo::getPrefab() const {
    // An index outside the manager's list, or no manager yet, leaves the name empty, and the next
    // call tries again.
    if (mPrefab_Object.empty())
        if (EnemyManager* manager = EnemyManager::getInstance())
            if (mn_PrefabIndex >= 0 && size_t(mn_PrefabIndex) < manager->mPrefab_Enemys.size())
                mPrefab_Object = manager->mPrefab_Enemys[size_t(mn_PrefabIndex)];
    return mPrefab_Object;
}
