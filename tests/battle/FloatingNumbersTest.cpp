/*
 * Checks the gold label that floats up from a kill, both as a one-off that destroys itself and as
 * one lent by a pool. setGold only fills in the text, while show also names the pool that takes
 * the label back when its rise is over.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/Gold.h"
#include "battle/NumberPrefabs.h"
#include "battle/ObjectPooler.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Templates.h"
#include "engine/render/TextMesh.h"

using engine::GameObject;
using engine::Vec2;

namespace {

class FloatingNumbersTest : public BattleFixture {
protected:
    FloatingNumbersTest() { NumberPrefabs::add(); }
};

TEST_F(FloatingNumbersTest, AGoldLabelShowsItsAmountBesideItsCoinRisesAndGoes) {
    GameObject* label = engine::instantiate("Gold", {2, 3});
    ASSERT_NE(label, nullptr);
    label->getComponent<Gold>()->setGold("1234");
    engine::TextMesh* text = label->getComponentInChildren<engine::TextMesh>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "1234");
    GameObject* coin = label->find("golds/gold");
    frames(1);
    EXPECT_TRUE(label->activeInHierarchy());
    // The text is what moves, so its height is measured and not that of the label's root.
    const float start = text->gameObject()->position().y;
    EXPECT_NEAR(start, 3, 0.2f) << "it rises from the point it was given";
    EXPECT_LT(coin->position().x, text->gameObject()->position().x) << "the coin stands left of the text";
    seconds(0.5);
    EXPECT_GT(text->gameObject()->position().y, start + 0.3f);

    // The label is freed during the wait, so it is watched through a handle.
    engine::Handle<GameObject> handle(label);
    seconds(0.7);
    EXPECT_FALSE(handle.get()) << "gone when its rise is over";
}

// Kills come many a second: a label that has risen goes back to its pool and rises again from the
// next kill's point, with no object made.
TEST_F(FloatingNumbersTest, APooledGoldLabelRisesAgainFromTheStart) {
    ObjectPooler pool;
    GameObject* label = engine::instantiate("Gold", {2, 3});
    ASSERT_NE(label, nullptr);
    // The label is already in use, so it is registered without being parked.
    pool.addList(label);
    label->getComponent<Gold>()->show("10", &pool);
    engine::TextMesh* text = label->getComponentInChildren<engine::TextMesh>();
    seconds(1.3);
    EXPECT_FALSE(label->activeSelf()) << "back in the pool, not destroyed";
    EXPECT_EQ(pool.freeCount(), 1u);

    // Counted after the first rise, so that making or losing an object during the second would
    // show.
    const size_t objects = world.objectCount();
    GameObject* again = pool.getObject();
    ASSERT_EQ(again, label);
    // The new place is set before show, so that the rise begins there.
    again->setPosition({-4, -1});
    again->getComponent<Gold>()->show("77", &pool);
    frames(1);
    EXPECT_EQ(text->text(), "77");
    EXPECT_NEAR(text->gameObject()->position().y, -1, 0.2f) << "it rises from the new point, from the start";
    seconds(0.5);
    EXPECT_GT(text->gameObject()->position().y, -1 + 0.3f);
    // With the frames before it this passes the 1.3 s that the first rise was given.
    seconds(0.8);
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(world.objectCount(), objects);
}

}  // namespace
