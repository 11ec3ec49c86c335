// A full field: the start wave of 170 enemies (their pools, radars and states) round the player's
// base of 19 blocks whose cannons fire in 5x overhit, one frame at a time. Beside it, in the same run:
// the same bodies and shapes copied onto a bare Box2D world and stepped alone (the floor no game can
// go under), and our physics layer stepping the field's world without the game's updates.
// A frame lasts one physics step (1/50 s) in all three.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "HexBase.h"
#include "battle/BattleLayers.h"
#include "battle/BulletPrefabs.h"
#include "battle/Cannon.h"
#include "battle/CannonPrefabs.h"
#include "battle/EffectPrefabs.h"
#include "battle/EnemyManager.h"
#include "battle/EnemyPrefabs.h"
#include "battle/ItemPrefabs.h"
#include "battle/NumberPrefabs.h"
#include "battle/SceneGame.h"
#include "battle/Unit.h"
#include "battle/UnitManager.h"
#include "battle/UnitSubBlock.h"
#include "data/GameData.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "progression/CannonManager.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 50;

struct Field {
    SteppedClock clock{kStep};
    World world;
    World::Scope scope{world};
    EnemyManager* enemies = nullptr;

    Field() {
        bench::startBattleWorld(world, clock, kStep);
        BulletPrefabs::add();
        CannonPrefabs::add();
        EffectPrefabs::add();
        EnemyPrefabs::add();
        NumberPrefabs::add();
        ItemPrefabs::add();

        SceneGame* game = world.create("SceneGame")->addComponent<SceneGame>();
        UnitManager* units = world.create("UnitManager")->addComponent<UnitManager>();
        enemies = world.create("EnemyManager")->addComponent<EnemyManager>();

        Unit* unit = bench::makeHexBase(world, 1000000, CannonManager::getInstance().getCannonInfo(0, 10));
        GameObject* base = unit->gameObject();
        game->setPlayerUnit(base);
        unit->msv_OverHit5xTime.set(1e9f);
        (void)units;

        enemies->makeStart();
        for (int i = 0; i < 30; ++i) world.tick();  // wave made, arrivals over, first volleys out
    }
    ~Field() { Time::reset(); }
};

// Box2D reports every contact that begins or ends; the game's physics queues them, this only counts.
class ContactCounter : public b2ContactListener {
public:
    int count = 0;
    void BeginContact(b2Contact*) override { ++count; }
    void EndContact(b2Contact*) override { ++count; }
};

// The field's bodies and live shapes on a bare b2World: each body where its object stands with its
// velocity, damping and mass; each shape a fixture with its size, sensor flag and layer filter, on its
// carrier's body or, without one, on a static body of its own.
struct BareBox2D {
    static constexpr float kDegToRad = 3.14159265f / 180;
    struct Start {
        b2Body* body;
        b2Vec2 position;
        float angle;
        b2Vec2 velocity;
        float spin;
    };

    b2World world{b2Vec2(0, 0)};
    ContactCounter contacts;
    std::vector<Start> starts;
    int fixtures = 0;

    explicit BareBox2D(World& field) {
        world.SetContactListener(&contacts);
        const LayerCollisionMatrix& matrix = PhysicsWorld::of(field).layerCollisionMatrix();
        std::unordered_map<const Rigidbody*, b2Body*> carried;
        std::vector<Collider*> shapes;
        field.forEachComponent([&](Component& c) {
            if (auto* shape = dynamic_cast<Collider*>(&c); shape && shape->isActiveAndEnabled()) shapes.push_back(shape);
        });
        for (Collider* shape : shapes) {
            Rigidbody* rb = shape->attachedRigidbody();
            GameObject* carrier = rb ? rb->gameObject() : shape->gameObject();
            b2Body*& body = carried[rb];
            if (!rb || !body) body = makeBody(rb, carrier);
            addFixture(body, *shape, carrier, matrix);
        }
        for (auto& [rb, body] : carried)
            if (rb && body->GetType() == b2_dynamicBody) {
                b2MassData md;
                body->GetMassData(&md);
                const float scale = md.mass > 0 ? rb->mass() / md.mass : 1;
                md.I *= scale;
                md.mass = rb->mass();
                body->SetMassData(&md);
            }
    }

