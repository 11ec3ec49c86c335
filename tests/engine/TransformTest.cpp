/*
 * Checks that an object's world placement is worked out from its parents' and stays right when
 * something above it changes. Local positions are turned and scaled by the chain of parents, and
 * reparenting keeps either the world placement or the local one. The last test reads placements
 * before each change, so a stale kept value would show. Expected coordinates are worked out by
 * hand, and expectNear allows 0.0001 for rounding.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EngineFixture.h"

using namespace engine;

namespace {
void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}
}  // namespace

TEST_F(EngineTest, WorldPositionUnderRotatedAndScaledParents) {
    GameObject* base = world.create("base");
    base->setLocalPosition({10, 0});
    base->setLocalRotation(90);
    base->setLocalScale({2, 2});
    GameObject* block = world.create("block", base);
    block->setLocalPosition({1, 0});
    block->setLocalRotation(45);
    GameObject* cannon = world.create("cannon", block);
    cannon->setLocalPosition({0, 1});
    cannon->setLocalScale({1, 3});

    // base: scale 2, turn 90 -> (1,0) lands at (10, 2)
    expectNear(block->position(), {10, 2}, "block");
    EXPECT_FLOAT_EQ(block->rotation(), 135);
    // (0,1) turned by 135 degrees and scaled by 2 from the block
    float s = std::sqrt(2.0f);
    // (0, 1) turned by 135 degrees is (-0.707, -0.707); twice that is (-s, -s), added to the block
    // at (10, 2).
    expectNear(cannon->position(), {10 - s, 2 - s}, "cannon");
    // The block's own scale is 1, so base's 2 times the cannon's (1, 3) gives (2, 6).
    expectNear(cannon->lossyScale(), {2, 6}, "scale");

    struct Case {
        Vec2 local;
    } cases[] = {{{0, 0}}, {{1, 0}}, {{-2.5f, 7}}, {{100, -3}}};
    for (const Case& c : cases) {
        Vec2 w = cannon->transformPoint(c.local);
        expectNear(cannon->inverseTransformPoint(w), c.local, "round trip");
    }
}

TEST_F(EngineTest, SetPositionAndReparentKeepWorldPlacement) {
    GameObject* base = world.create("base");
    base->setPosition({5, 5});
    base->setRotation(30);
    base->setLocalScale({2, 2});
    GameObject* bullet = world.create("bullet", base);
    bullet->setPosition({7, -1});
    bullet->setRotation(10);
    expectNear(bullet->position(), {7, -1}, "world set under parent");
    EXPECT_NEAR(bullet->rotation(), 10, 1e-4f);

    GameObject* bullets = world.create("bullets");
    bullets->setPosition({-3, 2});
    ASSERT_TRUE(bullet->setParent(bullets));
    expectNear(bullet->position(), {7, -1}, "reparent keeps world position");
    EXPECT_NEAR(bullet->rotation(), 10, 1e-4f);
    expectNear(bullet->lossyScale(), {2, 2}, "reparent keeps world scale");

    ASSERT_TRUE(bullet->setParent(base, false));
    // bullets is neither turned nor scaled, so the local position under it was (7 + 3, -1 - 2) =
    // (10, -3), and that is carried over unchanged to base.
    expectNear(bullet->localPosition(), {10, -3}, "local kept when asked");
}

// World placements are kept between reads: every change above an object must show in its next read.
TEST_F(EngineTest, KeptWorldPlacementsFollowEveryChangeAbove) {
    GameObject* root = world.create("root");
    GameObject* mid = world.create("mid", root);
    GameObject* leaf = world.create("leaf", mid);
    leaf->setLocalPosition({1, 0});
    GameObject* other = world.create("other");
    other->setLocalPosition({0, 10});

    struct Change {
        const char* what;
        std::function<void()> apply;
        Vec2 leafAfter;
    };
    // The changes build on one another, so their order matters. Once root is scaled, leaf stands 2
    // from mid: with mid at (0, 0) it is at (0, 2). Under other at (0, 10), mid's local position
    // becomes (0, -10), which the last change turns into its world position, putting leaf at (0,
    // -8).
    const std::vector<Change> changes = {
        {"root moves", [&] { root->setLocalPosition({5, 0}); }, {6, 0}},
        {"mid turns", [&] { mid->setLocalRotation(90); }, {5, 1}},
        {"root scales", [&] { root->setLocalScale({2, 2}); }, {5, 2}},
        {"mid's world position set", [&] { mid->setPosition({0, 0}); }, {0, 2}},
        {"mid goes under another parent, keeping its place", [&] { mid->setParent(other); }, {0, 2}},
        {"the new parent moves", [&] { other->setLocalPosition({0, 11}); }, {0, 3}},
        {"mid leaves its parent where it stands", [&] { mid->setParent(nullptr, false); }, {0, -8}},
    };
    for (const Change& c : changes) {
        // Taken before the change; the version need only differ afterwards, not grow by a set
        // amount.
        const uint32_t before = leaf->transformVersion();
        (void)leaf->position();  // kept now, and the way back too
        (void)leaf->inverseTransformPoint({0, 0});
        c.apply();
        expectNear(leaf->position(), c.leafAfter, c.what);
        expectNear(leaf->transformPoint({0, 0}), c.leafAfter, c.what);
        expectNear(leaf->inverseTransformPoint(c.leafAfter), {0, 0}, c.what);
        EXPECT_NE(leaf->transformVersion(), before) << c.what;
    }

    // Setting what is already there is no change.
    const uint32_t version = leaf->transformVersion();
    mid->setLocalPosition(mid->localPosition());
    mid->setLocalRotation(mid->localRotation());
    leaf->setLocalScale(leaf->localScale());
    EXPECT_EQ(leaf->transformVersion(), version);
}
