/*
 * Checks that a layer change reaches an object and its descendants at every depth but not its
 * neighbours.
 */
#include "util/TavUtility.h"

#include "engine/GameObject.h"
#include "engine/Layer.h"
#include "engine/World.h"

#include <gtest/gtest.h>

namespace {

TEST(TavUtility, ChangesLayersOfTheWholeTree) {
    engine::World world;
    engine::World::Scope scope(world);
    engine::GameObject* root = world.create("Effect");
    engine::GameObject* child = world.create("Glow", root);
    engine::GameObject* grandchild = world.create("Spark", child);
    engine::GameObject* sibling = world.create("Ring", root);
    engine::GameObject* outside = world.create("Other");
    // All start on a different layer, so the change and its absence can both be seen.
    for (engine::GameObject* o : {root, child, grandchild, sibling, outside})
        o->setLayer(engine::Layer::PLAYER);

    TavUtility::ChangeLayersRecursively(root, "UI");
    for (engine::GameObject* o : {root, child, grandchild, sibling}) EXPECT_EQ(o->layer(), engine::Layer::UI);
    EXPECT_EQ(outside->layer(), engine::Layer::PLAYER);

    // An unknown layer name leaves the current layers alone.
    TavUtility::ChangeLayersRecursively(child, "NO_SUCH_LAYER");
    EXPECT_EQ(grandchild->layer(), engine::Layer::UI);
    // A null root is accepted and does nothing.
    TavUtility::ChangeLayersRecursively(nullptr, "UI");
}

}  // namespace
