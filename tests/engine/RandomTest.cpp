/*
 * Pins down the seeded random generator, which is shared static state. Each test seeds first, so
 * its draws are the same on every run and a failure can be repeated. Whole ranges leave out the
 * upper end, while real ranges may include it.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace engine;

TEST(Random, SeedRepeatsTheSequence) {
    Random::seed(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::range(0, 1000));
    Random::seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::range(0, 1000), first[size_t(i)]);
}

TEST(Random, WholeRangeExcludesUpperEnd) {
    Random::seed(7);
    struct Case {
        int a, b;
    } cases[] = {{0, 2}, {-3, 3}, {5, 6}, {10, 10}, {10, 4}, {-2147483647, 2147483647}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int r = Random::range(c.a, c.b);
            // An empty or reversed whole range gives its first bound: {10, 4} gives 10.
            if (c.b <= c.a) {
                ASSERT_EQ(r, c.a) << c.a << ".." << c.b;
                continue;
            }
            ASSERT_GE(r, c.a);
            ASSERT_LT(r, c.b);
            seen.insert(r);
        }
        // Widened to 64 bits because the last case's span, 4294967294, overflows an int.
        if (c.b > c.a && int64_t(c.b) - c.a <= 6) {
            EXPECT_EQ(int(seen.size()), c.b - c.a) << "every value can come";
        }
    }
}

TEST(Random, RealsComeFromTheClosedRange) {
    Random::seed(9);
    // Start crossed, so the first draw sets both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float r = Random::range(-1.5f, 2.5f);
        ASSERT_GE(r, -1.5f);
        ASSERT_LE(r, 2.5f);
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(Random::range(3.0f, 3.0f), 3.0f);
    float reversed = Random::range(2.0f, 1.0f);
    EXPECT_GE(reversed, 1.0f);
    EXPECT_LE(reversed, 2.0f);
}
