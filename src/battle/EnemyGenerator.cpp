/*
 * Makes enemies through a chain of delayed calls. generate checks the point once, stores the
 * request and schedules make, which reschedules itself until the count runs out and then destroys
 * the object.
 */
#include "battle/EnemyGenerator.h"

#include "battle/EnemyManager.h"
#include "engine/Commands.h"
#include "engine/World.h"

bool EnemyGenerator::generate(ENEMYGENERATOR_TYPE type, int nTypeValue, int nRatingScore, ENEMYSIZE size, int nCount,
                              float x, float y, float fGenerateTimeGap, float fGenerateDelay) {
    EnemyManager* manager = EnemyManager::getInstance();
    if (!manager || !manager->canCheckMake(x, y)) {
        world().destroy(gameObject());
        return false;
    }
    m_GenerateType = type;
    mn_TypeValue = nTypeValue;
    mn_RatingScore = nRatingScore;
    m_Size = size;
    mn_Count = nCount;
    mf_PosX = x;
    mf_PosY = y;
    mf_TimeGap = fGenerateTimeGap;
    engine::invoke(gameObject(), fGenerateDelay, [this] { make(); });
    return true;
}

// With a delay of 1, a gap of 2 and a count of 3, enemies come at 1, 3 and 5 seconds. The count is
// tested after making, so 0 still makes one.
void EnemyGenerator::make() {
    if (m_GenerateType == ENEMYGENERATOR_TYPE_NORMAL) makeNormal();
    --mn_Count;
    if (mn_Count > 0)
        engine::invoke(gameObject(), mf_TimeGap, [this] { make(); });
    else
        world().destroy(gameObject());
}

void EnemyGenerator::makeNormal() {
    if (EnemyManager* manager = EnemyManager::getInstance()) manager->makeEnemy(m_Size, mn_RatingScore, mf_PosX, mf_PosY);
}
