// Objects a pool keeps by parking them when they are destroyed, and renews as if newly made.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Commands.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

struct ParkRecorder : Recorder {
    using Recorder::Recorder;
    void onPark() override { note("onPark"); }
    void onRenew() override { note("onRenew"); }
};

class Parking : public EngineTest {};

TEST_F(Parking, ADestroyParksAtTheFrameEndAndRenewMakesItNewAgain) {
    GameObject* first = world.create("first");
    first->addComponent<Recorder>(&journal, "first");
    GameObject* pooled = world.create("pooled");
    pooled->addComponent<ParkRecorder>(&journal, "pooled");
    world.create("child", pooled)->addComponent<Recorder>(&journal, "child");
    GameObject* last = world.create("last");
    last->addComponent<Recorder>(&journal, "last");
    // Marks the root alone; its child is parked and renewed along with it.
    world.parkOnDestroy(pooled);
    int invoked = 0;
    // Due after one second, which is 30 frames at the fixture's step of 1/30 s. The 40 frames run
    // while the owner is parked pass that time, so a surviving call would show in invoked.
    invoke(pooled, 1.0f, [&] { ++invoked; });
    frames(1);
    journal.clear();

    world.destroy(pooled);
    EXPECT_TRUE(pooled->isDestroying());  // out of play at once, as any destroyed object
    EXPECT_FALSE(pooled->isParked());
    frames(1);
    EXPECT_FALSE(pooled->isDestroying());
    EXPECT_TRUE(pooled->isParked());
    EXPECT_FALSE(pooled->activeSelf());
    EXPECT_EQ(world.parkedObjectCount(), 2u);  // with its child
    // Parked objects still count as objects: first, pooled, child and last make 4.
    EXPECT_EQ(world.objectCount(), 4u);
    // The destroyed object still gets the update and lateUpdate of its last frame. Teardown comes
    // after them, disabling parent before child, and onPark follows once both are off.
    EXPECT_EQ(journal, (std::vector<std::string>{"first.update", "pooled.update", "child.update", "last.update",
                                                 "first.lateUpdate", "pooled.lateUpdate", "child.lateUpdate",
                                                 "last.lateUpdate", "pooled.onDisable", "child.onDisable",
                                                 "pooled.onPark"}));
    frames(40);
    EXPECT_EQ(invoked, 0);  // its delayed calls went as a destroyed owner's would

    journal.clear();
    world.renew(pooled, {3, 4}, 90);
    EXPECT_EQ(world.parkedObjectCount(), 0u);
    EXPECT_TRUE(pooled->activeInHierarchy());
    EXPECT_EQ(pooled->position(), (Vec2{3, 4}));
    EXPECT_FLOAT_EQ(pooled->rotation(), 90);
    frames(1);
    // Told first, then on; started again; called after everything made before it.
    EXPECT_EQ(journal, (std::vector<std::string>{"pooled.onRenew", "pooled.onEnable", "child.onEnable",
                                                 "pooled.start", "child.start", "first.update", "last.update",
                                                 "pooled.update", "child.update", "first.lateUpdate",
                                                 "last.lateUpdate", "pooled.lateUpdate", "child.lateUpdate"}));
    std::vector<GameObject*> roots;
    world.roots(roots);
    // Renewing moves the object to the end of the roots: it was made between first and last but
    // now stands after last, which is also its place in the update order.
    EXPECT_EQ(roots, (std::vector<GameObject*>{first, last, pooled}));

    // A scene change takes parked objects and pooled ones in play with everything else.
    world.destroy(pooled);
    frames(1);
    // The mark outlasts a renewal: this second destroy parks the object again without another
    // parkOnDestroy.
    ASSERT_TRUE(pooled->isParked());
    world.destroyAllExceptKept();
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_EQ(world.parkedObjectCount(), 0u);
}

TEST_F(Parking, AParkedColliderLeavesLikeADestroyedOneAndComesBackAsANewOne) {
    Time::setFixedDeltaTime(1.0f / 30);
    // Stays are not recorded, so a lasting overlap adds one entry, and a second enter means that
    // contact began anew.
    struct Toucher : Component {
        std::vector<std::string>* log;
        void onTriggerEnter(Collider& c) override { log->push_back("enter " + c.gameObject()->name()); }
        void onTriggerExit(Collider& c) override { log->push_back("exit " + c.gameObject()->name()); }
    };
    GameObject* wall = world.create("wall");
    wall->addComponent<BoxCollider>(Vec2{2, 2});
    wall->addComponent<Toucher>()->log = &journal;
    GameObject* pickup = world.create("pickup");
    pickup->addComponent<Rigidbody>()->setGravityScale(0);
    pickup->addComponent<CircleCollider>(0.5f)->setIsTrigger(true);
    world.parkOnDestroy(pickup);
    frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter pickup"}));

    world.destroy(pickup);
    frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter pickup"}));  // no exit from a shape torn down
    // Near enough to still overlap the wall. The expected second enter, with no exit between,
    // shows that the earlier contact was forgotten when the shape went.
    world.renew(pickup, {0.5f, 0}, 0);
    frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter pickup", "enter pickup"}));
}

