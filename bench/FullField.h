#pragma once
// The full field the battle benchmarks share: the start wave of 170 enemies (their pools, radars and
// states) round the player's base of 19 blocks whose cannons fire in 5x overhit, stepped one physics
// step (1/50 s) a frame. Programs add their own actors (intruding bases...) to `world` after it is built.
//
// Beside it, what a bare Box2D world needs to play the same physics: FieldRecording notes, frame by
// frame, every body the field has (its shapes as Box2D would hold them), the ones that came and went,
// and the velocities the game left on each; FieldReplay plays that back on a b2World, which is the floor
// the field's frame is measured against.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unordered_map>
#include <vector>

#include "BareBox2D.h"
#include "HexBase.h"
#include "battle/BulletPrefabs.h"
#include "battle/CannonPrefabs.h"
#include "battle/EffectPrefabs.h"
#include "battle/EnemyManager.h"
#include "battle/EnemyPrefabs.h"
#include "battle/ItemPrefabs.h"
#include "battle/NumberPrefabs.h"
#include "battle/SceneGame.h"
#include "battle/UnitManager.h"
#include "engine/Settings.h"
#include "progression/CannonManager.h"

namespace bench {

constexpr float kFieldStep = 1.0f / 50;

// A settings folder of the field's own, so the battle's autosave never writes over a player's save.
struct FieldHome {
    std::filesystem::path path;
    FieldHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "karbel-field-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        engine::Settings::useFolder(path);
    }
    ~FieldHome() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct FullField {
    FieldHome home;
    engine::SteppedClock clock{kFieldStep};
    engine::World world;
    engine::World::Scope scope{world};
    SceneGame* game = nullptr;
    EnemyManager* enemies = nullptr;
    Unit* player = nullptr;

    // warmUpFrames: the wave made, arrivals over, first volleys out.
    explicit FullField(int warmUpFrames = 30) {
        using namespace engine;
        startBattleWorld(world, clock, kFieldStep);
        BulletPrefabs::add();
        CannonPrefabs::add();
        EffectPrefabs::add();
        EnemyPrefabs::add();
        NumberPrefabs::add();
        ItemPrefabs::add();

        game = world.create("SceneGame")->addComponent<SceneGame>();
        world.create("UnitManager")->addComponent<UnitManager>();
        enemies = world.create("EnemyManager")->addComponent<EnemyManager>();

        player = makeHexBase(world, 1000000, CannonManager::getInstance().getCannonInfo(0, 10));
        game->setPlayerUnit(player->gameObject());
        player->msv_OverHit5xTime.set(1e9f);

        enemies->makeStart();
        for (int i = 0; i < warmUpFrames; ++i) world.tick();
    }
    ~FullField() { engine::Time::reset(); }

    int enemyCount() const { return enemies->countEnemy(ENEMYSIZE_SMALL) + enemies->countEnemy(ENEMYSIZE_MEDIUM); }
};

// One body of the field as Box2D holds it: where it is, how it moves, and its shapes.
struct BodyCopy {
    b2BodyDef def;
    std::vector<b2CircleShape> circles;
    std::vector<b2PolygonShape> boxes;
    std::vector<b2FixtureDef> fixtures;  // shape pointers are set when the body is made
    std::vector<bool> circleFixture;     // per fixture: a circle (else a box), in order
    float mass = 0;                      // dynamic bodies: the game's mass, not the shapes' area
};

// Every frame of a stretch of the field: bodies that appeared (by key), bodies that went, and the
// velocity of every live body when the frame ended (what the next step starts from).
class FieldRecording {
public:
    struct Motion {
        const void* key;
        b2Vec2 velocity;
        float spin;
    };
    struct Frame {
        std::vector<std::pair<const void*, BodyCopy>> came;
        std::vector<const void*> went;
        std::vector<Motion> motion;
    };

