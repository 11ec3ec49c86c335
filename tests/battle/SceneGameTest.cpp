/*
 * Checks the clock, the boss timer, the gauges, the steering and the clearing of the battle scene.
 * The fixture builds a bare SceneGame with a camera and no other field objects, and runs one frame
 * so that the scene has started; each test then adds what it needs and steps time by frames or
 * seconds. Pausing goes through PauseSource, which the fixture points at a Menus object that the
 * tests change directly. Time and GameData are shared, so the tests set the time scale or mode
 * they depend on.
 */
#include <gtest/gtest.h>

#include "BaseFixture.h"
#include "battle/FollowCamera.h"
#include "battle/PauseSource.h"
#include "battle/SceneGame.h"
#include "engine/Time.h"
#include "engine/ui/UISprite.h"

using engine::GameObject;
using engine::Time;
using engine::Vec2;

namespace {

// Lets a test decide what the scene sees as open menus. Either a screen count above zero or a
// popup is enough to pause.
class Menus : public PauseSource {
public:
    int screens = 0;
    bool popup = false;
    int showUICount() const override { return screens; }
    bool isPopupShown() const override { return popup; }
};

class SceneGameTest : public BaseFixture {
protected:
    SceneGameTest() {
        PauseSource::set(&menus);
        // Has to come before the first frame, in which the scene takes its speed: 200 becomes a
        // time scale of 2.
        GameData::getInstance().setCurrentSpeed(200);
        GameObject* rig = world.create("MainCamera");
        GameObject* o = world.create("SceneGame");
        scene = o->addComponent<SceneGame>();
        scene->mp_MainCamera = rig;
        scene->mp_FollowCamera = rig->addComponent<FollowCamera>();
        frames(1);  // scene start
    }
    // The menus object dies with the fixture, so PauseSource must let go of its address first.
    ~SceneGameTest() override { PauseSource::set(nullptr); }

