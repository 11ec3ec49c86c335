/*
 * Checks the object model by running small component trees in a World and comparing the hooks they
 * record with an exact expected order. Most tests build objects through the fixture's world, step
 * it with frames, and read the shared journal, in which Recorder notes each hook it receives.
 * Activation hooks run at once inside the call that causes them, while start, update and
 * lateUpdate come from the frame step and destruction is finished at the end of a frame. Handles
 * are used to look at objects after they may be gone.
 */
#include "engine/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "EngineFixture.h"
#include "shared/Log.h"
#include "engine/Templates.h"

using namespace engine;

using Journal = std::vector<std::string>;

TEST_F(EngineTest, LifecycleRunsInOrderAcrossFramesAndDestruction) {
    Journal& j = journal;
    GameObject* o = world.create("o");
    o->addComponent<Recorder>(&j);
    // No frame has run yet: awake and onEnable were called from inside addComponent.
    EXPECT_EQ(j, (Journal{"r.awake", "r.onEnable"}));
    frames(2);
    EXPECT_EQ(j, (Journal{"r.awake", "r.onEnable", "r.start", "r.update", "r.lateUpdate", "r.update",
                          "r.lateUpdate"}));
    j.clear();
    Handle<GameObject> h = o;
    Handle<Recorder> hr = o->getComponent<Recorder>();
    // destroy only marks the object, so the next frame still gives it update and lateUpdate before
    // onDisable and onDestroy. Code in update may therefore run once more on an object that
    // activeAlive already reports as out of play.
    world.destroy(o);
    EXPECT_TRUE(h.alive()) << "destruction waits for the end of the frame";
    EXPECT_FALSE(h.activeAlive()) << "but the object is out of play at once";
    EXPECT_FALSE(hr.activeAlive());
    frames(1);
    EXPECT_EQ(j, (Journal{"r.update", "r.lateUpdate", "r.onDisable", "r.onDestroy"}));
    EXPECT_FALSE(h.alive());
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(EngineTest, ParentActivationCascadesAndStartRunsOnce) {
    Journal& j = journal;
    GameObject* parent = world.create("parent");
    GameObject* child = world.create("child", parent);
    auto* r = child->addComponent<Recorder>(&j);
    frames(1);
    j.clear();

    // Switching the parent leaves the child's own flag set and changes only its effective state,
    // which is why the child comes back by itself when the parent does.
    parent->setActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(r->isActiveAndEnabled());
    frames(1);
    parent->setActive(true);
    frames(1);
    EXPECT_EQ(j, (Journal{"r.onDisable", "r.onEnable", "r.update", "r.lateUpdate"})) << "no second start, no update while off";

    j.clear();
    // A component's own switch fires the same two hooks straight away. The frame in between adds
    // nothing to the journal, since a disabled component gets no update.
    r->setEnabled(false);
    frames(1);
    r->setEnabled(true);
    EXPECT_EQ(j, (Journal{"r.onDisable", "r.onEnable"}));
}

TEST_F(EngineTest, AwakeWaitsForFirstActivation) {
    Journal& j = journal;
    GameObject* parent = world.create("parent");
    parent->setActive(false);
    GameObject* child = world.create("child", parent);
    child->addComponent<Recorder>(&j);
    frames(2);
    EXPECT_TRUE(j.empty()) << "nothing runs on an object that was never active";
    parent->setActive(true);
    // The owed awake runs inside the parent's setActive, before any frame, and still ahead of
    // onEnable. The two earlier frames did not use up start either, so it follows as the third
    // entry.
    EXPECT_EQ(j, (Journal{"r.awake", "r.onEnable"}));
    frames(1);
    EXPECT_EQ(j.back(), "r.lateUpdate");
    EXPECT_EQ(j[2], "r.start");
}

// Made inside an update: it starts in the next frame's start phase, not during this frame.
struct Spawner : Component {
    explicit Spawner(Journal* j) : mp_Journal(j) {}
    void update() override {
        // The flag matters because the test runs two frames: without it the second update would
        // make another "late" object and add its awake and onEnable to the journal.
        if (!mbln_Done) gameObject()->world().create("late")->addComponent<Recorder>(mp_Journal, "late");
        mbln_Done = true;
    }
    Journal* mp_Journal;
    bool mbln_Done = false;
};

TEST_F(EngineTest, ComponentAddedDuringFrameStartsNextFrame) {
    Journal& j = journal;
    world.create("spawner")->addComponent<Spawner>(&j);
    frames(1);
    EXPECT_EQ(j, (Journal{"late.awake", "late.onEnable"}));
    frames(1);
    EXPECT_EQ(j, (Journal{"late.awake", "late.onEnable", "late.start", "late.update", "late.lateUpdate"}));
}

// Turns a later object off during its own update: the later one must not update in that frame.
struct Switcher : Component {
    void update() override {
        // The handle may be unset or its object gone, so it is tested before use.
        if (Handle<GameObject> t = mh_Target; t.alive()) t->setActive(false);
    }
    Handle<GameObject> mh_Target;
};

TEST_F(EngineTest, DeactivatedDuringFrameSkipsRestOfFrame) {
    Journal& j = journal;
    // The switch is made before its target because the test needs its update to come first. The
    // target has then passed the start phase but not its own update, so the journal goes from
    // r.start directly to r.onDisable.
    auto* s = world.create("switch")->addComponent<Switcher>();
    GameObject* target = world.create("target");
    target->addComponent<Recorder>(&j);
    s->mh_Target = target;
    frames(1);
    EXPECT_EQ(j, (Journal{"r.awake", "r.onEnable", "r.start", "r.onDisable"}));
}

TEST_F(EngineTest, DestroyTakesChildrenAndHandlesNeverDangle) {
    Journal& j = journal;
    GameObject* root = world.create("root");
    GameObject* mid = world.create("mid", root);
    GameObject* leaf = world.create("leaf", mid);
    leaf->addComponent<Recorder>(&j, "leaf");
    Handle<GameObject> hLeaf = leaf;
    Handle<Recorder> hRec = leaf->getComponent<Recorder>();
    // Only mid is named, yet leaf goes with it, one level further down. Root is the single object
    // left, and it must no longer list mid as a child.
    world.destroy(mid);
    frames(1);
    EXPECT_FALSE(hLeaf.alive());
    EXPECT_FALSE(hRec.alive());
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_EQ(world.objectCount(), 1u);
    EXPECT_EQ(j.back(), "leaf.onDestroy");

    // A new object may reuse the freed slot: the old handle must still read as gone.
    for (int i = 0; i < 8; ++i) world.create("again");
    EXPECT_FALSE(hLeaf.alive());
    EXPECT_FALSE(hRec.alive());
}

// alive asks whether the object still exists, activeAlive whether it is also in play. A parked
// object differs in just that second answer, and an empty handle gives false to both.
TEST_F(EngineTest, PooledObjectReadsInactiveButAlive) {
    GameObject* bullet = world.create("bullet");
    Handle<GameObject> h = bullet;
    bullet->setActive(false);
    EXPECT_TRUE(h.alive());
    EXPECT_FALSE(h.activeAlive());
    bullet->setActive(true);
    EXPECT_TRUE(h.activeAlive());
    Handle<GameObject> none;
    EXPECT_FALSE(none.alive());
    EXPECT_FALSE(none.activeAlive());
}

TEST_F(EngineTest, DestroyingOnlyAComponentKeepsTheObject) {
    Journal& j = journal;
    GameObject* o = world.create("o");
    auto* r = o->addComponent<Recorder>(&j);
    Handle<Recorder> h = r;
    // As with whole objects, the component stays alive until the frame ends but is out of play at
    // once. Its object must not be affected, neither now nor after the component is removed.
    world.destroy(r);
    EXPECT_TRUE(h.alive());
    EXPECT_FALSE(h.activeAlive());
    EXPECT_TRUE(o->handle().activeAlive()) << "its object stays in play";
    frames(1);
    EXPECT_FALSE(h.alive());
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(o->componentCount(), 0u);
    EXPECT_EQ(j.back(), "r.onDestroy");
}

// Reads its sibling in awake: a template's awake must see the whole built tree with its fields set.
struct Reader : Component {
    void awake() override {
        auto* r = gameObject()->getComponentInChildren<Recorder>();
        mstr_Seen = r ? r->mstr_Name : "none";
    }
    std::string mstr_Seen;
};

TEST_F(EngineTest, TemplateAwakeSeesWholeTree) {
    Journal& j = journal;
    // The order of steps here is the point of the test. Reader is added before the block exists,
    // and the Recorder is renamed after it was added. If awake ran inside addComponent, as it does
    // for objects made directly, Reader would see "none" and the journal would begin with
    // "r.awake".
    Templates::add("unit", [&j](World& w) {
        GameObject* root = w.create("unit");
        root->addComponent<Reader>();
        GameObject* block = w.create("block", root);
        auto* r = block->addComponent<Recorder>(&j);
        r->mstr_Name = "named-after-add";
        return root;
    });
    GameObject* parent = world.create("units");
    parent->setPosition({10, 0});
    // The parent stands at (10, 0), yet position must read back as (3, 4) and not (13, 4): the
    // given place is not an offset from the parent.
    GameObject* u = instantiate("unit", {3, 4}, 90, parent);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->getComponent<Reader>()->mstr_Seen, "named-after-add");
    EXPECT_EQ(j, (Journal{"named-after-add.awake", "named-after-add.onEnable"}));
    EXPECT_EQ(u->parent(), parent);
    EXPECT_FLOAT_EQ(u->position().x, 3);
    EXPECT_FLOAT_EQ(u->position().y, 4);
    EXPECT_FLOAT_EQ(u->rotation(), 90);
    {
        LogCapture log;
        // An unknown template name gives null and a log line naming it, so callers have to check
        // the result.
        EXPECT_EQ(instantiate("nothing"), nullptr);
        EXPECT_TRUE(log.contains("nothing"));
    }
    // The registered builder holds a reference to this fixture's journal, so it must not outlive
    // the test.
    Templates::clear();
}

