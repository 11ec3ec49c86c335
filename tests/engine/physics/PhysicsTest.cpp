#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Writes every physics callback it gets as "<kind> <other object's name>".
class Recorder : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void onTriggerEnter(Collider& c) override { add("enter", c); }
    void onTriggerStay(Collider& c) override { add("stay", c); }
    void onTriggerExit(Collider& c) override { add("exit", c); }
    void onCollisionEnter(Collider& c) override { add("hit", c); }

private:
    void add(const char* kind, Collider& c) { log->push_back(std::string(kind) + " " + c.gameObject()->name()); }
};

// Hears what its base class hears, overriding nothing itself.
class QuietRecorder : public Recorder {};

// A world stepped exactly: each tick is one fixed step of 1/50 s.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : scope(world) {
        Time::reset();
        Time::useClock(clock);
        Time::setFixedDeltaTime(0.02f);
    }
    ~PhysicsTest() override { Time::reset(); }

    GameObject* make(const std::string& name, Vec2 at, Layer layer = Layer::Default) {
        GameObject* o = world.create(name);
        o->setPosition(at);
        o->setLayer(layer);
        return o;
    }
    // A moving sensor: a dynamic body with a circle trigger that records what it meets.
    GameObject* probe(const std::string& name, Vec2 at, Vec2 velocity, Layer layer = Layer::Default) {
        GameObject* o = make(name, at, layer);
        auto* rb = o->addComponent<Rigidbody>();
        rb->setGravityScale(0);
        rb->setVelocity(velocity);
        o->addComponent<CircleCollider>(0.25f)->setIsTrigger(true);
        o->addComponent<Recorder>()->log = &log;
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick();
    }
    // Callbacks seen so far, then forgotten.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    SteppedClock clock{0.02};
    World world;
    World::Scope scope;
    PhysicsWorld& physics = PhysicsWorld::of(world);
    std::vector<std::string> log;
};

TEST_F(PhysicsTest, TriggerEntersStaysAndExitsOnceEach) {
    // A probe flies through a static box (no Rigidbody) at half a unit a step.
    make("wall", {0, 0})->addComponent<BoxCollider>(Vec2{1, 1});
    probe("probe", {-2, 0}, {25, 0});

    frames(40);
    std::vector<std::string> seen = take();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "enter wall");
    EXPECT_EQ(seen.back(), "exit wall");
    int enters = 0, exits = 0, stays = 0;
    for (const auto& s : seen) {
        enters += s == "enter wall";
        exits += s == "exit wall";
        stays += s == "stay wall";
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    // Touching for 1.5 units at half a unit a step: a stay on each step after the enter's.
    EXPECT_EQ(stays, 2);
    EXPECT_EQ(int(seen.size()), enters + stays + exits);
    // The probe ended where its body flew it.
    EXPECT_NEAR(world.find("probe")->position().x, -2 + 25 * 0.02f * 40, 1e-3);
}

// Only the components whose type handles a callback are called for it, and a handler a base class gives counts.
TEST_F(PhysicsTest, CallbacksReachHandlersInheritedFromABaseClass) {
    GameObject* a = probe("a", {0, 0}, {});
    a->getComponent<Recorder>()->setEnabled(false);
    a->addComponent<QuietRecorder>()->log = &log;
    make("b", {0.3f, 0})->addComponent<CircleCollider>(0.25f);
    frames(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"enter b", "stay b"}));
    world.find("b")->setPosition({5, 0});
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"exit b"}));
}

TEST_F(PhysicsTest, BothObjectsOfAPairHearIt) {
    GameObject* box = make("box", {0, 0});
    box->addComponent<BoxCollider>()->setIsTrigger(true);
    std::vector<std::string> boxLog;
    box->addComponent<Recorder>()->log = &boxLog;
    probe("probe", {0, 0}, {});

    frames(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"enter box", "stay box"}));
    EXPECT_EQ(boxLog, (std::vector<std::string>{"enter probe", "stay probe"}));
}

TEST_F(PhysicsTest, SwitchingAColliderOffAndOnReportsAFreshEnter) {
    auto* zone = make("zone", {0, 0})->addComponent<CircleCollider>(2.0f);
    probe("probe", {0.5f, 0}, {});

    frames(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"enter zone", "stay zone"}));

    zone->setEnabled(false);
    frames(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"exit zone"}));

    zone->setEnabled(true);
    frames(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"enter zone", "stay zone"}));

    // Deactivating the object works the same way, and so does the way back.
    zone->gameObject()->setActive(false);
    frames(1);
    zone->gameObject()->setActive(true);
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"exit zone", "enter zone"}));
}

