#pragma once
#include "battle/EnemyInfo.h"
#include "engine/Component.h"

enum ENEMYGENERATOR_TYPE : int {
    ENEMYGENERATOR_TYPE_NORMAL = 0,
    ENEMYGENERATOR_TYPE_PATH = 1,
};

// A short-lived spawner: after a delay it makes its enemies at one point, one every time gap, and
// then removes itself.
class EnemyGenerator : public engine::Component {
public:
    ENEMYGENERATOR_TYPE m_GenerateType = ENEMYGENERATOR_TYPE_NORMAL;
    int mn_TypeValue = -1;
    int mn_RatingScore = 0;
    ENEMYSIZE m_Size = ENEMYSIZE_SMALL;
    int mn_Count = 0;
    float mf_PosX = 0;
    float mf_PosY = 0;
    float mf_TimeGap = 0;

    // False when the point is taken; the refused spawner then removes itself, having made nothing.
    bool generate(ENEMYGENERATOR_TYPE type, int nTypeValue, int nRatingScore, ENEMYSIZE size, int nCount, float x,
                  float y, float fGenerateTimeGap, float fGenerateDelay);
    void make();
    void makeNormal();
};