TEST_F(EngineTest, FindByNamePathAndTag) {
    GameObject* hud = world.create("HUD");
    GameObject* red = world.create("HPGauge_Red", hud);
    GameObject* gauge = world.create("gauge", red);
    GameObject* hidden = world.create("hidden", hud);
    hidden->setActive(false);
    gauge->setTag("Player");

    EXPECT_EQ(hud->find("HPGauge_Red/gauge"), gauge);
    EXPECT_EQ(hud->find("HPGauge_Red/missing"), nullptr);
    EXPECT_EQ(hud->find("hidden"), hidden) << "children are found whether active or not";
    EXPECT_EQ(world.find("gauge"), gauge);
    EXPECT_EQ(world.find("HUD/HPGauge_Red/gauge"), gauge);
    EXPECT_EQ(world.find("hidden"), nullptr) << "the world finds active objects only";
    EXPECT_EQ(world.findWithTag("Player"), gauge);
    // The gauge's own flag is still set. Its parent being off is enough to hide it from both tag
    // searches.
    red->setActive(false);
    EXPECT_EQ(world.findWithTag("Player"), nullptr);
    EXPECT_TRUE(world.findAllWithTag("Player").empty());
}

TEST_F(EngineTest, HierarchyRefusesCycles) {
    GameObject* a = world.create("a");
    GameObject* b = world.create("b", a);
    LogCapture log;
    // b already hangs under a, so this would close a loop. The refusal returns false and leaves
    // both parent links as they were.
    EXPECT_FALSE(a->setParent(b));
    EXPECT_FALSE(a->setParent(a));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

TEST_F(EngineTest, ComponentLookupsInChildrenAndParents) {
    Journal& j = journal;
    GameObject* root = world.create("root");
    GameObject* off = world.create("off", root);
    GameObject* on = world.create("on", root);
    off->addComponent<Recorder>(&j, "off");
    on->addComponent<Recorder>(&j, "on");
    off->setActive(false);
    // The inactive object was created first, so the plain search has to pass over it to reach
    // "on". With true it counts as well and, being first, is the one returned.
    EXPECT_EQ(root->getComponentInChildren<Recorder>()->mstr_Name, "on");
    EXPECT_EQ(root->getComponentInChildren<Recorder>(true)->mstr_Name, "off");
    std::vector<Recorder*> all;
    root->getComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 2u);
    GameObject* leaf = world.create("leaf", on);
    // The leaf has no Recorder of its own, so the search climbs to its parent.
    EXPECT_EQ(leaf->getComponentInParent<Recorder>()->mstr_Name, "on");
}