    // Records `frames` frames of the field from now on, each after its tick; times the ticks alone.
    FieldRecording(FullField& field, int frames) {
        m_Start = snapshot(field.world);
        std::unordered_map<const void*, Seen> before = m_Start;
        for (int f = 0; f < frames; ++f) {
            const double started = engine::threadCpuSeconds();
            field.world.tick();
            mf_TickSeconds += engine::threadCpuSeconds() - started;
            std::unordered_map<const void*, Seen> now = snapshot(field.world);
            Frame frame;
            for (auto& [key, seen] : before) {
                auto it = now.find(key);
                if (it == now.end() || respawned(seen, it->second)) frame.went.push_back(key);
            }
            for (auto& [key, seen] : now) {
                auto it = before.find(key);
                if (it == before.end() || respawned(it->second, seen)) frame.came.emplace_back(key, seen.copy);
                frame.motion.push_back({key, seen.copy.def.linearVelocity, seen.copy.def.angularVelocity});
            }
            m_Frames.push_back(std::move(frame));
            before = std::move(now);
        }
    }

    const std::vector<Frame>& frames() const { return m_Frames; }
    // The game's own frame over the recorded stretch, in CPU seconds.
    double tickSeconds() const { return m_Frames.empty() ? 0 : mf_TickSeconds / double(m_Frames.size()); }
    // The bodies alive when the recording began.
    std::vector<std::pair<const void*, BodyCopy>> start() const {
        std::vector<std::pair<const void*, BodyCopy>> out;
        for (auto& [key, seen] : m_Start) out.emplace_back(key, seen.copy);
        return out;
    }

private:
    struct Seen {
        BodyCopy copy;
        size_t shapes = 0;
    };

    // A pooled body switched off and on again within one frame is a new body where it reappears.
    static bool respawned(const Seen& was, const Seen& is) {
        const b2Vec2 expected = was.copy.def.position + kFieldStep * was.copy.def.linearVelocity;
        return (is.copy.def.position - expected).Length() > 1.0f || was.shapes != is.shapes;
    }

    static std::unordered_map<const void*, Seen> snapshot(engine::World& field) {
        using namespace engine;
        const LayerCollisionMatrix& matrix = PhysicsWorld::of(field).layerCollisionMatrix();
        std::unordered_map<const void*, Seen> bodies;
        field.forEachComponent([&](Component& c) {
            auto* shape = dynamic_cast<Collider*>(&c);
            if (!shape || !shape->isActiveAndEnabled()) return;
            Rigidbody* rb = shape->attachedRigidbody();
            const void* key = rb ? static_cast<const void*>(rb) : static_cast<const void*>(shape);
            GameObject* carrier = rb ? rb->gameObject() : shape->gameObject();
            auto [it, made] = bodies.try_emplace(key);
            if (made) describeBody(it->second.copy, rb, carrier);
            addShape(it->second.copy, *shape, carrier, matrix);
            ++it->second.shapes;
        });
        return bodies;
    }

    static void describeBody(BodyCopy& copy, const engine::Rigidbody* rb, const engine::GameObject* carrier) {
        copy.def = bodyDefOf(rb, carrier);
        if (rb) copy.mass = rb->mass();
    }

    static void addShape(BodyCopy& copy, const engine::Collider& shape, const engine::GameObject* carrier,
                         const engine::LayerCollisionMatrix& matrix) {
        b2CircleShape circle;
        b2PolygonShape box;
        b2FixtureDef fd;
        if (!fixtureOf(shape, carrier, matrix, circle, box, fd)) return;
        const bool isCircle = fd.shape == &circle;
        if (isCircle)
            copy.circles.push_back(circle);
        else
            copy.boxes.push_back(box);
        copy.circleFixture.push_back(isCircle);
        fd.shape = nullptr;  // set when the body is made
        copy.fixtures.push_back(fd);
    }

