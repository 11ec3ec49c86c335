/*
 * Plays a battle built by BattleScene::build without a window, feeding it pointer input or
 * hand-placed objects and reading the results after a counted number of frames. Nothing moves
 * between calls to frames(), so a change made by a test shows only after the next tick. The scene,
 * the pointer state, the pause source and the player data are reached through globals, which is
 * why the fixture clears the input on both sides of a test. One tick lasts 1/30 s, so the frame
 * counts below translate directly into battle time.
 */
#include <gtest/gtest.h>

#include "BaseFixture.h"
#include "battle/BattleScene.h"
#include "battle/ItemManager.h"
#include "battle/PauseSource.h"
#include "battle/SceneGame.h"
#include "battle/UnitLayout.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UILabel.h"
#include "ui/UIManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/window/Input.h"
#include "engine/window/Screen.h"
#include "progression/CannonManager.h"

using engine::GameObject;
using engine::Input;
using engine::Layer;
using engine::Vec2;

namespace {

// BaseFixture's constructor runs first and leaves fresh player data, which the scene built here
// then reads. Tests begin one frame into the battle.
class BattleSceneTest : public BaseFixture {
protected:
    BattleSceneTest() {
        // Speed and pointer state are set before the build, so the scene's first frame already
        // sees them.
        GameData::getInstance().setCurrentSpeed(100);
        Input::reset();
        BattleScene::build(world);
        scene = SceneGame::getInstance();
        frames(1);
    }
    // Kills show gold labels, which open fonts: they are closed with the battle.
    ~BattleSceneTest() override {
        // Some tests end with the finger still down; without this the press would remain in the
        // shared input state.
        Input::reset();
        engine::Font::closeAll();
    }
    SceneGame* scene = nullptr;
};

TEST_F(BattleSceneTest, TheFingerFliesTheBaseAndTheCameraFollows) {
    ASSERT_NE(scene, nullptr);
    GameObject* base = scene->getPlayerUnit();
    ASSERT_NE(base, nullptr);
    // Built from the player's layout: a fresh player has only the main cannon's slot open.
    EXPECT_EQ(int(scene->getPlayer()->mlst_SubBlocks.size()),
              UnitLayout::parse(CannonManager::getInstance().getMakeString()).countBlocks());
    GameObject* marker = scene->mp_PlayerIndicate.get();
    EXPECT_FALSE(marker->activeSelf());

    // Hold the finger near the top of the screen: the base turns nose up and flies there.
    Input::pressPointer({270, 900});
    // Two seconds of flight at 30 frames a second.
    frames(60);
    EXPECT_NEAR(base->rotation(), 0, 1);
    // The flight must exceed the camera's slack of 3 units, checked below, for the camera to have
    // been pulled along.
    EXPECT_GT(base->position().y, 3.0f);
    EXPECT_NEAR(base->position().x, 0, 0.5f);
    EXPECT_TRUE(marker->activeSelf());
    Unit* unit = scene->getPlayer();
    EXPECT_TRUE(unit->mbln_Engine);
    // The camera trails the base by its slack.
    Vec2 camera = scene->mp_MainCamera->position();
    EXPECT_NEAR(distance(camera, base->position()), 3.0f, 0.05f);

    Input::releasePointer({270, 900});
    frames(30);
    EXPECT_FALSE(unit->mbln_Engine);
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(BattleSceneTest, PauseComesFirstInTheFrameSoAnOpenScreenStopsTheSteeringAtOnce) {
    struct OneScreen : PauseSource {
        int showUICount() const override { return 1; }
        bool isPopupShown() const override { return false; }
    } screen;
    // The scene's own source is kept to be put back below: the replacement is a local object and
    // must not stay registered after the test returns.
    PauseSource* ui = PauseSource::get();
    Unit* unit = scene->getPlayer();
    Input::pressPointer({270, 900});
    frames(5);
    // Stands before the swap, because a failing ASSERT leaves the test at once and would skip the
    // restore.
    ASSERT_TRUE(unit->mbln_Engine);

    PauseSource::set(&screen);
    // A single frame is the point here: if steering ran ahead of the pause check, the engine would
    // still be on after it.
    frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(unit->mbln_Engine);  // this very frame
    Vec2 at = scene->getPlayerUnit()->position();
    frames(10);
    EXPECT_EQ(scene->getPlayerUnit()->position(), at);

    PauseSource::set(ui);
    frames(1);
    // The finger was never lifted, so steering resumes without a new press.
    EXPECT_TRUE(unit->mbln_Engine);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(BattleSceneTest, ATappedItemIsCollectedWhereItLies) {
    engine::Camera* camera = scene->mp_MainCamera->getComponent<engine::Camera>();
    Vec2 at{4, -6};  // on screen, well away from the base
    GameObject* item = ItemManager::getInstance().generate(at, 0, 0);
    ASSERT_NE(item, nullptr);
    frames(1);
    // Collecting may destroy the item or merely switch it off; the handle answers for both, where
    // the raw pointer could dangle.
    engine::Handle<GameObject> h(item);
    uint64_t gold = GameData::getInstance().getGold();
    Input::pressPointer(camera->worldToScreenPoint(item->position()));
    frames(2);
    EXPECT_FALSE(h.activeAlive());
    EXPECT_GT(GameData::getInstance().getGold(), gold);
}

TEST_F(BattleSceneTest, ViewEdgesStandAtTheScreenBordersForTheMarkersRays) {
    auto& physics = engine::PhysicsWorld::of(world);
    engine::Camera* camera = scene->mp_MainCamera->getComponent<engine::Camera>();
    Vec2 top = camera->screenToWorldPoint({engine::Screen::width() / 2.0f, float(engine::Screen::height())});
    // The mask limits the ray to the view edges, so blocks of the base at its origin cannot stop
    // it.
    auto hit = physics.raycast(scene->getPlayerUnit()->position(), {0, 1}, 1000, engine::maskOf(Layer::CAMERA_BOUND));
    ASSERT_TRUE(hit);
    // The top edge's box is 3 high, centred 1 unit below the border: its face is 0.5 below it.
    EXPECT_NEAR(hit->point.y, top.y - 2.5f, 1e-3);
    auto side = physics.raycast({}, {-1, 0}, 1000, engine::maskOf(Layer::CAMERA_BOUND));
    ASSERT_TRUE(side);
    // The left edge's inner face lies 1.5 units inside the border, unlike the 2.5 expected at the
    // top.
    EXPECT_NEAR(side->point.x, camera->screenToWorldPoint({0, 0}).x + 1.5f, 1e-3);
}

TEST_F(BattleSceneTest, AnIntruderOffScreenIsMarkedAtTheEdgeWithItsNameAndDistance) {
    UIManager* ui = UIManager::getInstance();
    ASSERT_NE(ui, nullptr);
    // One template serves as both position marker and name tag; the name check below finds its
    // text through the child called "Label".
    engine::Templates::add("TestMarker", [](engine::World& w) {
        GameObject* marker = w.create("Marker");
        w.create("Label", marker)->addComponent<engine::UILabel>();
        w.create("Container", marker);
        return marker;
    });
    ui->mPrefab_OtherPlayerPositionItem = "TestMarker";
    ui->mPrefab_OtherPlayerNameItem = "TestMarker";

    // Straight above a player base that has not moved from the origin, which gives both the 200 m
    // and the arrow angle of 0.
    GameObject* base = engine::instantiate("Unit", {0, 40});
    Unit* intruder = base->getComponent<Unit>();
    intruder->setSide(UNITSIDE_OTHERPLAYER);
    intruder->setName("손님");
    frames(1);
    GameObject* marker = intruder->mp_Indicate.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(intruder->mp_IndicateLabel->text(), "손님\n200.0m");  // 40 units, 5 m each
    EXPECT_NEAR(intruder->mp_IndicateArrow->localRotation(), 0, 1e-3);  // straight up
    EXPECT_EQ(intruder->mp_Name->find("Label")->getComponent<engine::UILabel>()->text(), "손님");

    base->setPosition({1, 1});  // on screen: no marker
    frames(1);
    EXPECT_FALSE(marker->activeSelf());

    // The marker is merely hidden at this point, so its handle still proves that it goes away with
    // the base.
    engine::Handle<GameObject> markerHandle(marker), name(intruder->mp_Name.get());
    world.destroy(base);
    // Destruction takes effect at the end of a frame, so the handles are read after one more tick.
    frames(1);
    EXPECT_FALSE(markerHandle.alive());
    EXPECT_FALSE(name.alive());
}

}  // namespace