    Menus menus;
    SceneGame* scene = nullptr;
};

TEST_F(SceneGameTest, StartsAtTheChosenSpeedAndPausesInTheFrameAScreenOpens) {
    EXPECT_EQ(SceneGame::getInstance(), scene);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
    EXPECT_EQ(Time::targetFrameRate(), 30);
    EXPECT_EQ(Time::sleepTimeout(), Time::kSleepNever);

    // The plus turns each lambda into a plain function pointer. Without it the two would have
    // different types and could not share one list.
    for (auto open : {+[](Menus& m) { m.screens = 2; }, +[](Menus& m) { m.popup = true; }}) {
        open(menus);
        frames(1);
        EXPECT_TRUE(scene->mbln_Pause);
        EXPECT_EQ(Time::timeScale(), 0.0f);  // within the same frame
        float boss = scene->msv_BossTime.get(), fix = scene->msv_FixTime.get();
        // While paused the timers must not move at all, hence the exact comparison over 30 frames.
        frames(30);
        EXPECT_EQ(scene->msv_BossTime.get(), boss);  // battle timers stand still
        EXPECT_EQ(scene->msv_FixTime.get(), fix);

        if (menus.screens) {
            menus.screens = 1;  // one of two closed: still paused
            frames(1);
            EXPECT_EQ(Time::timeScale(), 0.0f);
        }
        // Closes everything again, so the second case starts from a running game.
        menus = Menus{};
        frames(1);
        EXPECT_FALSE(scene->mbln_Pause);
        EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
    }
}

TEST_F(SceneGameTest, BossComesEvery180SecondsAndStaysAtMost30) {
    GameObject* boss = world.create("Boss");
    auto timeLeft = [&] { return scene->msv_BossTime.get(); };
    // The scene started at double speed, where 180 seconds on the timer would not match the
    // seconds stated here.
    Time::setTimeScale(1);  // stay on the clock's seconds
    EXPECT_EQ(scene->m_BossMode, BOSSMODE_REGEN);
    // The loop below gives up after 200 seconds, so a timer that does not run out fails the test
    // instead of hanging it.
    double start = Time::timeAsDouble();
    while (scene->m_BossMode == BOSSMODE_REGEN && Time::timeAsDouble() - start < 200) frames(1);
    EXPECT_NEAR(Time::timeAsDouble() - start, 180, 0.05);
    EXPECT_EQ(scene->m_BossMode, BOSSMODE_WAIT);
    EXPECT_FLOAT_EQ(timeLeft(), 30);

    // A boss on the field holds WAIT for 30 s; then it escapes.
    scene->mp_Boss = boss;
    seconds(29.9);
    EXPECT_EQ(scene->m_BossMode, BOSSMODE_WAIT);
    frames(4);  // past 30 s, whatever the rounding of 900 frame times
    EXPECT_EQ(scene->m_BossMode, BOSSMODE_REGEN);
    EXPECT_FLOAT_EQ(timeLeft(), 180);
    // An escaping boss is switched off and the scene's handle to it is emptied, so the next round
    // starts with no boss.
    EXPECT_FALSE(boss->activeSelf());
    EXPECT_FALSE(scene->mp_Boss.alive());

    // When no boss can be made, WAIT ends in the next frame and the countdown starts again.
    start = Time::timeAsDouble();
    while (scene->m_BossMode == BOSSMODE_REGEN && Time::timeAsDouble() - start < 200) frames(1);
    EXPECT_NEAR(Time::timeAsDouble() - start, 180, 0.05);
    EXPECT_EQ(scene->m_BossMode, BOSSMODE_WAIT);
    // Nothing fills mp_Boss this time, so a single frame is enough to leave WAIT, against 30
    // seconds with a boss.
    frames(1);
    EXPECT_EQ(scene->m_BossMode, BOSSMODE_REGEN);
    EXPECT_FLOAT_EQ(timeLeft(), 180);
}

TEST_F(SceneGameTest, BattleModeHasNoBossTimerButFillsItsGauges) {
    GameData::getInstance().m_GameMode = GAMEMODE_PVP;
    Time::setTimeScale(1);
    GameObject* gauge = world.create("RecallGauge");
    scene->mp_RecallGauge = gauge->addComponent<engine::UISprite>();
    float boss = scene->msv_BossTime.get();
    seconds(10);
    EXPECT_EQ(scene->msv_BossTime.get(), boss);
    // The extra 1/30 is the frame that the fixture's constructor has already run.
    EXPECT_NEAR(scene->msv_FixTime.get(), 10 + 1.0f / 30, 1e-3);
    // The gauge shows what is left to wait: full at 0 seconds, 0.5 at 15 and empty at 30.
    EXPECT_NEAR(scene->mp_RecallGauge->fillAmount(), 1 - scene->msv_RecallTime.get() / 30, 1e-5);
    // Brings the total to 35 seconds, past the 30 at which the recall time has to stop.
    seconds(25);
    EXPECT_FLOAT_EQ(scene->msv_RecallTime.get(), 30);  // full, never beyond
    EXPECT_FLOAT_EQ(scene->mp_RecallGauge->fillAmount(), 0);
}

TEST_F(SceneGameTest, SteeringFacesTheFingerAndPushesOnlyWhileTimeRuns) {
    Unit* unit = makeBase(UNITSIDE_PLAYER, {{0, 0}});
    scene->setPlayerUnit(unit->gameObject());
    auto* body = unit->gameObject()->getComponent<engine::Rigidbody>();
    EXPECT_EQ(scene->mp_FollowCamera->trans_target.get(), unit->gameObject());

    // Turning does not depend on the clock but the push does, so with time stopped the base faces
    // the finger and stays where it is.
    Time::setTimeScale(0);
    scene->PlayerControl_Move({-5, 0});
    EXPECT_FLOAT_EQ(unit->gameObject()->rotation(), 90);  // nose (+y) turned to the left
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));

    Time::setTimeScale(2);
    scene->PlayerControl_Move({0, 5});
    EXPECT_FLOAT_EQ(unit->gameObject()->rotation(), 0);
    // (0, move speed) turned by the angle and scaled by the time scale, on a body of mass 1.
    EXPECT_NEAR(body->velocity().y, unit->getAbilityMoveSpeed() * 2, 1e-5);
    EXPECT_NEAR(body->velocity().x, 0, 1e-5);
}

TEST_F(SceneGameTest, ItemsGoAndNumberPoolsEmptyWhenTheFieldIsCleared) {
    GameObject* items = world.create("Items");
    scene->mtrans_Items = items;
    world.create("coin", items);
    world.create("gem", items);
    GameObject* number = world.create("number");
    // The number is in the pool's list while still active, as one on display would be. Clearing
    // has to switch it off, and only then can it be handed out again.
    scene->mPooler_Damage.addList(number);
    scene->cmd_Enemy_Clear();
    // Items are destroyed where numbers are only switched off, and the child count is read after a
    // frame so that the removal has taken effect.
    frames(1);
    EXPECT_EQ(items->childCount(), 0);
    EXPECT_FALSE(number->activeSelf());
    EXPECT_EQ(scene->getDamageObject(), number);  // back in the pool, usable
}

}  // namespace