// The proof that parking changes nothing: a field of shots that come and go (by timer, by hitting,
// with walls torn down and rebuilt beside them in the same frames), once with every shot destroyed and
// made anew and once with shots parked and renewed. Both must meet the same things in the same order
// and end in the same state, step for step.
struct Shot : Component {
    std::vector<std::string>* log = nullptr;
    int id = 0, life = 0, hits = 0;
    // A parked component keeps its fields, so the count must restart here. Left at 3 by an earlier
    // life, the next enter would make it 4, the test for 3 would not match and the shot would
    // outlive its freshly made twin.
    void onRenew() override { hits = 0; }
    void update() override {
        if (--life <= 0) world().destroy(gameObject());
    }
    void onTriggerEnter(Collider& c) override {
        log->push_back("s" + std::to_string(id) + " enter " + c.gameObject()->name());
        if (++hits == 3) world().destroy(gameObject());
    }
    void onTriggerStay(Collider& c) override { log->push_back("s" + std::to_string(id) + " stay " + c.gameObject()->name()); }
    void onTriggerExit(Collider& c) override { log->push_back("s" + std::to_string(id) + " exit " + c.gameObject()->name()); }
};

struct Field {
    bool pooled;
    std::vector<std::string> log;
    // The seed is the same in both runs. They stay comparable because they draw the same numbers
    // in the same order: neither searching the pool nor making a shot draws one.
    std::mt19937 rng{7};
    std::vector<Handle<GameObject>> pool, walls;
    int nextShot = 0, nextWall = 0;

    GameObject* wall(World& world) {
        GameObject* w = world.create("w" + std::to_string(nextWall++));
        // Whole-number coordinates from -4 to 4. The braces fix the order of the draws, x before
        // y.
        w->setPosition({float(rng() % 9) - 4, float(rng() % 9) - 4});
        w->addComponent<BoxCollider>(Vec2{0.6f, 0.6f});
        return w;
    }
    GameObject* shot(World& world, Vec2 at) {
        GameObject* s = nullptr;
        if (pooled)
            for (auto& h : pool)
                if (h.alive() && h->isParked()) {
                    s = h.get();
                    world.renew(s, at, 0);
                    break;
                }
        // Still empty when pooling is off or no pooled shot is parked, so the pool grows just when
        // its shots are all in play.
        if (!s) {
            s = world.create("shot");
            s->setPosition(at);
            s->addComponent<Rigidbody>()->setGravityScale(0);
            s->addComponent<CircleCollider>(0.3f)->setIsTrigger(true);
            s->addComponent<Shot>()->log = &log;
            if (pooled) {
                world.parkOnDestroy(s);
                pool.emplace_back(s);
            }
        }
        // Both routes meet here, and a renewed shot's old id, life and velocity are overwritten.
        // life comes out from 5 to 34 updates, and the velocity has length 4 in a direction of 0
        // to 359 degrees.
        auto* shot = s->getComponent<Shot>();
        shot->id = nextShot++;
        shot->life = 5 + int(rng() % 30);
        const float angle = float(rng() % 360);
        s->getComponent<Rigidbody>()->setVelocity(Vec2{4, 0}.rotated(angle));
        return s;
    }
    void frame(World& world, int f) {
        log.push_back("frame " + std::to_string(f));
        for (int i = int(rng() % 4); i > 0; --i) shot(world, {float(rng() % 7) - 3, float(rng() % 7) - 3});
        // In about one frame of three a wall is replaced, its slot in walls passing to the new one
        // so that twelve stay on record.
        if (rng() % 3 == 0) {
            Handle<GameObject>& w = walls[rng() % walls.size()];
            world.destroy(w.get());
            w = wall(world);
        }
        world.tick();
    }
};

TEST(ParkingField, ParkingAndRenewingPlaysExactlyAsDestroyingAndMaking) {
    auto play = [](bool pooled) {
        Time::reset();
        SteppedClock clock{1.0 / 30.0};
        Time::useClock(clock);
        Time::setFixedDeltaTime(0.02f);  // frames of none, one or two steps
        // Made before the world and kept past it, because the shots write to the field's log
        // through a bare pointer.
        auto field = std::make_unique<Field>();
        field->pooled = pooled;
        std::string state;
        {
            World world;
            World::Scope scope(world);
            for (int i = 0; i < 12; ++i) field->walls.emplace_back(field->wall(world));
            for (int f = 0; f < 400; ++f) field->frame(world, f);
            state = world.stateHash();
            // Differs between the runs by design, which is why the comparison below stops short of
            // the last entry.
            field->log.push_back("parked " + std::to_string(world.parkedObjectCount()));
        }
        Time::reset();
        return std::make_pair(field->log, state);
    };
    const auto [made, madeState] = play(false);
    const auto [parked, parkedState] = play(true);
    // Guards against an empty proof: the log must be long, and the pooled run must end with
    // something parked.
    ASSERT_GT(made.size(), 2000u);  // a busy field
    ASSERT_NE(parked.back(), "parked 0");
    for (size_t i = 0; i + 1 < std::min(made.size(), parked.size()); ++i)
        ASSERT_EQ(made[i], parked[i]) << "at entry " << i;
    EXPECT_EQ(madeState, parkedState);
}

}  // namespace