// The pool's way of reusing an object: made once, parked inactive, taken and returned many times.
TEST_F(EngineTest, PooledObjectWakesOnceAndStartsOnce) {
    Journal& j = journal;
    GameObject* pool = world.create("pool");
    GameObject* spark = world.create("spark", pool);
    spark->addComponent<Recorder>(&j);
    // Parking before the first frame leaves awake done but start still owed. That is why only
    // round 0 below expects r.start, while later rounds go from r.onEnable to r.update.
    spark->setActive(false);  // Ready()
    frames(1);
    EXPECT_EQ(j, (Journal{"r.awake", "r.onEnable", "r.onDisable"}));
    for (int round = 0; round < 3; ++round) {
        j.clear();
        spark->setActive(true);  // getObject()
        frames(1);
        spark->setActive(false);  // complete()
        frames(1);
        Journal want = {"r.onEnable"};
        if (round == 0) want.push_back("r.start");
        want.insert(want.end(), {"r.update", "r.lateUpdate", "r.onDisable"});
        EXPECT_EQ(j, want) << "round " << round;
    }
    Handle<Recorder> h = spark->getComponent<Recorder>();
    EXPECT_TRUE(h.alive());
    EXPECT_FALSE(h.activeAlive());
}

// The hook asks for a child of an object already being destroyed. The new object is made all the
// same but ends up without a parent, so it survives as the one object counted.
TEST_F(EngineTest, NoChildCanHangOnADestroyedParent) {
    struct MakesChildOnDestroy : Component {
        void onDestroy() override { mp_Made = gameObject()->world().create("late", gameObject()); }
        GameObject* mp_Made = nullptr;
    };
    GameObject* doomed = world.create("doomed");
    doomed->addComponent<MakesChildOnDestroy>();
    world.destroy(doomed);
    LogCapture log;
    frames(1);
    ASSERT_EQ(world.objectCount(), 1u);
    EXPECT_EQ(world.find("late")->parent(), nullptr);
}

