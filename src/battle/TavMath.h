#pragma once
#include <span>

#include "engine/Math.h"

class TavMath {
public:
    // Degrees from the +x axis, counter-clockwise, in [-180, 180], of the way from vStart to vEnd.
    static float getAngle(engine::Vec2 vStart, engine::Vec2 vEnd);
    // An index drawn with probability weight / sum of weights; a weight of 0 (or less) is never
    // drawn. When no weight is positive the last index comes back (-1 for no entries).
    static int getRandomValue(std::span<const int> nValues);
};