TEST_F(PhysicsTest, ResizingOrMovingAShapeIsNoNewEnter) {
    auto* zone = make("zone", {0, 0})->addComponent<CircleCollider>(1.0f);
    probe("probe", {1.5f, 0}, {});
    frames(1);
    EXPECT_TRUE(take().empty());

    zone->setRadius(2.0f);  // now reaches the probe
    frames(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"enter zone", "stay zone"}));

    zone->setRadius(2.5f);
    zone->gameObject()->setPosition({0.2f, 0});
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"stay zone"}));

    // Sizes follow the object's scale.
    zone->gameObject()->setLocalScale({0.2f, 0.2f});
    frames(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"exit zone"}));
}

// Shapes that did not move are not placed again each step; these changes must all still reach Box2D.
TEST_F(PhysicsTest, ShapesFollowTheirParentsAndTheirOwnChangesAfterResting) {
    GameObject* holder = make("holder", {0, 0});
    GameObject* zone = world.create("zone", holder);
    zone->addComponent<CircleCollider>(0.5f)->setIsTrigger(true);
    probe("probe", {3, 0}, {});
    frames(3);  // placed, resting
    EXPECT_TRUE(take().empty());

    holder->setPosition({2.5f, 0});  // only the parent moves
    frames(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"enter zone", "stay zone"}));

    zone->setLayer(Layer::UI);  // a layer the probe's does not meet
    physics.layerCollisionMatrix().ignoreCollision(Layer::UI, Layer::Default);
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"exit zone"}));
    zone->setLayer(Layer::Default);
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"enter zone"}));

    holder->setLocalRotation(90);  // turned about the holder: the zone is unmoved, still inside
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"stay zone"}));
    holder->setLocalScale({0.1f, 0.1f});  // shrunk away from the probe
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"exit zone"}));

    // A shape on its own moving body is left as it is while the body only moves, but not once it grows.
    GameObject* mover = world.find("probe");
    mover->getComponent<Rigidbody>()->setVelocity({0, 1});
    frames(5);
    EXPECT_TRUE(take().empty());
    mover->setLocalScale({12, 12});  // 0.25 * 12 = 3: reaches the zone again
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"enter zone"}));
}

// A shape on a child standing at its body's origin is not placed again while the body only moves or turns;
// the child's own moves and sizes must still reach Box2D, in and out of that standing.
TEST_F(PhysicsTest, ShapesAtTheirBodysOriginRideAlongAndStillTakeTheirOwnChanges) {
    GameObject* carrier = make("carrier", {0, 0});
    auto* rb = carrier->addComponent<Rigidbody>();
    rb->setGravityScale(0);
    GameObject* ring = world.create("ring", carrier);
    ring->addComponent<CircleCollider>(0.5f)->setIsTrigger(true);
    ring->addComponent<Recorder>()->log = &log;
    make("post", {3, 0})->addComponent<CircleCollider>(0.25f);
    frames(3);
    EXPECT_TRUE(take().empty());

    ring->setLocalPosition({2.5f, 0});  // off the origin: onto the post
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"enter post"}));
    ring->setLocalPosition({0, 0});  // back on the origin
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"exit post"}));
    ring->setLocalScale({6, 6});  // grown onto it where it stands
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"enter post"}));
    ring->setLocalScale({1, 1});
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"exit post"}));

    rb->setAngularVelocity(90);
    rb->setVelocity({25, 0});  // 0.5 a step: the ring reaches the post in the fifth, heard after the next
    frames(5);
    EXPECT_TRUE(take().empty());
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"enter post"}));
}

// A ring carried by its body is left as placed while only the body moves; what changes the ring itself (its own
// place, a scale from above, being made solid) must still reach Box2D.
TEST_F(PhysicsTest, ACarriedShapeStillTakesItsOwnPlaceTheScaleAboveAndItsKind) {
    GameObject* carrier = make("carrier", {0, 0});
    carrier->addComponent<Rigidbody>()->setGravityScale(0);
    GameObject* ring = world.create("ring", carrier);
    auto* shape = ring->addComponent<CircleCollider>(0.5f);
    shape->setIsTrigger(true);
    ring->addComponent<Recorder>()->log = &log;
    GameObject* post = make("post", {3, 0});
    post->addComponent<CircleCollider>(0.25f);
    frames(2);
    const auto carry = [&] {  // the body moves a little: the ring rides along, placed as before
        carrier->setPosition(carrier->position() + Vec2{0, 0.01f});
        frames(2);
    };
    carry();
    EXPECT_TRUE(take().empty());

    ring->setLocalPosition({2.5f, 0});  // its own move onto the post
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"enter post"}));
    ring->setLocalPosition({0, 0});
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"exit post"}));
    carry();

    carrier->setLocalScale({6, 6});  // grown from above: 0.5 * 6 reaches the post
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"enter post"}));
    carrier->setLocalScale({1, 1});
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"exit post"}));
    carry();

    shape->setIsTrigger(false);  // made solid where it stands; then the post comes to it
    frames(1);
    post->setPosition({0.5f, 0});
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"hit post"}));
}

