#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Atlas.h"
#include "engine/render/Drawable.h"

namespace engine {

// A simple particle effect: particles are born at the object (in a burst at the start of each cycle and at
// a steady rate), fly out within a spread, fall with gravity, shrink or grow and fade from the start to
// the end colour, and are drawn as shapes. Particles live in world space: moving the object leaves the
// born ones behind. Their pool is made once (maxParticles) and reused.
// The system advances itself by the scaled frame time; simulate() advances it by hand (a paused game).
class ParticleSystem : public Drawable {
  public:
    struct Settings {
        float duration = 1;  // seconds of one cycle
        bool looping = true;
        bool playOnAwake = true;
        int maxParticles = 64;
        int burstCount = 0;       // born at the start of each cycle
        float emissionRate = 10;  // born per second over the cycle
        float lifetimeMin = 1, lifetimeMax = 1;
        float speedMin = 1, speedMax = 1;
        float sizeMin = 0.2f, sizeMax = 0.2f;
        float endSizeFactor = 1;  // size at the end of life, as a factor of the start size
        float direction = 90;     // degrees, in the object's frame
        float spread = 360;       // degrees around the direction
        Vec2 gravity{};
        Color startColor;
        Color endColor{1, 1, 1, 0};
        ImageId image = Atlas::of(Shape::Glow);
        bool additive = true;
    };

    ParticleSystem();
    explicit ParticleSystem(const Settings& settings);

    Settings& settings() { return m_Settings; }
    const Settings& settings() const { return m_Settings; }

    // Each acts on this system and, unless told otherwise, on the systems of its children.
    void play(bool withChildren = true);
    void stop(bool withChildren = true);   // no more births; living particles play out
    void clear(bool withChildren = true);  // every living particle goes
    void simulate(float seconds, bool withChildren = true, bool restart = true);
    void emit(int count);

    bool isPlaying() const { return mbln_Playing; }
    bool isEmitting() const { return mbln_Emitting; }
    bool isAlive() const { return mbln_Emitting || mn_Alive > 0; }
    int particleCount() const { return mn_Alive; }
    float time() const { return mf_Time; }

    void awake() override;
    // Renewed from a pool: no particles, the same draws as a new one, playing if it plays on awake.
    void onRenew() override;
    void update() override;
    void draw(const Camera& camera, Renderer& renderer) override;

  private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 1, rotation = 0;
    };
    template <class F>
    void forEachSystem(bool withChildren, F&& f);
    void advance(float seconds);
    void spawn();
    float between(float a, float b);
    void seedFromPlace();

    Settings m_Settings;
    std::vector<Particle> mlst_Particles;  // the pool: the first mn_Alive are alive
    int mn_Alive = 0;
    float mf_Time = 0;
    float mf_EmitDebt = 0;
    bool mbln_Playing = false;
    bool mbln_Emitting = false;
    bool mbln_BurstDone = false;
    // Effects draw from their own generator, so adding or removing an effect never changes the game's
    // random draws; seeded from the object's name and place among its siblings for repeatable runs.
    std::minstd_rand m_Random;
};

}  // namespace engine
