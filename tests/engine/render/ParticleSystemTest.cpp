/*
 * Drives particle systems frame by frame, or by hand through simulate, and checks live counts and
 * state flags at chosen moments. The tests share one burst recipe with no steady emission, so each
 * expected count follows from burst size, elapsed time and the particle cap. Nothing starts until
 * play is called. The last test renders the world through a counting backend instead of reading
 * the system itself.
 */
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

class ParticleTest : public EngineTest {
  protected:
    ParticleSystem* make(const ParticleSystem::Settings& s, GameObject* parent = nullptr) {
        return world.create("fx", parent)->addComponent<ParticleSystem>(s);
    }
    // A zero rate leaves the burst as the only source, and equal lifetime bounds make its
    // particles die together, so counts are exact. Life (1 s) is twice the cycle (0.5 s): a
    // one-shot stops emitting while its particles live on, and a loop's bursts overlap.
    static ParticleSystem::Settings burst(int count, bool looping) {
        ParticleSystem::Settings s;
        s.burstCount = count;
        s.emissionRate = 0;
        s.looping = looping;
        s.duration = 0.5f;
        s.lifetimeMin = s.lifetimeMax = 1;
        s.playOnAwake = false;
        return s;
    }
};

TEST_F(ParticleTest, OneShotPlaysOutAndEnds) {
    ParticleSystem* fx = make(burst(12, false));
    EXPECT_FALSE(fx->isPlaying());
    fx->play();
    frames(1);
    EXPECT_EQ(fx->particleCount(), 12);
    frames(29);
    EXPECT_EQ(fx->particleCount(), 12);
    EXPECT_FALSE(fx->isEmitting());
    frames(2);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_FALSE(fx->isAlive());
}

TEST_F(ParticleTest, PoolCapsTheParticlesAndLoopsBurstEachCycle) {
    ParticleSystem::Settings s = burst(5, true);
    s.maxParticles = 8;
    ParticleSystem* fx = make(s);
    fx->play();
    frames(1);
    EXPECT_EQ(fx->particleCount(), 5);
    frames(15);  // the second cycle's burst meets the cap
    // The first five are still alive, so only three of the next five fit: 5 + 3 = 8.
    EXPECT_EQ(fx->particleCount(), 8);
    fx->clear();
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_TRUE(fx->isPlaying()) << "clearing does not stop it";
    fx->stop();
    frames(30);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleTest, SimulateAdvancesByHandWithChildrenWhileTimeStands) {
    ParticleSystem* parent = make(burst(3, false));
    ParticleSystem* child = make(burst(4, false), parent->gameObject());
    parent->play();
    Time::setTimeScale(0);
    frames(5);
    EXPECT_EQ(parent->particleCount(), 0) << "scaled time stands still";
    parent->simulate(0.1f, true, false);
    EXPECT_EQ(parent->particleCount(), 3);
    EXPECT_EQ(child->particleCount(), 4) << "playing the parent played its child";
    // The parent reaches 1.1 s, past its particles' 1 s life, while the child stays at 0.1 s.
    parent->simulate(1.f, false, false);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 4) << "left out";
    // A finished one-shot would not burst again, so three particles can only come from the
    // restart.
    parent->simulate(0.2f, true, true);
    EXPECT_EQ(parent->particleCount(), 3) << "restarted";
    EXPECT_EQ(child->particleCount(), 4);
    parent->simulate(2.f, true, false);
    EXPECT_FALSE(parent->isAlive());
    EXPECT_FALSE(child->isAlive());
}

TEST_F(ParticleTest, ParticlesStayInTheWorldAndDrawAsShapes) {
    world.create("cam")->addComponent<Camera>();
    ParticleSystem::Settings s = burst(6, false);
    s.speedMin = s.speedMax = 0;
    ParticleSystem* fx = make(s);
    fx->play();
    frames(1);
    fx->gameObject()->setPosition({3, 3});
    HeadlessRenderer r;
    RenderSystem::render(world, r);
    // Each particle is one image made of two triangles, hence 6 and 12.
    EXPECT_EQ(r.stats().images, 6);
    EXPECT_EQ(r.stats().triangles, 12);
}

}  // namespace
}  // namespace engine
