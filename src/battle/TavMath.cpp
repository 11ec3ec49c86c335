#include "battle/TavMath.h"

#include <cmath>
#include <cstdint>

#include "engine/Random.h"

float TavMath::getAngle(engine::Vec2 vStart, engine::Vec2 vEnd) {
    engine::Vec2 d = vEnd - vStart;
    return std::atan2(d.y, d.x) * 57.29578f;
}

int TavMath::getRandomValue(std::span<const int> nValues) {
    int64_t sum = 0;
    for (int n : nValues) sum += n > 0 ? n : 0;
    if (sum <= 0) return int(nValues.size()) - 1;
    // r from [0, sum); the first entry whose running total passes r is drawn, so entry j takes
    // exactly weight j of the sum draws.
    int64_t r = sum <= INT32_MAX ? engine::Random::range(0, int(sum)) : int64_t(engine::Random::next() % uint64_t(sum));
    int64_t total = 0;
    for (size_t j = 0; j < nValues.size(); ++j) {
        total += nValues[j] > 0 ? nValues[j] : 0;
        if (total > r) return int(j);
    }
    return int(nValues.size()) - 1;
}