    std::unordered_map<const void*, Seen> m_Start;
    std::vector<Frame> m_Frames;
    double mf_TickSeconds = 0;
};

// A recording played on a bare b2World: the same bodies come and go, with the same velocities, one
// Box2D step a frame. Box2D's contact begin/end callbacks are counted (the game's physics queues them).
class FieldReplay : public b2ContactListener {
public:
    // keepLayer: false for a layer whose shapes are left out (to see what they cost).
    template <class Keep>
    FieldReplay(const FieldRecording& recording, Keep keepLayer) : mr_Recording(recording), m_Keep(keepLayer) {
        m_World.SetContactListener(this);
        m_World.SetAllowSleeping(false);  // as the game's physics
        restart();
    }
    // Back to the first frame: every body of the start made again.
    void restart() {
        for (auto& [key, body] : m_Live) m_World.DestroyBody(body);
        m_Live.clear();
        for (auto& [key, copy] : mr_Recording.start()) m_Live[key] = make(copy);
        mn_Frame = 0;
    }
    bool finished() const { return mn_Frame >= mr_Recording.frames().size(); }

    // The next frame's Box2D step, after its bodies came and went; then the velocities the game set.
    void step() {
        const FieldRecording::Frame& frame = mr_Recording.frames()[mn_Frame++];
        m_World.Step(kFieldStep, 8, 3);
        for (const void* key : frame.went) {
            auto it = m_Live.find(key);
            if (it == m_Live.end()) continue;
            m_World.DestroyBody(it->second);
            m_Live.erase(it);
        }
        for (auto& [key, copy] : frame.came) m_Live[key] = make(copy);
        for (const FieldRecording::Motion& m : frame.motion) {
            auto it = m_Live.find(m.key);
            if (it == m_Live.end()) continue;
            it->second->SetLinearVelocity(m.velocity);
            it->second->SetAngularVelocity(m.spin);
        }
    }

    int bodies() const { return m_World.GetBodyCount(); }
    long contacts() const { return mn_Contacts; }
    void BeginContact(b2Contact*) override { ++mn_Contacts; }
    void EndContact(b2Contact*) override { ++mn_Contacts; }

private:
    b2Body* make(const BodyCopy& copy) {
        b2Body* body = m_World.CreateBody(&copy.def);
        size_t circle = 0, box = 0;
        for (size_t i = 0; i < copy.fixtures.size(); ++i) {
            b2FixtureDef fd = copy.fixtures[i];
            fd.shape = copy.circleFixture[i] ? static_cast<const b2Shape*>(&copy.circles[circle++])
                                             : static_cast<const b2Shape*>(&copy.boxes[box++]);
            if (m_Keep(fd.filter.categoryBits)) body->CreateFixture(&fd);
        }
        if (body->GetType() == b2_dynamicBody) {
            b2MassData md;
            body->GetMassData(&md);
            const float scale = md.mass > 0 ? copy.mass / md.mass : 1;
            md.I *= scale;
            md.mass = copy.mass;
            body->SetMassData(&md);
        }
        return body;
    }

    const FieldRecording& mr_Recording;
    std::function<bool(uint16_t)> m_Keep;
    b2World m_World{b2Vec2(0, 0)};
    std::unordered_map<const void*, b2Body*> m_Live;
    size_t mn_Frame = 0;
    long mn_Contacts = 0;
};

// Steps the replay as the benchmark's timed loop, from the start again whenever it ran out, and reports
// the floor beside the game's own frame over the same stretch: floor_us, game_frame_us, their ratio
// game_per_floor, the replay's bodies and its contacts per step.
inline void measureFloor(benchmark::State& state, const FieldRecording& recording, FieldReplay& replay) {
    long steps = 0;
    double stepping = 0;
    for (auto _ : state) {
        if (replay.finished()) {
            state.PauseTiming();
            replay.restart();
            state.ResumeTiming();
        }
        const double started = engine::threadCpuSeconds();
        replay.step();
        stepping += engine::threadCpuSeconds() - started;
        ++steps;
    }
    const double floor = stepping / double(std::max<long>(steps, 1));
    state.counters["floor_us"] = floor * 1e6;
    state.counters["game_frame_us"] = recording.tickSeconds() * 1e6;
    state.counters["game_per_floor"] = floor > 0 ? recording.tickSeconds() / floor : 0;
    state.counters["bodies"] = double(replay.bodies());
    state.counters["contacts_per_step"] = double(replay.contacts()) / double(std::max<long>(steps, 1));
}

}  // namespace bench
