#include "data/MakeNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

MakeNumber playerCurve() {
    MakeNumber curve;
    curve.setValue(299, 150, 1.12f, 55.0f);
    return curve;
}

TEST(MakeNumber, PlayerCurveValues) {
    const MakeNumber curve = playerCurve();
    const std::vector<uint64_t> expected = {168, 243, 382, 592, 883};
    for (int level = 0; level < 5; ++level) EXPECT_EQ(curve.getValue(level), expected[level]) << level;
}

TEST(MakeNumber, SinglePrecisionLosesLowDigits) {
    // Far above 2^24 every value is a float: a double-precision curve would give other numbers.
    const MakeNumber curve = playerCurve();
    const uint64_t high = curve.getValue(298);
    EXPECT_EQ(static_cast<uint64_t>(static_cast<float>(high)), high);
    EXPECT_GT(high, 2'000'000'000'000'000'000ull);
    EXPECT_LT(high, 2'100'000'000'000'000'000ull);

    // The same curve in double precision drifts away from it.
    double v = 150;
    for (int i = 0; i <= 298; ++i) v = std::trunc(v * 1.12 + i * 55.0);
    EXPECT_NE(static_cast<uint64_t>(v), high);
}

TEST(MakeNumber, OutOfRangeLevels) {
    const MakeNumber curve = playerCurve();
    EXPECT_EQ(curve.getValue(-1), 0u);
    EXPECT_EQ(curve.getValue(300), curve.getValue(299));
    EXPECT_EQ(curve.getValue(std::numeric_limits<int>::max()), curve.getValue(299));
    // A level asked for out of order gives the same value as one asked in order.
    MakeNumber fresh = playerCurve();
    EXPECT_EQ(fresh.getValue(4), 883u);
    EXPECT_EQ(fresh.getValue(2), 382u);
}

TEST(MakeNumber, LevelLookup) {
    const MakeNumber curve = playerCurve();
    const std::vector<std::pair<uint64_t, int>> cases = {
        {0, 0},
        {167, 0},
        {168, 1},
        {242, 1},
        {243, 2},
        {381, 2},
        {382, 3},
        {883, 5},
        {curve.getValue(297), 298},
        {curve.getValue(298) - 1, 298},
        {curve.getValue(298), 299},
        {std::numeric_limits<uint64_t>::max(), 299},  // above every value: the maximum, not one past it
    };
    for (const auto& [amount, level] : cases) EXPECT_EQ(curve.getLevel(amount), level) << amount;
}

TEST(MakeNumber, NegativeMaximumAndChangedParameters) {
    MakeNumber curve;
    curve.setValue(-1, 150, 1.12f, 55.0f);
    EXPECT_EQ(curve.getLevel(1000), -1);
    EXPECT_EQ(curve.getValue(0), 0u);

    curve.setValue(10, 100, 2.0f, 0.0f);
    EXPECT_EQ(curve.getValue(0), 200u);
    curve.setValue(10, 100, 3.0f, 0.0f);  // new parameters are not answered from the old cache
    EXPECT_EQ(curve.getValue(0), 300u);
}

TEST(MakeNumber, SaturatesBeyondSixtyFourBits) {
    MakeNumber curve;
    curve.setValue(200, 1'000'000, 10.0f, 0.0f);
    EXPECT_EQ(curve.getValue(200), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(curve.getLevel(std::numeric_limits<uint64_t>::max()), 200);

    MakeNumber shrinking;
    shrinking.setValue(5, 10, 1.0f, -100.0f);  // negative results cut to 0
    EXPECT_EQ(shrinking.getValue(1), 0u);
}

}  // namespace