namespace {
struct CountingService {
    explicit CountingService(World& w) : mp_World(&w) { ++sn_Live; }
    ~CountingService() {
        --sn_Live;
        // Reads the world from the destructor, so the count must still be usable at that point.
        // The starting value of -1 tells "never ran" apart from a true 0.
        sn_ObjectsAtEnd = int(mp_World->objectCount());
    }
    World* mp_World;
    static inline int sn_Live = 0, sn_ObjectsAtEnd = -1;
};
}  // namespace

TEST(WorldService, OnePerWorldAndGoneAfterItsObjects) {
    {
        World w;
        EXPECT_EQ(w.findService<CountingService>(), nullptr);
        CountingService& a = w.service<CountingService>();
        EXPECT_EQ(&w.service<CountingService>(), &a);
        EXPECT_EQ(w.findService<CountingService>(), &a);
        // Declared second, so it is destroyed first. The last service to write sn_ObjectsAtEnd is
        // then the one of w, the world that holds an object.
        World other;
        EXPECT_NE(&other.service<CountingService>(), &a);
        EXPECT_EQ(CountingService::sn_Live, 2);
        w.create("x");
    }
    EXPECT_EQ(CountingService::sn_Live, 0);
    EXPECT_EQ(CountingService::sn_ObjectsAtEnd, 0) << "objects are torn down before the services";
}

TEST_F(EngineTest, HandlesWorkAsKeys) {
    GameObject* a = world.create("a");
    GameObject* b = world.create("b");
    // Raw pointers convert to handles, and two handles made from the same object must hash and
    // compare alike for the second a to be dropped.
    std::unordered_set<Handle<GameObject>> seen{a, b, a};
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen.count(Handle<GameObject>(b)));
}

TEST_F(EngineTest, FaultInOneBehaviourIsLoggedAndTheFrameGoesOn) {
    struct Faulty : Component {
        void update() override { throw std::runtime_error("broken table row"); }
    };
    // The faulty object comes first, so an exception that ended the frame would keep the other
    // from updating. Two updates in two frames show it was contained both times.
    world.create("faulty")->addComponent<Faulty>();
    world.create("fine")->addComponent<Recorder>(&journal);
    LogCapture log;
    frames(2);
    EXPECT_TRUE(log.contains("broken table row"));
    EXPECT_TRUE(log.contains("'faulty'"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.update"), 2);
}

// A Recorder added this late gets no awake, and so no onDisable or onDestroy either: the journal
// stays empty.
TEST_F(EngineTest, ComponentAddedToADyingObjectGoesWithIt) {
    struct AddsOnDestroy : Component {
        void onDestroy() override { gameObject()->addComponent<Recorder>(mp_Journal, "late"); }
        Journal* mp_Journal = nullptr;
    };
    GameObject* o = world.create("o");
    o->addComponent<AddsOnDestroy>()->mp_Journal = &journal;
    world.destroy(o);
    frames(2);
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_TRUE(journal.empty()) << "it never wakes";
}