TEST_F(PhysicsTest, LayerMatrixKeepsIgnoredLayersApart) {
    physics.layerCollisionMatrix().ignoreCollision(Layer::PLAYER_BULLET, Layer::PLAYER);
    make("base", {0, 0}, Layer::PLAYER)->addComponent<BoxCollider>(Vec2{2, 2});
    make("enemy", {0, 0}, Layer::ENEMY)->addComponent<BoxCollider>(Vec2{2, 2});
    probe("bullet", {0, 0}, {}, Layer::PLAYER_BULLET);
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"enter enemy"}));

    // A bullet that changes sides meets what its new layer meets.
    world.find("bullet")->setLayer(Layer::OTHERPLAYER_BULLET);
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"enter base", "stay enemy"}));
}

TEST_F(PhysicsTest, SolidBodiesReportCollisionEnterAndPushEachOther) {
    GameObject* a = make("a", {-1, 0});
    auto* rb = a->addComponent<Rigidbody>();
    rb->setGravityScale(0);
    a->addComponent<CircleCollider>(0.5f);
    a->addComponent<Recorder>()->log = &log;
    make("wall", {1, 0})->addComponent<BoxCollider>(Vec2{1, 4});

    rb->setVelocity({5, 0});
    frames(20);
    std::vector<std::string> seen = take();
    EXPECT_EQ(seen, (std::vector<std::string>{"hit wall"}));
    EXPECT_LT(a->position().x, 0.0f + 0.01f);  // stopped at the wall's face at x = 0.5
}

TEST_F(PhysicsTest, NoStepWhileTimeStandsStill) {
    GameObject* p = probe("probe", {0, 0}, {10, 0});
    Time::setTimeScale(0);
    int steps = physics.stepCount();
    frames(5);
    EXPECT_EQ(physics.stepCount(), steps);
    EXPECT_EQ(p->position().x, 0.0f);

    Time::setTimeScale(1);
    frames(1);
    EXPECT_EQ(physics.stepCount(), steps + 1);
    EXPECT_FLOAT_EQ(physics.stepLength(), 0.02f);
    EXPECT_NEAR(p->position().x, 0.2f, 1e-4);
}

