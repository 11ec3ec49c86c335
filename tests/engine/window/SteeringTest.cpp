/*
 * Checks how held keys and a stick position each become a steering vector, and which of the two
 * counts when both are given.
 */
#include "engine/window/Steering.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {
float length(Vec2 v) { return std::hypot(v.x, v.y); }
}  // namespace

TEST(Steering, KeysGiveOneOfEightDirectionsAllOfOneLength) {
    // The four flags push up, down, left and right in that order, with y pointing up.
    struct Case {
        Steering::Keys keys;
        Vec2 expected;
    } cases[] = {
        {{true, false, false, false}, {0, 1}},
        {{false, true, false, false}, {0, -1}},
        {{false, false, true, false}, {-1, 0}},
        {{false, false, false, true}, {1, 0}},
        {{true, false, false, true}, {0.70710678f, 0.70710678f}},  // a diagonal is no faster
        {{false, true, true, false}, {-0.70710678f, -0.70710678f}},
        {{true, true, false, true}, {1, 0}},  // opposite keys cancel
        {{true, true, true, true}, {0, 0}},
        {{}, {0, 0}},
    };
    for (const Case& c : cases) {
        const Vec2 v = Steering::fromKeys(c.keys);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
    }
}

TEST(Steering, TheStickIsStillInsideItsDeadZoneAndRescaledBeyondIt) {
    // The push is about 0.224 long, under the zone's 0.25, and the result must be exactly zero,
    // not merely small.
    EXPECT_EQ(length(Steering::fromStick(0.2f, 0.1f)), 0) << "a resting stick that drifts a little steers nothing";
    EXPECT_EQ(length(Steering::fromStick(0.25f, 0)), 0) << "the edge of the zone is still none";
    // A push of 0.625 gives (0.625 - 0.25) / 0.75 = 0.5, so steering grows from zero at the zone's
    // edge without a jump.
    const Vec2 half = Steering::fromStick(0, -(0.25f + 0.75f / 2));
    EXPECT_NEAR(half.y, -0.5f, 1e-5f) << "halfway between the zone and the rim steers at half";
    EXPECT_NEAR(half.x, 0, 1e-6f);
    // Its length of about 1.414 is cut to 1 with the direction kept, so x and y stay equal.
    const Vec2 corner = Steering::fromStick(1, 1);  // a square stick's corner reaches past the circle
    EXPECT_NEAR(length(corner), 1, 1e-5f);
    EXPECT_NEAR(corner.x, corner.y, 1e-6f);
}

TEST(Steering, KeysWinOverTheStick) {
    // The keys come first; the stick counts only when they give zero.
    EXPECT_EQ(Steering::combine({1, 0}, {0, -1}).x, 1);
    EXPECT_EQ(Steering::combine({0, 0}, {0, -1}).y, -1);
}
