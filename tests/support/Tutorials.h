#pragma once
#include "data/GameData.h"

// A player who has read every tutorial page: no page comes up to hold a battle under test.
inline void markTutorialsSeen() {
    for (int type = TUTORIALTYPE_BEGIN; type <= TUTORIALTYPE_GAMEOVER; ++type)
        GameData::getInstance().setTutorialState(type, TUTORIALSTATE_COMPLETE);
}
