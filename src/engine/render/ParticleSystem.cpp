/*
 * Runs a pool of particles whose living ones fill the front, so birth takes the next slot and
 * death moves the last living one into the gap. Playing means the system still advances each
 * frame; emitting means it still gives birth, and a stopped system keeps playing until its last
 * particle dies. Updates and manual simulation share one stepping routine, and drawing only reads
 * the result.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

ParticleSystem::ParticleSystem() : ParticleSystem(Settings{}) {}

ParticleSystem::ParticleSystem(const Settings& settings) : m_Settings(settings) {}

// Needs an object. The sibling index tells apart objects of the same name, and the final range of
// 1 to 2147483646 fits the generator, whose state may not be zero.
void ParticleSystem::seedFromPlace() {
    const GameObject* o = gameObject();
    const size_t seed =
        std::hash<std::string>{}(o->name()) ^ (static_cast<size_t>(o->siblingIndex()) * 2654435761u);
    m_Random.seed(static_cast<uint32_t>(seed % 2147483646u) + 1);
}

void ParticleSystem::awake() {
    seedFromPlace();
    // A negative maximum is taken as zero here, as the cast would turn it into a huge size.
    mlst_Particles.resize(static_cast<size_t>(std::max(0, m_Settings.maxParticles)));
    if (m_Settings.playOnAwake) play(false);
}

// The pool keeps its memory; only the living count drops to zero. The base call gives the new
// drawing serial, and reseeding comes before play so that the random draws start over.
void ParticleSystem::onRenew() {
    Drawable::onRenew();
    seedFromPlace();
    mn_Alive = 0;
    mf_Time = mf_EmitDebt = 0;
    mbln_Playing = mbln_Emitting = mbln_BurstDone = false;
    if (m_Settings.playOnAwake) play(false);
}

namespace {
// Goes depth first through all descendants, passing through objects that have no system of their
// own.
template <class F>
void forEachBelow(GameObject* object, F& f) {
    for (GameObject* child : object->children()) {
        if (ParticleSystem* s = child->getComponent<ParticleSystem>()) f(*s);
        forEachBelow(child, f);
    }
}
}  // namespace

template <class F>
void ParticleSystem::forEachSystem(bool withChildren, F&& f) {
    f(*this);
    if (withChildren && gameObject()) forEachBelow(gameObject(), f);
}

void ParticleSystem::play(bool withChildren) {
    forEachSystem(withChildren, [](ParticleSystem& s) {
        // A system already emitting is left in mid-cycle. One that was stopped starts a new cycle,
        // and its remaining particles live on.
        if (s.mbln_Playing && s.mbln_Emitting) return;
        s.mbln_Playing = s.mbln_Emitting = true;
        s.mf_Time = 0;
        s.mf_EmitDebt = 0;
        s.mbln_BurstDone = false;
    });
}

void ParticleSystem::stop(bool withChildren) {
    forEachSystem(withChildren, [](ParticleSystem& s) {
        s.mbln_Emitting = false;
        // With particles left it stays playing, so that update keeps moving them until advance
        // finds none.
        s.mbln_Playing = s.mn_Alive > 0;
    });
}

void ParticleSystem::clear(bool withChildren) {
    forEachSystem(withChildren, [](ParticleSystem& s) {
        s.mn_Alive = 0;
        // An emitting system plays on and refills.
        if (!s.mbln_Emitting) s.mbln_Playing = false;
    });
}

void ParticleSystem::simulate(float seconds, bool withChildren, bool restart) {
    forEachSystem(withChildren, [seconds, restart](ParticleSystem& s) {
        if (restart) {
            s.mn_Alive = 0;
            // Both flags must drop first, or play would return early and keep the old cycle. The
            // call takes only this system because the walk already visits the children.
            s.mbln_Playing = s.mbln_Emitting = false;
            s.play(false);
        }
        s.advance(seconds);
    });
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::update() {
    if (mbln_Playing) advance(Time::deltaTime());
}

// An empty or reversed range returns a without using up a random number.
float ParticleSystem::between(float a, float b) {
    if (b <= a) return a;
    return a + (b - a) * std::uniform_real_distribution<float>(0.f, 1.f)(m_Random);
}

void ParticleSystem::spawn() {
    // Grows the pool when the maximum was raised after awake, or when particles are emitted before
    // it.
    if (mlst_Particles.size() < static_cast<size_t>(m_Settings.maxParticles))
        mlst_Particles.resize(static_cast<size_t>(m_Settings.maxParticles));
    // A full pool drops the birth; no living particle is replaced.
    if (mn_Alive >= static_cast<int>(mlst_Particles.size())) return;
    Particle& p = mlst_Particles[mn_Alive++];
    const GameObject* object = gameObject();
    const float turn = object ? object->rotation() : 0.f;
    // Direction 90, no turn and spread 360 give angles from -90 to 270 degrees.
    const float angle = (m_Settings.direction + turn + between(-0.5f, 0.5f) * m_Settings.spread) * kDegToRad;
    const float speed = between(m_Settings.speedMin, m_Settings.speedMax);
    p.position = object ? object->position() : Vec2{};
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
    p.age = 0;
    // The floor keeps the division by lifetime in draw away from zero.
    p.lifetime = std::max(1e-3f, between(m_Settings.lifetimeMin, m_Settings.lifetimeMax));
    p.size = between(m_Settings.sizeMin, m_Settings.sizeMax);
    p.rotation = between(0.f, 360.f);
}

void ParticleSystem::advance(float seconds) {
    if (seconds <= 0) return;
    // Long advances (simulate by hand) go in small steps so births spread over the time.
    const float kStep = 1.f / 30.f;
    while (seconds > 0) {
        // An advance of 0.05 seconds runs as one step of 1/30 and one of about 1/60.
        const float dt = std::min(seconds, kStep);
        seconds -= dt;
        for (int i = 0; i < mn_Alive;) {
            Particle& p = mlst_Particles[i];
            p.age += dt;
            if (p.age >= p.lifetime) {
                // The last living particle takes this slot, and i stays put so that it is aged in
                // this step too.
                p = mlst_Particles[--mn_Alive];
                continue;
            }
            p.velocity += m_Settings.gravity * dt;
            p.position += p.velocity * dt;
            ++i;
        }
        if (!mbln_Emitting) {
            if (mn_Alive == 0) mbln_Playing = false;
            continue;
        }
        // Births follow the movement, so a new particle first ages in the next step.
        if (!mbln_BurstDone) {
            emit(m_Settings.burstCount);
            mbln_BurstDone = true;
        }
        // The fraction of a birth carries over: at 45 per second a full step adds 1.5, so one is
        // born now and two in the next step.
        mf_EmitDebt += m_Settings.emissionRate * dt;
        while (mf_EmitDebt >= 1.f) {
            spawn();
            mf_EmitDebt -= 1.f;
        }
        mf_Time += dt;
        if (mf_Time >= m_Settings.duration) {
            if (m_Settings.looping) {
                // Keeps the overshoot so that cycles do not drift: 1.02 seconds into a 1 second
                // cycle continues at 0.02. The next burst comes with the following step.
                mf_Time -= m_Settings.duration;
                mbln_BurstDone = false;
            } else {
                // The system still counts as playing until a later step finds no particle alive.
                mbln_Emitting = false;
            }
        }
    }
}

// No vertex count is kept for this kind, as the number alive changes, so a backend that only
// counts gets here as well.
void ParticleSystem::draw(const Camera& camera, Renderer& renderer) {
    if (!renderer.wantsGeometry()) {
        renderer.countImages(mn_Alive, 2 * mn_Alive);  // a quad of two triangles each
        return;
    }
    const ScreenMapping& toScreen = camera.frameMapping();
    const auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
    RenderVertex quad[6];
    static constexpr Vec2 kCorners[6] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < mn_Alive; ++i) {
        const Particle& p = mlst_Particles[i];
        // Stays below 1, since advance removes a particle once its age reaches its lifetime.
        const float t = p.age / p.lifetime;
        const Color& a = m_Settings.startColor;
        const Color& b = m_Settings.endColor;
        const Color c{mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
        // Size 0.2 with an end factor of 3 is doubled at half life, so half is 0.2 and the quad is
        // 0.4 units wide.
        const float half = 0.5f * p.size * mix(1.f, m_Settings.endSizeFactor, t);
        for (int k = 0; k < 6; ++k) {
            // Corners are centred on the particle before turning, so it spins about its own
            // middle.
            const Vec2 local =
                Vec2{(kCorners[k].x - 0.5f) * 2 * half, (kCorners[k].y - 0.5f) * 2 * half}.rotated(
                    p.rotation);
            quad[k].position = toScreen.apply(p.position + local);
            quad[k].uv = kCorners[k];
        }
        renderer.drawImage(m_Settings.image, quad, 6, c, m_Settings.additive);
    }
}

}  // namespace engine
