#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/Gold.h"
#include "battle/NumberPrefabs.h"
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
    const float start = text->gameObject()->position().y;
    EXPECT_NEAR(start, 3, 0.2f) << "it rises from the point it was given";
    EXPECT_LT(coin->position().x, text->gameObject()->position().x) << "the coin stands left of the text";
    seconds(0.5);
    EXPECT_GT(text->gameObject()->position().y, start + 0.3f);

    engine::Handle<GameObject> handle(label);
    seconds(0.7);
    EXPECT_FALSE(handle.get()) << "gone when its rise is over";
}

}  // namespace
