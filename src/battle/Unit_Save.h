#pragma once

#include "core/SVInt.h"

// Hit points of one block kept while the player's base is rebuilt.
struct Unit_Save {
    SVInt msv_HP = 0;
};
