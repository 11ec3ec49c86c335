/*
 * Builds the whole battle scene and plays it frame by frame through the pointer, the keys, named
 * commands and the HUD, then looks at the objects in the world. The tests follow an input to its
 * effect: steering to the base and camera, a tap to an item, an item command to queued shots and
 * damage numbers, leaving the game to a save and a notification. Input, the pause source, the quit
 * request and the notifications are shared by the whole process, so they are put back after use.
 * Raw object pointers are swapped for handles wherever the object may be destroyed.
 */
#include <gtest/gtest.h>

#include "battle/BaseFixture.h"
#include "battle/BattleScene.h"
#include "battle/ItemManager.h"
#include "battle/PauseSource.h"
#include "battle/SceneGame.h"
#include "engine/platform/LocalNotifications.h"
#include "progression/StarManager.h"
#include "battle/ScreenCheck.h"
#include "shared/UnitLayout.h"
#include "engine/Application.h"
#include "engine/Commands.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UILabel.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UI_Ingame.h"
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

// Builds a fresh battle for each test and runs one frame. Input is reset before and after, because
// some tests end with the pointer still held down and the next battle would start by steering.
class BattleSceneTest : public BaseFixture {
protected:
    BattleSceneTest() {
        GameData::getInstance().setCurrentSpeed(100);
        Input::reset();
        BattleScene::build(world);
        scene = SceneGame::getInstance();
        frames(1);
    }
    // Kills show gold labels, which open fonts: they are closed with the battle.
    ~BattleSceneTest() override {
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
    frames(60);
    EXPECT_NEAR(base->rotation(), 0, 1);
    EXPECT_GT(base->position().y, 3.0f);
    EXPECT_NEAR(base->position().x, 0, 0.5f);
    EXPECT_TRUE(marker->activeSelf());
    Unit* unit = scene->getPlayer();
    EXPECT_TRUE(unit->mbln_Engine);
    // The camera trails the base by its slack.
    Vec2 camera = scene->mp_MainCamera->position();
    // The camera moves only as far as it must to keep the base within 3 units, so after a long
    // straight flight the distance settles at exactly that.
    EXPECT_NEAR(distance(camera, base->position()), 3.0f, 0.05f);

    Input::releasePointer({270, 900});
    frames(30);
    EXPECT_FALSE(unit->mbln_Engine);
    EXPECT_FALSE(marker->activeSelf());
}

// The keys and the stick steer as the finger does, without the finger's marker; a held pointer wins.
TEST_F(BattleSceneTest, KeysSteerTheBaseAndAHeldPointerWins) {
    GameObject* base = scene->getPlayerUnit();
    Unit* unit = scene->getPlayer();
    ASSERT_NE(base, nullptr);
    const Vec2 start = base->position();
    Input::steer({1, 0});
    frames(60);
    // Angles grow counterclockwise from nose up at 0, so facing right is -90.
    EXPECT_NEAR(base->rotation(), -90, 1) << "nose to the right";
    EXPECT_GT(base->position().x, start.x + 3.0f);
    EXPECT_NEAR(base->position().y, start.y, 0.5f);
    EXPECT_TRUE(unit->mbln_Engine);
    EXPECT_FALSE(scene->mp_PlayerIndicate.get()->activeSelf()) << "no finger, no marker";

    // The pointer, held above the base, takes over while the keys still say right.
    Input::pressPointer({270, 900});
    // Measured from where the keys have brought the base, so the climb counted below is the
    // pointer's work alone.
    const Vec2 before = base->position();
    frames(60);
    EXPECT_NEAR(base->rotation(), 0, 10) << "nose up, towards the pointer (the camera trails a little)";
    EXPECT_GT(base->position().y, before.y + 2.0f);
    Input::releasePointer({270, 900});

    // A zero direction lets go of the keys. The pointer was released just before, so nothing is
    // left to steer with.
    Input::steer({});
    frames(30);
    EXPECT_FALSE(unit->mbln_Engine) << "nothing steers: the engine is off";
}

TEST_F(BattleSceneTest, PauseComesFirstInTheFrameSoAnOpenScreenStopsTheSteeringAtOnce) {
    // Claims that one screen is open without building a real one. It lives on this test's stack,
    // so the scene's own source has to be put back before the test ends.
    struct OneScreen : PauseSource {
        int showUICount() const override { return 1; }
        bool isPopupShown() const override { return false; }
    } screen;
    PauseSource* ui = PauseSource::get();
    Unit* unit = scene->getPlayer();
    Input::pressPointer({270, 900});
    frames(5);
    ASSERT_TRUE(unit->mbln_Engine);

    PauseSource::set(&screen);
    // A single frame must both stop the time and switch the engine off. If the base were steered
    // before the pause was worked out, the engine would still be on here.
    frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(unit->mbln_Engine);  // this very frame
    Vec2 at = scene->getPlayerUnit()->position();
    frames(10);
    // Compared exactly, since at time scale 0 the base must not move at all.
    EXPECT_EQ(scene->getPlayerUnit()->position(), at);

    PauseSource::set(ui);
    // The finger was held all along, so one frame after the pause ends the engine runs again
    // without a new press.
    frames(1);
    EXPECT_TRUE(unit->mbln_Engine);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(BattleSceneTest, ATappedItemIsCollectedWhereItLies) {
    engine::Camera* camera = scene->mp_MainCamera->getComponent<engine::Camera>();
    Vec2 at{4, -6};  // on screen, well away from the base
    GameObject* item = ItemManager::getInstance().generate(at, 0, 0);
    ASSERT_NE(item, nullptr);
    frames(1);
    // Collecting may deactivate the item or destroy it; the handle answers for both, where the raw
    // pointer could be left dangling.
    engine::Handle<GameObject> h(item);
    uint64_t gold = GameData::getInstance().getGold();
    // Aims at the item's position after its first frame, turned into screen coordinates by the
    // battle's own camera.
    Input::pressPointer(camera->worldToScreenPoint(item->position()));
    frames(2);
    EXPECT_FALSE(h.activeAlive());
    EXPECT_GT(GameData::getInstance().getGold(), gold);
}

TEST_F(BattleSceneTest, ViewEdgesStandAtTheScreenBordersForTheMarkersRays) {
    auto& physics = engine::PhysicsWorld::of(world);
    engine::Camera* camera = scene->mp_MainCamera->getComponent<engine::Camera>();
    Vec2 top = camera->screenToWorldPoint({engine::Screen::width() / 2.0f, float(engine::Screen::height())});
    // The mask limits the ray to the camera's edge boxes, so the base's own blocks and other units
    // cannot stop it.
    auto hit = physics.raycast(scene->getPlayerUnit()->position(), {0, 1}, 1000, engine::maskOf(Layer::CAMERA_BOUND));
    ASSERT_TRUE(hit);
    // The top edge's box is 3 high, centred 1 unit below the border: its face is 0.5 below it.
    EXPECT_NEAR(hit->point.y, top.y - 2.5f, 1e-3);
    // The side box reaches 1.5 units into the view, and the ray from the origin to the left stops
    // there.
    auto side = physics.raycast({}, {-1, 0}, 1000, engine::maskOf(Layer::CAMERA_BOUND));
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->point.x, camera->screenToWorldPoint({0, 0}).x + 1.5f, 1e-3);
}

TEST_F(BattleSceneTest, AnIntruderOffScreenIsMarkedAtTheEdgeWithItsNameAndDistance) {
    UIManager* ui = UIManager::getInstance();
    ASSERT_NE(ui, nullptr);
    // A small template with the two children, Label and Container, serves for both the edge marker
    // and the name tag. It is registered and named in the UIManager before the intruder appears,
    // so both are made from it.
    engine::Templates::add("TestMarker", [](engine::World& w) {
        GameObject* marker = w.create("Marker");
        w.create("Label", marker)->addComponent<engine::UILabel>();
        w.create("Container", marker);
        return marker;
    });
    ui->mPrefab_OtherPlayerPositionItem = "TestMarker";
    ui->mPrefab_OtherPlayerNameItem = "TestMarker";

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
    EXPECT_FALSE(intruder->mp_Name->activeSelf()) << "off screen the marker carries the name, not the tag";

    // The same intruder is moved into view, which must swap the two: the marker goes off and the
    // tag comes on within one frame.
    base->setPosition({1, 1});  // on screen: no marker, the tag over the base
    frames(1);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(intruder->mp_Name->activeSelf());

    // The handles are taken while both objects still exist. Destroying the base must take its
    // marker and tag with it, although they are separate objects.
    engine::Handle<GameObject> markerHandle(marker), name(intruder->mp_Name.get());
    world.destroy(base);
    frames(1);
    EXPECT_FALSE(markerHandle.alive());
    EXPECT_FALSE(name.alive());
}

TEST_F(BattleSceneTest, TheItemCommandsReachThePlayersBaseByName) {
    GameObject* controller = scene->gameObject();
    Unit* player = scene->getPlayer();
    ASSERT_NE(player, nullptr);
    // sendCommand returns how many receivers took the command, so 1 means that the scene answers
    // to this name exactly once.
    EXPECT_EQ(engine::sendCommand(controller, "cmd_UseItem_Bomb"), 1);
    EXPECT_EQ(player->mlst_Attack.size(), 64u);
    EXPECT_EQ(engine::sendCommand(controller, "cmd_UseItem_Electro"), 1);
    // No frame runs between the two commands, so none of the bomb's 64 shots has left the queue
    // and the electro item's 64 are added to them.
    EXPECT_EQ(player->mlst_Attack.size(), 128u);
    EXPECT_EQ(engine::sendCommand(controller, "cmd_UseItem_Overhit"), 1);
    EXPECT_GT(player->msv_OverHit5xTime.get(), 0.0f);
    EXPECT_TRUE(player->getAbilityOverhit());

    // The shots go off around the base as the player's bullets.
    frames(1);
    size_t blasts = 0;
    // Inactive bullets are skipped, as are those of other names. After one frame eight bomb shots
    // are out, about one unit from the base; the rest of the queue waits.
    for (GameObject* bullet : scene->mtrans_Bullets->children())
        if (bullet->activeSelf() && bullet->name() == "Bullet_Bomb") {
            ++blasts;
            EXPECT_EQ(bullet->layer(), Layer::PLAYER_BULLET);
            EXPECT_NEAR(distance(bullet->position(), scene->getPlayerUnit()->position()), 1, 0.2f);
        }
    EXPECT_EQ(blasts, 8u) << "the first ring";
}

TEST_F(BattleSceneTest, AHitOnAnIntruderShowsTheNumberOfItsKind) {
    // The player's shots on an intruder above it, with every hit critical, or a one-shot kill, or
    // neither: the numbers that rise from the intruder's block are all of that kind.
    struct Case {
        const char* what;
        bool critical, death;
        std::string number;
    };
    const Case cases[] = {{"plain", false, false, scene->mPrefab_Damage},
                          {"critical", true, false, scene->mPrefab_CriticalDamage},
                          {"one-shot kill", false, true, scene->mPrefab_Death}};
    scene->cmd_Enemy_Clear();  // no enemy takes hits near the intruder
    Unit* player = scene->getPlayer();
    for (const Case& c : cases) {
        // One block with 100000 hit points, so that a plain or critical hit leaves it standing and
        // just the one-shot kill removes it.
        Unit* intruder = makeBase(UNITSIDE_OTHERPLAYER, {{0, 0}}, 100000);
        intruder->gameObject()->setPosition(scene->getPlayerUnit()->position() + Vec2{0, 4});
        frames(1);
        const Vec2 at = intruder->mlst_SubBlocks[0]->position();
        ASSERT_TRUE(ScreenCheck::isOnScreen(at));
        // Both abilities are set in each round, the unwanted one to 0, so the round before has no
        // say in which number appears.
        player->mpt_AbilitiesSum[ABILITYTYPE_MORE_CRITICAL].set(c.critical ? 10001 : 0);
        player->mpt_AbilitiesSum[ABILITYTYPE_DEATH].set(c.death ? 101 : 0);
        // Taken before the shots, because in the one-shot round the intruder may be gone when the
        // loop and the clean-up ask about it.
        engine::Handle<GameObject> base(intruder->gameObject()), target(intruder->mlst_SubBlocks[0].get());
        scene->cmd_UseItem_Electro();
        // Stops at the first damage or after 60 frames. The handle is asked before the hit points
        // are read, so a destroyed block is not touched.
        for (int i = 0; i < 60 && target.activeAlive() && block(intruder, 0)->getHP() == 100000; ++i) frames(1);
        int shown = 0;
        // Counts the active numbers within 1.5 units of the block. The check for more than zero
        // below is needed, since with no number at all the name would go untested.
        for (GameObject* number : scene->mtrans_Damages->children())
            if (number->activeSelf() && distance(number->position(), at) < 1.5f) {
                ++shown;
                EXPECT_EQ(number->name(), c.number) << c.what;
            }
        EXPECT_GT(shown, 0) << c.what;
        // Shots still queued would otherwise go off in the next round with its abilities and spoil
        // its count.
        player->mlst_Attack.clear();
        if (base.alive()) world.destroy(base.get());  // a one-shot kill has destroyed it already
        seconds(2);  // the numbers go back to their pools
    }
}

TEST_F(BattleSceneTest, TheHudsBombAndTheQuitQuestionReachTheBattle) {
    GameData& data = GameData::getInstance();
    data.setItem_Bomb(1);
    UI_Ingame* hud = UIManager::getInstance()->getUI("UI_Ingame")->getComponent<UI_Ingame>();
    hud->cmd_Item_Bomb();
    EXPECT_EQ(data.getItem_Bomb(), 0);
    EXPECT_EQ(scene->getPlayer()->mlst_Attack.size(), 64u);

    // Back on the bare field asks; YES quits the game through the scene's own handler.
    Input::releaseBackKey();
    frames(1);
    PopupManager* popup = PopupManager::getInstance();
    ASSERT_TRUE(popup->isShow());
    EXPECT_FALSE(engine::Application::quitRequested());
    popup->cmd_YES();
    EXPECT_TRUE(engine::Application::quitRequested());
    engine::Application::reset();
}

TEST_F(BattleSceneTest, GoingToTheBackgroundOrQuittingSavesThePlayersState) {
    GameData& data = GameData::getInstance();
    // Loads a second GameData from storage, so the checks see what was written and not what is
    // still in memory.
    auto stored = [] {
        GameData saved;
        saved.load();
        return saved;
    };
    data.setGold(4321);
    const int count = data.getSaveCnt();
    engine::Application::pause(true);
    EXPECT_EQ(data.getSaveCnt(), count + 1);
    EXPECT_EQ(stored().getGold(), 4321u);
    engine::Application::pause(false);  // coming back saves nothing
    EXPECT_EQ(data.getSaveCnt(), count + 1);

    // A new amount tells this save from the one before: quitting has to write on its own, without
    // a pause first.
    data.setGold(99);
    EXPECT_EQ(engine::sendCommand(scene->gameObject(), "cmd_Exit"), 1);
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(stored().getGold(), 99u);
    engine::Application::reset();
}

TEST_F(BattleSceneTest, ThePlanetsNotificationWaitsWhileThePlayerIsAwayUnlessOnlyForAnAdvert) {
    engine::LocalNotifications& notices = engine::LocalNotifications::instance();
    notices.reset();
    GameData::getInstance().setServerTime(1767225600);
    StarManager& stars = StarManager::getInstance();
    stars.mbln_Notification = true;
    // One hour has passed and seven remain, so there is still a moment ahead to notify about.
    stars.mn_StarTime = 1767225600 - 3600;  // an hour of eight

    engine::Application::pause(true);
    ASSERT_EQ(notices.pending().size(), 1u);
    EXPECT_EQ(notices.pending()[0].id, StarManager::NOTIID);
    engine::Application::pause(false);
    EXPECT_TRUE(notices.pending().empty()) << "cancelled on the way back";

    scene->setResumeMode(RESUMEMODE_VIDEOAD);
    engine::Application::pause(true);
    EXPECT_TRUE(notices.pending().empty()) << "the player comes straight back from the advert";
    engine::Application::pause(false);

    engine::sendCommand(scene->gameObject(), "cmd_Exit");
    EXPECT_EQ(notices.pending().size(), 1u) << "quitting leaves it for when the planet is full";
    engine::Application::reset();
    notices.reset();
    // Puts back the shared time, so later tests do not find a planet that is already filling.
    stars.mn_StarTime = 0;
}

}  // namespace
