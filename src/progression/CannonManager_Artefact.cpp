/*
 * Spends gems or free draw tickets on artefact levels, for a chosen artefact or for random ones.
 * Both purchases check the room for levels first, then the payment, and change balance and levels
 * last. A draw of several levels repeats the weighted pick once per level.
 */
#include <vector>

#include "battle/TavMath.h"
#include "data/GameData.h"
#include "progression/CannonManager.h"

bool CannonManager::canMakeArtefactCount(int32_t nCheckCount) const {
    int64_t left = nCheckCount;
    for (const CannonArtefactInfo& artefact : mlst_CannonArtefacts) {
        // Room is taken off until the request is used up: for 10 levels, rooms of 4 and 7 leave 6,
        // then -1, which is enough.
        left -= artefact.mn_LevelMax - artefact.getLevel();
        if (left <= 0) return true;
    }
    return false;
}

CannonArtefactInfo* CannonManager::getArtefactRandom() {
    std::vector<CannonArtefactInfo*> candidates;
    std::vector<int> weights;
    for (CannonArtefactInfo& artefact : mlst_CannonArtefacts)
        if (artefact.getLevel() < artefact.mn_LevelMax) {
            // Both lists grow together, so a position picked in the weights is also the artefact's
            // position.
            candidates.push_back(&artefact);
            weights.push_back(artefact.mn_AppearPercent);
        }
    const int pick = TavMath::getRandomValue(weights);
    return pick >= 0 ? candidates[size_t(pick)] : nullptr;
}

int32_t CannonManager::getTotalArtefact() const {
    int32_t total = 0;
    for (const CannonArtefactInfo& artefact : mlst_CannonArtefacts) total += artefact.getLevel();
    return total;
}

UPGRADE_RESULT CannonManager::buyArtefact(int32_t nIndex, uint64_t nPrice) {
    CannonArtefactInfo* artefact = getArtefact(nIndex);
    if (!artefact) return UPGRADE_RESULT_INVALID;
    if (!artefact->canLevelUp(1)) return UPGRADE_RESULT_MAX;
    GameData& data = GameData::getInstance();
    if (data.getCash() < nPrice) return UPGRADE_RESULT_NOCASH;
    data.spendCash(nPrice);
    artefact->addLevel();
    return UPGRADE_RESULT_DONE;
}

UPGRADE_RESULT CannonManager::drawArtefacts(int32_t nCount, uint64_t nPrice, std::vector<CannonArtefactInfo*>& drawn) {
    drawn.clear();
    if (nCount <= 0) return UPGRADE_RESULT_INVALID;
    if (!canMakeArtefactCount(nCount)) return UPGRADE_RESULT_MAX;
    GameData& data = GameData::getInstance();
    if (nPrice == 0) {
        if (data.getFreeArtefact() <= 0) return UPGRADE_RESULT_NOCASH;
        // One ticket pays for the whole draw, whatever nCount is.
        data.addFreeArtefact(-1);
    } else {
        if (data.getCash() < nPrice) return UPGRADE_RESULT_NOCASH;
        data.spendCash(nPrice);
    }
    for (int32_t i = 0; i < nCount; ++i) {
        // Room for nCount levels was checked, so a candidate is always there.
        CannonArtefactInfo* artefact = getArtefactRandom();
        // Raising the level before the next pick drops an artefact that just reached its maximum;
        // the same one may be drawn several times.
        artefact->addLevel();
        drawn.push_back(artefact);
    }
    return UPGRADE_RESULT_DONE;
}
