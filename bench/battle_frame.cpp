// One battle frame: the player's base and the battle scene, 200 dynamic bodies with trigger radars
// and 1,000 moving sensor bodies (bullets), next to Box2D stepping the same bodies by itself.
// Each frame lasts one physics step (1/50 s), so the two figures compare like for like.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "HexBase.h"
#include "battle/BattleLayers.h"
#include "battle/SceneGame.h"
#include "battle/Unit.h"
#include "battle/UnitSubBlock.h"
#include "data/GameData.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr int kEnemies = 200;
constexpr int kBullets = 1000;
constexpr float kField = 30;  // bullets leaving [-30, 30] come back on the other side
constexpr float kStep = 1.0f / 50;

// The braces evaluate left to right, so x is drawn before y and a given seed yields the same
// points on each run.
Vec2 randomPoint() { return {Random::range(-kField, kField), Random::range(-kField, kField)}; }
// An upward vector of length 5 to 15 turned by a random angle: speed and heading are drawn
// separately. Enemies scale it by 0.2, which leaves them 1 to 3 units a second.
Vec2 randomVelocity() { return Vec2{0, Random::range(5.0f, 15.0f)}.rotated(Random::range(0.0f, 360.0f)); }
// Shifts a coordinate by the field's full width of 60: 30.2 becomes -29.8, while exactly 30 stays.
// One shift is enough because the fastest bullet covers only 0.3 units in a step. A point inside
// comes back unchanged, so callers can compare for equality to see whether it moved.
Vec2 wrapped(Vec2 p) {
    auto wrap = [](float v) { return v > kField ? v - 2 * kField : v < -kField ? v + 2 * kField : v; };
    return {wrap(p.x), wrap(p.y)};
}

// A bullet flying on: back in from the far side when it leaves the field.
class Flyer : public Component {
public:
    void update() override {
        Vec2 p = gameObject()->position();
        Vec2 w = wrapped(p);
        if (w != p) gameObject()->setPosition(w);
    }
};

// What an enemy does with its radar and hits: counts them.
class Watcher : public Component {
public:
    // A running balance, up on enter and down on exit, so it stands for current overlaps rather
    // than total hits.
    int seen = 0;
    void onTriggerEnter(Collider&) override { ++seen; }
    void onTriggerStay(Collider&) override {}
    void onTriggerExit(Collider&) override { --seen; }
};

// Member order matters: the scope needs a constructed world, and the clock outlives both. The
// destructor's body runs before any member goes, so Time is reset while the clock still exists.
struct Battle {
    SteppedClock clock{kStep};
    World world;
    World::Scope scope{world};

    Battle() {
        // Has to precede the objects below: it seeds Random and sets the clock and layer rules
        // they start with.
        bench::startBattleWorld(world, clock, kStep);

        GameObject* scene = world.create("SceneGame");
        SceneGame* game = scene->addComponent<SceneGame>();

        // The player's base: a hexagon of 19 blocks (two rings round the centre) and its radar.
        Unit* unit = bench::makeHexBase(world, 100);
        GameObject* base = unit->gameObject();
        GameObject* radar = world.create("Rader", base);
        radar->setLayer(Layer::RADER_PLAYER);
        radar->addComponent<CircleCollider>(6.0f)->setIsTrigger(true);
        game->setPlayerUnit(base);

        for (int i = 0; i < kEnemies; ++i) {
            GameObject* e = world.create("Enemy");
            e->setLayer(Layer::ENEMY);
            e->setPosition(randomPoint());
            auto* rb = e->addComponent<Rigidbody>();
            rb->setLinearDrag(0.5f);
            rb->setVelocity(randomVelocity() * 0.2f);
            e->addComponent<CircleCollider>(0.6f)->setIsTrigger(true);
            e->addComponent<Watcher>();
            GameObject* r = world.create("Rader", e);
            r->setLayer(Layer::RADER_ENEMY);
            r->addComponent<CircleCollider>(4.0f)->setIsTrigger(true);
        }
        for (int i = 0; i < kBullets; ++i) {
            GameObject* b = world.create("Bullet");
            b->setLayer(Layer::PLAYER_BULLET);
            b->setPosition(randomPoint());
            auto* rb = b->addComponent<Rigidbody>();
            rb->setMass(0.1f);
            rb->setVelocity(randomVelocity());
            b->addComponent<CircleCollider>(0.15f)->setIsTrigger(true);
            b->addComponent<Flyer>();
        }
        // Ten steps are 0.2 s of play, spent here so that the timed loop doesn't pay for them.
        for (int i = 0; i < 10; ++i) world.tick();  // started, shapes placed, first contacts made
    }
    ~Battle() { Time::reset(); }
};

