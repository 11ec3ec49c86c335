#include <gtest/gtest.h>

#include <cmath>

#include "battle/BaseFixture.h"
#include "battle/BattleScene.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/SceneGame.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/window/Input.h"
#include "engine/window/Screen.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// The whole battle scene, its start wave, and a boss placed where a test wants it.
class BossMarkerTest : public BaseFixture {
protected:
    BossMarkerTest() {
        engine::Input::reset();
        BattleScene::build(world);
        scene = SceneGame::getInstance();
        frames(1);
    }
    ~BossMarkerTest() override { engine::Input::reset(); }

    // Puts the boss at a point (relative to the player's base), still, and runs a frame.
    void placeBoss(Vec2 offset) {
        boss->setPosition(scene->getPlayerUnit()->position() + offset);
        if (auto* body = boss->getComponent<engine::Rigidbody>()) body->setVelocity({});
        frames(1);
    }
    Enemy* enemy() { return boss->getComponent<Enemy>(); }
    // Where the marker stands, as a point of the battle's world.
    Vec2 markerInWorld() {
        GameObject* marker = enemy()->mp_Indicate.get();
        Vec2 screen = engine::UIRoot::current()->canvas().canvasToScreen(marker->position());
        return engine::Camera::main()->screenToWorldPoint(screen);
    }

    SceneGame* scene = nullptr;
    GameObject* boss = nullptr;
};

TEST_F(BossMarkerTest, AnOffScreenBossIsMarkedAtTheScreenEdgeTowardsIt) {
    EnemyManager::getInstance()->clear();  // the boss alone, pushed by nobody
    boss = EnemyManager::getInstance()->MakeBoss();
    ASSERT_TRUE(boss);
    ASSERT_TRUE(enemy()->mp_Indicate.get()) << "a boss gets its marker";

    struct Case {
        Vec2 offset;
        const char* label;
        float arrow;  // the arrow's turn: its tip (local +y) points at the boss
    };
    const Case cases[] = {{{12, 0}, "보스\n60.0m", -90}, {{0, -14}, "보스\n70.0m", 180}, {{-9, 12}, "보스\n75.0m", 36.87f}};
    for (const Case& c : cases) {
        placeBoss(c.offset);
        GameObject* marker = enemy()->mp_Indicate.get();
        ASSERT_TRUE(marker);
        EXPECT_TRUE(marker->activeSelf());
        EXPECT_EQ(enemy()->mp_IndicateLabel->text(), c.label);
        float turn = enemy()->mp_IndicateArrow->localRotation();
        EXPECT_NEAR(std::remainder(turn - c.arrow, 360.0f), 0, 0.1f) << c.label;

        // On the line from the base to the boss, just inside the screen.
        Vec2 base = scene->getPlayerUnit()->position();
        Vec2 at = markerInWorld() - base;
        EXPECT_NEAR(at.x * c.offset.y - at.y * c.offset.x, 0, 0.05f * c.offset.length()) << c.label;
        EXPECT_GT(dot(at, c.offset), 0) << c.label;
        Vec2 screen = engine::Camera::main()->worldToScreenPoint(markerInWorld());
        EXPECT_GT(screen.x, 0);
        EXPECT_LT(screen.x, float(engine::Screen::width()));
        EXPECT_GT(screen.y, 0);
        EXPECT_LT(screen.y, float(engine::Screen::height()));
        EXPECT_GT(at.length(), 1.5f) << "towards the edge (short of the HUD's bars), not at the base";
    }

    placeBoss({1, 1});
    EXPECT_FALSE(enemy()->mp_Indicate.get()->activeSelf()) << "a boss in sight needs no marker";

    // A stun freezes the marker with everything else.
    placeBoss({12, 0});
    enemy()->mf_HoldingTime = 1;
    placeBoss({0, 14});
    EXPECT_EQ(enemy()->mp_IndicateLabel->text(), "보스\n60.0m");

    enemy()->mf_HoldingTime = 0;
    enemy()->setDestroy(nullptr);
    frames(1);
    EXPECT_FALSE(enemy()->mp_Indicate.get()) << "the marker goes with the boss";
}

TEST_F(BossMarkerTest, SmallAndMediumEnemiesHaveNoMarker) {
    EnemyManager* enemies = EnemyManager::getInstance();
    ASSERT_TRUE(enemies->MakeBoss());
    ASSERT_GT(enemies->countEnemy(ENEMYSIZE_SMALL), 0);
    for (ENEMYSIZE size : {ENEMYSIZE_SMALL, ENEMYSIZE_MEDIUM}) {
        GameObject* container = size == ENEMYSIZE_SMALL ? enemies->mp_Enemys_Small : enemies->mp_Enemys_Medium;
        for (GameObject* e : container->children()) ASSERT_FALSE(e->getComponent<Enemy>()->mp_Indicate.get());
    }
}

}  // namespace