    b2Body* makeBody(const Rigidbody* rb, const GameObject* carrier) {
        b2BodyDef def;
        def.position = {carrier->position().x, carrier->position().y};
        def.angle = carrier->rotation() * kDegToRad;
        if (rb) {
            def.type = rb->bodyType() == BodyType::Dynamic     ? b2_dynamicBody
                       : rb->bodyType() == BodyType::Kinematic ? b2_kinematicBody
                                                               : b2_staticBody;
            def.linearVelocity = {rb->velocity().x, rb->velocity().y};
            def.angularVelocity = rb->angularVelocity() * kDegToRad;
            def.linearDamping = rb->linearDrag();
            def.angularDamping = rb->angularDrag();
            def.gravityScale = rb->gravityScale();
            def.fixedRotation = rb->fixedRotation();
        }
        b2Body* body = world.CreateBody(&def);
        starts.push_back({body, def.position, def.angle, def.linearVelocity, def.angularVelocity});
        return body;
    }

    void addFixture(b2Body* body, const Collider& shape, const GameObject* carrier, const LayerCollisionMatrix& matrix) {
        const GameObject* o = shape.gameObject();
        const Vec2 scale{std::fabs(o->lossyScale().x), std::fabs(o->lossyScale().y)};
        const Vec2 centre = (o->position() - carrier->position()).rotated(-carrier->rotation()) +
                            Vec2{shape.offset().x * scale.x, shape.offset().y * scale.y};
        b2CircleShape circle;
        b2PolygonShape box;
        b2FixtureDef fd;
        if (auto* c = dynamic_cast<const CircleCollider*>(&shape)) {
            circle.m_p = {centre.x, centre.y};
            circle.m_radius = c->radius() * std::max(scale.x, scale.y);
            fd.shape = &circle;
        } else if (auto* b = dynamic_cast<const BoxCollider*>(&shape)) {
            box.SetAsBox(b->size().x * scale.x / 2, b->size().y * scale.y / 2, {centre.x, centre.y},
                         (o->rotation() - carrier->rotation()) * kDegToRad);
            fd.shape = &box;
        } else {
            return;
        }
        fd.isSensor = shape.isTrigger();
        fd.density = 1;
        fd.filter.categoryBits = uint16_t(maskOf(o->layer()));
        fd.filter.maskBits = uint16_t(matrix.mask(o->layer()));
        body->CreateFixture(&fd);
        ++fixtures;
    }

    // Back to where the copy began: bullets that would have ended their lives fly on here.
    void rewind() {
        for (const Start& s : starts) {
            s.body->SetTransform(s.position, s.angle);
            s.body->SetLinearVelocity(s.velocity);
            s.body->SetAngularVelocity(s.spin);
        }
    }
};

void BM_FieldFrame(benchmark::State& state) {
    Field field;
    for (auto _ : state) field.world.tick();
    state.counters["enemies"] = double(field.enemies->countEnemy(ENEMYSIZE_SMALL) + field.enemies->countEnemy(ENEMYSIZE_MEDIUM));
    state.counters["objects"] = double(field.world.objectCount());
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

void BM_FieldPhysicsAlone(benchmark::State& state) {
    Field field;
    PhysicsWorld& physics = PhysicsWorld::of(field.world);
    for (auto _ : state) physics.step(kStep);
    state.counters["bodies"] = double(physics.bodyCount());
}
BENCHMARK(BM_FieldPhysicsAlone)->Unit(benchmark::kMicrosecond);

void BM_FieldBareBox2D(benchmark::State& state) {
    Field field;
    BareBox2D bare(field.world);
    // Every this many steps the field is put back as it was (0: never): bullets that the game would
    // have ended fly on out of the crowd, and enemies the game would keep pushing come to rest.
    const int rewindEvery = int(state.range(0));
    int steps = 0;
    for (auto _ : state) {
        bare.world.Step(kStep, 8, 3);
        if (rewindEvery > 0 && ++steps % rewindEvery == 0) {
            state.PauseTiming();
            bare.rewind();
            state.ResumeTiming();
        }
    }
    state.counters["bodies"] = double(bare.world.GetBodyCount());
    state.counters["fixtures"] = double(bare.fixtures);
    state.counters["contacts_per_step"] = double(bare.contacts.count) / double(std::max<int64_t>(state.iterations(), 1));
}
// A second of flight (as long as most bullets live), and flying on for good.
BENCHMARK(BM_FieldBareBox2D)->Arg(50)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