// The same bodies and shapes on a bare Box2D world: stepping and wrapping only.
struct BareBox2D {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> bullets;

    // CreateFixture clones the shape, so the local one may go out of scope. As a sensor it reports
    // overlaps without pushing, and the filter lets two shapes meet only if each one's mask holds
    // the other's category.
    static b2Fixture* circle(b2Body* body, float radius, b2Vec2 at, Layer layer, const LayerCollisionMatrix& m) {
        b2CircleShape shape;
        shape.m_radius = radius;
        shape.m_p = at;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.isSensor = true;
        fd.density = 1;
        fd.filter.categoryBits = uint16_t(maskOf(layer));
        fd.filter.maskBits = uint16_t(m.mask(layer));
        return body->CreateFixture(&fd);
    }

    BareBox2D() {
        // Same seed as the battle, and the same drawing order: enemies before bullets, position
        // before velocity.
        Random::seed(1);
        LayerCollisionMatrix m;
        BattleLayers::apply(m);
        // Otherwise bodies slowed by damping could fall asleep and drop out of the measured work.
        world.SetAllowSleeping(false);
        // One definition serves all the bodies. CreateBody copies it, so later changes affect only
        // bodies made afterwards, and fields left alone carry over.
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.linearDamping = 1;
        b2Body* base = world.CreateBody(&def);
        for (int ring = 0; ring <= 2; ++ring)
            for (int i = 0; i < (ring == 0 ? 1 : 6 * ring); ++i) {
                // The added 1 for ring 0 avoids dividing by zero. Ring 2 puts 12 blocks 30 degrees
                // apart at distance 1.732, so i = 3 sits at 90 degrees.
                Vec2 p = Vec2{0, 0.866f * float(ring)}.rotated(360.0f * float(i) / float(6 * ring + (ring == 0)));
                circle(base, 0.45f, {p.x, p.y}, Layer::PLAYER, m);
            }
        circle(base, 6, {0, 0}, Layer::RADER_PLAYER, m);
        for (int i = 0; i < kEnemies; ++i) {
            Vec2 p = randomPoint(), v = randomVelocity() * 0.2f;
            def.position = {p.x, p.y};
            def.linearVelocity = {v.x, v.y};
            def.linearDamping = 0.5f;
            b2Body* e = world.CreateBody(&def);
            circle(e, 0.6f, {0, 0}, Layer::ENEMY, m);
            circle(e, 4, {0, 0}, Layer::RADER_ENEMY, m);
        }
        // The definition still holds the enemies' 0.5, which would slow the bullets down.
        def.linearDamping = 0;
        for (int i = 0; i < kBullets; ++i) {
            Vec2 p = randomPoint(), v = randomVelocity();
            def.position = {p.x, p.y};
            def.linearVelocity = {v.x, v.y};
            b2Body* b = world.CreateBody(&def);
            circle(b, 0.15f, {0, 0}, Layer::PLAYER_BULLET, m);
            bullets.push_back(b);
        }
        for (int i = 0; i < 10; ++i) step();
    }
    void step() {
        world.Step(kStep, 8, 3);
        for (b2Body* b : bullets) {
            Vec2 p{b->GetPosition().x, b->GetPosition().y};
            Vec2 w = wrapped(p);
            // Moves the body after Step has returned, as Box2D refuses transforms while stepping.
            // Velocity is untouched, so the bullet flies on.
            if (w != p) b->SetTransform({w.x, w.y}, b->GetAngle());
        }
    }
};

void BM_BattleFrame(benchmark::State& state) {
    Battle battle;
    // Read after the set-up, so building and warming up the battle stay out of the count.
    long before = bench::g_allocations;
    for (auto _ : state) battle.world.tick();
    // A plain mean over the timed frames: 50 allocations in 100 frames read 0.5, and a single
    // costly frame isn't shown apart.
    state.counters["allocs_per_frame"] = double(bench::g_allocations - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

void BM_Box2DStepAlone(benchmark::State& state) {
    BareBox2D bare;
    long before = bench::g_allocations;
    for (auto _ : state) bare.step();
    // The counter sees calls of operator new, not memory taken directly from malloc.
    state.counters["allocs_per_frame"] = double(bench::g_allocations - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Box2DStepAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