TEST_F(PhysicsTest, ImpulseChangesVelocityAtOnceAndForceActsForOneStep) {
    GameObject* o = make("body", {0, 0});
    auto* rb = o->addComponent<Rigidbody>();
    rb->setGravityScale(0);
    rb->setMass(2);
    o->addComponent<CircleCollider>(0.5f);

    rb->addForce({4, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5);  // impulse / mass

    rb->setVelocity({});
    rb->addForce({100, 0});
    frames(3);
    EXPECT_NEAR(rb->velocity().x, 100 / 2.0f * 0.02f, 1e-4);  // one step's worth, then no more

    // A kinematic body moves by its velocity alone and takes its object along.
    rb->setBodyType(BodyType::Kinematic);
    rb->setVelocity({0, 5});
    rb->addForce({0, 100}, ForceMode::Impulse);
    Vec2 from = o->position();
    frames(10);
    EXPECT_NEAR(o->position().y - from.y, 1.0f, 1e-4);
}

TEST_F(PhysicsTest, ChildShapesRideOnTheirParentsBody) {
    GameObject* base = make("base", {0, 0}, Layer::PLAYER);
    auto* rb = base->addComponent<Rigidbody>();
    rb->setGravityScale(0);
    GameObject* block = world.create("block", base);
    block->setLocalPosition({2, 0});
    block->setLayer(Layer::PLAYER);
    auto* shape = block->addComponent<CircleCollider>(0.5f);
    // A twin on the other side keeps the centre of mass at the base's origin.
    GameObject* twin = world.create("twin", base);
    twin->setLocalPosition({-2, 0});
    twin->addComponent<CircleCollider>(0.5f);
    rb->setAngularDrag(0);

    frames(1);
    EXPECT_EQ(shape->attachedRigidbody(), rb);
    // The base turns 45 degrees in one step: the block swings from (2, 0) to (√2, √2).
    rb->setAngularVelocity(45 / 0.02f);
    frames(1);
    rb->setAngularVelocity(0);
    EXPECT_NEAR(base->rotation(), 45, 1e-3);
    EXPECT_NEAR(block->position().x, 1.41421f, 1e-3);
    EXPECT_NEAR(block->position().y, 1.41421f, 1e-3);
    EXPECT_EQ(physics.overlapPoint({1.41421f, 1.41421f}, maskOf(Layer::PLAYER)), shape);
    EXPECT_EQ(physics.overlapPoint({2, 0}, maskOf(Layer::PLAYER)), nullptr);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestShapeOnTheMask) {
    make("near", {3, 0}, Layer::ENEMY)->addComponent<BoxCollider>(Vec2{1, 1});
    make("far", {6, 0}, Layer::CAMERA_BOUND)->addComponent<BoxCollider>(Vec2{1, 1});
    make("trigger", {8, 0}, Layer::ITEM)->addComponent<CircleCollider>(0.5f)->setIsTrigger(true);

    auto hit = physics.raycast({0, 0}, {1, 0}, 1000, maskOf(Layer::CAMERA_BOUND));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->name(), "far");
    EXPECT_NEAR(hit->point.x, 5.5f, 1e-4);
    EXPECT_NEAR(hit->distance, 5.5f, 1e-4);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4);

    hit = physics.raycast({0, 0}, {1, 0}, 1000, maskOf(Layer::ENEMY) | maskOf(Layer::CAMERA_BOUND));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->name(), "near");

    // Triggers count; an unlimited ray reaches them; a short one stops before.
    hit = physics.raycast({0, 0}, {1, 0}, std::numeric_limits<float>::infinity(), maskOf(Layer::ITEM));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->name(), "trigger");
    EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 7, maskOf(Layer::ITEM)));
    EXPECT_FALSE(physics.raycast({0, 0}, {0, 1}, 1000, kAllLayers));
    EXPECT_FALSE(physics.raycast({0, 0}, {0, 0}, 1000, kAllLayers));
}

// Counts what one probe meets.
class Tally : public Component {
public:
    int enters = 0, exits = 0, stays = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerStay(Collider&) override { ++stays; }
    void onTriggerExit(Collider&) override { ++exits; }
};

TEST_F(PhysicsTest, ManyPairsComingAndGoingAreCountedExactly) {
    // 300 probes sweep through a row of 30 zones: hundreds of pairs live at once and churn each step.
    const int zones = 30, probes = 300;
    physics.layerCollisionMatrix().ignoreCollision(Layer::PLAYER_BULLET, Layer::PLAYER_BULLET);
    for (int i = 0; i < zones; ++i) make("zone", {float(i) * 2, 0})->addComponent<CircleCollider>(0.6f);
    std::vector<Tally*> tallies;
    for (int i = 0; i < probes; ++i) {
        GameObject* p = make("probe", {-3 - float(i % 7) * 0.3f, float(i % 11) * 0.05f - 0.25f}, Layer::PLAYER_BULLET);
        auto* rb = p->addComponent<Rigidbody>();
        rb->setVelocity({25, 0});
        p->addComponent<CircleCollider>(0.1f)->setIsTrigger(true);
        tallies.push_back(p->addComponent<Tally>());
    }
    frames(150);  // 75 units: past the last zone at x = 58
    for (const Tally* t : tallies) {
        ASSERT_EQ(t->enters, zones);
        ASSERT_EQ(t->exits, zones);
        ASSERT_GT(t->stays, 0);
    }
}

TEST_F(PhysicsTest, DestroyedObjectsLeaveNoDanglingPairs) {
    make("zone", {0, 0})->addComponent<CircleCollider>(2.0f);
    GameObject* p = probe("probe", {0, 0}, {});
    frames(2);
    take();
    world.destroy(world.find("zone"));
    frames(1);  // the zone is still there during this frame's step, and freed at its end
    EXPECT_EQ(take(), (std::vector<std::string>{"stay zone"}));
    frames(3);
    EXPECT_EQ(take(), std::vector<std::string>{});
    world.destroy(p);
    frames(1);
    EXPECT_EQ(physics.bodyCount(), 0u);
}

}  // namespace
