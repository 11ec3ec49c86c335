/*
 * Exercises the small helpers a battle leans on: angle and weighted-pick maths, the object pool,
 * the follow camera, the gauge, the touch marker and the particle effects. The pool is the common
 * thread, since effects are lent out by it, time themselves and hand themselves back switched off.
 * Time is stepped by hand, and many tests check just before and just after a deadline. The effect
 * tests also stop the time scale, to tell what runs on real time from what stands still under a
 * pause.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "BattleFixture.h"
#include "battle/EffectPrefabs.h"
#include "battle/FollowCamera.h"
#include "battle/Gauge.h"
#include "battle/ObjectPooler.h"
#include "battle/ParticleRemover.h"
#include "battle/ParticleUpdater.h"
#include "battle/PlayerIndicate.h"
#include "battle/TavMath.h"
#include "battle/UnitManager.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"

using engine::GameObject;
using engine::Vec2;

namespace {

class FieldServicesTest : public BattleFixture {};

TEST(TavMathTest, AngleIsCounterClockwiseFromPlusX) {
    EXPECT_FLOAT_EQ(TavMath::getAngle({0, 0}, {0, 1}), 90);
    EXPECT_FLOAT_EQ(TavMath::getAngle({1, 1}, {0, 1}), 180);
    // Directions below the x axis come out negative, -90 and not 270.
    EXPECT_FLOAT_EQ(TavMath::getAngle({0, 0}, {0, -1}), -90);
    EXPECT_FLOAT_EQ(TavMath::getAngle({2, 3}, {3, 3}), 0);
}

TEST(TavMathTest, WeightedPickDrawsEachEntryByItsWeightAndNeverAWeightOfZero) {
    // A fixed seed makes the draws the same in each run, so the tolerance below cannot fail by
    // chance.
    engine::Random::seed(11);
    struct Case {
        std::vector<int> weights;
    };
    // The zero weights stand first, in the middle and last, since a wrong comparison at a boundary
    // would show at just one of these places.
    for (const Case& c : {Case{{0, 5, 5}}, Case{{3, 0, 1}}, Case{{1, 1, 1, 1}}, Case{{0, 0, 7, 0}}, Case{{9, 1}}}) {
        int sum = 0;
        for (int w : c.weights) sum += w;
        std::vector<int> counts(c.weights.size());
        const int draws = 20000;
        for (int i = 0; i < draws; ++i) {
            int j = TavMath::getRandomValue(c.weights);
            ASSERT_GE(j, 0);
            ASSERT_LT(j, int(c.weights.size()));
            ++counts[size_t(j)];
        }
        for (size_t j = 0; j < c.weights.size(); ++j) {
            if (c.weights[j] == 0) {
                EXPECT_EQ(counts[j], 0) << "entry " << j << " of weight 0 was drawn";
            } else {
                // For weights {3, 0, 1} the first entry expects 20000 x 3 / 4 = 15000 draws, give
                // or take 1500, and the last 5000, give or take 500.
                double expected = double(draws) * c.weights[j] / sum;
                EXPECT_NEAR(counts[j], expected, expected * 0.1) << "entry " << j;
            }
        }
    }
    // A last entry of weight 1 is reachable.
    std::array<int, 2> rare{1000, 1};
    // One chance in 1001 per draw comes to about 20 hits in 20000 draws, so missing it throughout
    // would mean the last entry is cut off.
    bool sawLast = false;
    for (int i = 0; i < 20000 && !sawLast; ++i) sawLast = TavMath::getRandomValue(rare) == 1;
    EXPECT_TRUE(sawLast);
    // Nothing to draw from.
    EXPECT_EQ(TavMath::getRandomValue(std::vector<int>{}), -1);
    // Weights that sum to 0 yield the last index, not -1, so a caller cannot take a valid index as
    // proof of a positive weight.
    EXPECT_EQ(TavMath::getRandomValue(std::vector<int>{0, 0}), 1);
}

TEST_F(FieldServicesTest, PoolHandsOutFreeObjectsLastInFirstOut) {
    ObjectPooler pool;
    EXPECT_EQ(pool.getObject(), nullptr);  // empty: none, nothing changes
    GameObject* a = world.create("a");
    GameObject* b = world.create("b");
    pool.Ready(a);
    pool.Ready(b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.getObject(), b);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(pool.getObject(), a);
    EXPECT_EQ(pool.getObject(), nullptr);

    // Object a is still out, so the free list holds b alone. A second entry for b would let two
    // users get the same object.
    pool.complete(b);
    pool.complete(b);  // twice: still once in the free list
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(pool.freeCount(), 1u);
    EXPECT_EQ(pool.getObject(), b);
    EXPECT_EQ(pool.getObject(), nullptr);
}

TEST_F(FieldServicesTest, PoolResetReachesOnlyWhatItStillKnows) {
    ObjectPooler pool;
    GameObject* a = world.create("a");
    GameObject* made = world.create("made on demand");
    pool.Ready(a);
    // This makes the object known to the pool without offering it: the next getObject still gives
    // a, although a was added earlier.
    pool.addList(made);
    ASSERT_EQ(pool.getObject(), a);

    // The reset collects both the object in use and the one that was never on the free list.
    pool.reset();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(made->activeSelf());
    EXPECT_EQ(pool.freeCount(), 2u);

    // Taken again, it is out of the master list: a second reset leaves it in use.
    GameObject* again = pool.getObject();
    pool.reset();
    EXPECT_TRUE(again->activeSelf());
}

TEST_F(FieldServicesTest, PoolSkipsObjectsDestroyedBehindItsBack) {
    ObjectPooler pool;
    GameObject* a = world.create("a");
    GameObject* b = world.create("b");
    pool.Ready(a);
    pool.Ready(b);
    world.destroy(b);
    frames(1);  // b is freed
    // b was parked last and would come first, so its dead entry has to be passed over to reach a.
    EXPECT_EQ(pool.getObject(), a);
    EXPECT_EQ(pool.getObject(), nullptr);
    // There is nothing to assert: the reset just has to get past the entry of the freed object.
    pool.reset();
}

TEST_F(FieldServicesTest, CameraFollowsOnlyBeyondThreeUnitsAndPlacesBackgrounds) {
    GameObject* target = world.create("target");
    GameObject* rig = world.create("rig");
    GameObject* stars = world.create("stars");
    GameObject* planet = world.create("planet");
    auto* follow = rig->addComponent<FollowCamera>();
    follow->trans_target = target;
    follow->mobj_Background = {stars, planet};
    follow->mf_BackgroundScale = {0.0f, 0.5f};

    // All three points are less than 3 from the camera; (2, 2) is about 2.83 away.
    for (Vec2 p : {Vec2{2.9f, 0}, Vec2{0, -2.9f}, Vec2{2, 2}}) {
        target->setPosition(p);
        frames(1);
        EXPECT_EQ(rig->position(), (Vec2{0, 0})) << p.x << "," << p.y;
    }
    target->setPosition({10, 0});
    frames(1);
    // The camera moves just far enough to be 3 behind its target: 10 - 3 = 7.
    EXPECT_NEAR(rig->position().x, 7, 1e-5);
    EXPECT_NEAR(rig->position().y, 0, 1e-5);
    EXPECT_NEAR(stars->position().x, 7, 1e-5);   // factor 0: rides with the camera
    // A background stands at the camera's position times (1 - factor), here 7 x 0.5 = 3.5.
    EXPECT_NEAR(planet->position().x, 3.5, 1e-5);  // halfway between camera and world
}

TEST_F(FieldServicesTest, GaugeBarShrinksToItsLeftEndAndHidesTwoSecondsAfterAChange) {
    GameObject* owner = world.create("HPGauge");
    GameObject* bar = world.create("gauge", owner);
    auto* gauge = bar->addComponent<Gauge>();
    // Hiding happens in the gauge's first frame and switches off the parent, so the whole gauge
    // goes and not just the bar.
    frames(1);
    EXPECT_FALSE(owner->activeSelf());  // hidden once started

    gauge->setMax(200);
    gauge->setValue(50);
    EXPECT_TRUE(owner->activeSelf());
    // 50 of 200 leaves 0.75 of the bar empty. The bar scales about its centre, so it is moved left
    // by that share of 0.324 to keep its left end in place.
    EXPECT_NEAR(bar->localPosition().x, -0.324f * 0.75f, 1e-6);
    EXPECT_NEAR(bar->localScale().x, 0.3253106f * 0.25f, 1e-6);
    gauge->setValue(500);  // clamped to the maximum
    EXPECT_FLOAT_EQ(gauge->mf_Value, 200);
    EXPECT_NEAR(bar->localPosition().x, 0, 1e-6);

    // 1.9 s and then 2.1 s after the last setValue, on either side of the 2 s limit.
    seconds(1.9);
    EXPECT_TRUE(owner->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(owner->activeSelf());
}

TEST_F(FieldServicesTest, TouchMarkerShowsOnSetAndHidesWhenThePulseEnds) {
    GameObject* marker = world.create("PlayerIndicate");
    auto* indicate = marker->addComponent<PlayerIndicate>();
    EXPECT_FALSE(marker->activeSelf());
    indicate->set();
    EXPECT_TRUE(marker->activeSelf());
    for (int i = 0; i < 30; ++i) {  // a finger held down keeps restarting it
        indicate->set();
        frames(1);
    }
    EXPECT_TRUE(marker->activeSelf());
    seconds(PlayerIndicate::kPulseTime + 0.1);
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(FieldServicesTest, PooledEffectGoesBackToItsPoolAndWakesItsReceiver) {
    ObjectPooler pool;
    GameObject* spark = world.create("spark");
    auto* remover = spark->addComponent<ParticleRemover>();
    // With objDestroy off, the effect returns to Pooler when it ends; left on, as for the smoke
    // below, it destroys itself.
    remover->objDestroy = false;
    remover->Pooler = &pool;
    pool.Ready(spark);
    GameObject* enemy = world.create("enemy");
    enemy->setActive(false);

    ASSERT_EQ(pool.getObject(), spark);
    remover->setObjectActive(enemy, 0.5f);
    // A pooled effect has to be started by hand each time it is taken, after its receiver and
    // delay are set.
    remover->StartImmidiately();
    seconds(0.6);
    EXPECT_TRUE(enemy->activeSelf());
    EXPECT_TRUE(spark->activeSelf());
    // Waking the receiver does not end the effect: it plays on and returns to the pool within 2.1
    // s of its start.
    seconds(1.5);
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_EQ(pool.getObject(), spark);

    // One that destroys itself starts on its own.
    GameObject* smoke = world.create("smoke");
    smoke->addComponent<ParticleRemover>();
    // The handle can still be asked once the object is freed, when the raw pointer no longer may
    // be used.
    engine::Handle<GameObject> h(smoke);
    seconds(2.1);
    EXPECT_FALSE(h.alive());
}

TEST_F(FieldServicesTest, OneShotEffectsPlayOutWhileTheBattleIsPaused) {
    auto make = [&](bool looping) {
        engine::ParticleSystem::Settings settings;
        settings.looping = looping;
        // Long enough that the spark is still playing after the paused second.
        settings.duration = 5;
        GameObject* o = world.create(looping ? "loop" : "spark");
        auto* system = o->addComponent<engine::ParticleSystem>(settings);
        o->addComponent<ParticleUpdater>();
        return system;
    };
    auto* spark = make(false);
    auto* loop = make(true);
    frames(1);
    float sparkAt = spark->time(), loopAt = loop->time();
    engine::Time::setTimeScale(0);
    seconds(1);
    // The tolerance of 0.05 s is one and a half frames, which covers the rounding of a second to
    // whole frames.
    EXPECT_NEAR(spark->time() - sparkAt, 1.0f, 0.05f);
    EXPECT_EQ(loop->time(), loopAt);
}

}  // namespace

// The effect templates as the battle makes them: every burst plays out under a menu, and the overhit bursts
// ride with the player's base.
TEST_F(FieldServicesTest, BattleBurstsPlayOutWhilePausedAndTheOverhitOnesFollowTheBase) {
    EffectPrefabs::add();
    GameObject* base = world.create("Unit");
    // The effect is given no reference to the base, so it has to find this object by itself.
    base->setTag("Player");
    GameObject* overhit = engine::instantiate("Effect_Overhit5x", {0, 0});
    GameObject* explosion = engine::instantiate("Effect_Explosion", {0, 0});
    frames(1);
    // The base moves after the effects exist, so matching it takes following and not just a start
    // at the right place.
    base->setPosition({4, -2});
    frames(1);
    EXPECT_EQ(overhit->position(), (Vec2{4, -2}));
    EXPECT_EQ(explosion->position(), (Vec2{0, 0}));

    engine::Time::setTimeScale(0);
    for (GameObject* effect : {overhit, explosion}) {
        auto* system = effect->getComponent<engine::ParticleSystem>();
        float at = system->time();
        frames(3);
        EXPECT_GT(system->time(), at) << effect->name();
    }
}

// A one-shot burst that has played out waits for the next one of its kind, which plays it from the start.
TEST_F(FieldServicesTest, OneShotBurstsAreTakenAgainAndPlayFromTheStartEachTime) {
    EffectPrefabs::add();
    auto* units = world.create("UnitManager")->addComponent<UnitManager>();
    GameObject* first = units->makeEffect("Effect_Explosion", {1, 1});
    ASSERT_NE(first, nullptr);
    auto* system = first->getComponent<engine::ParticleSystem>();
    frames(2);
    // The count of a fresh burst is kept as the measure for the second one, read after the same
    // two frames.
    const int born = system->particleCount();
    EXPECT_GT(born, 0);
    seconds(2.5);
    EXPECT_FALSE(first->activeSelf());

    GameObject* again = units->makeEffect("Effect_Explosion", {2, 2});
    // The same object comes back, so the counts compare one system with itself: particles left
    // over, or a playback not rewound, would change the number.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->position(), (Vec2{2, 2}));
    frames(2);
    EXPECT_EQ(system->particleCount(), born);  // the same burst, drawn alike
    seconds(2.5);
    EXPECT_FALSE(again->activeSelf());  // and it goes again when played out
    EXPECT_EQ(units->makeEffect("NoSuchEffect", {}), nullptr);
}
