/*
 * Checks the three ways to run code on a game object: commands sent by name at once, delayed calls
 * made with invoke, and routines polled once per frame. Popup and its kin write each handled
 * command into their own list, which the tests compare after stepping the fixture's clock by 1/30
 * s per frame. Delayed calls follow scaled time and ignore whether the owner is active; routines
 * ignore the time scale but end when the owner is switched off. Both end with the object or
 * component they were started on.
 */
#include "engine/Commands.h"

#include <gtest/gtest.h>

#include <memory>

#include "EngineFixture.h"

using namespace engine;

namespace {
struct Popup : Component {
    void cmd_Yes() { mlst_Calls.push_back("yes"); }
    void cmd_Message(const std::string& text) { mlst_Calls.push_back("msg:" + text); }
    const CommandMap* commands() const override {
        // Callers get a bare pointer to the map, so it has to outlive the call; a static is also
        // built just once for the type.
        static const CommandMap map =
            CommandMap::of<Popup>({{"cmd_Yes", &Popup::cmd_Yes}, {"cmd_Message", &Popup::cmd_Message}});
        return &map;
    }
    std::vector<std::string> mlst_Calls;
};

// Answers cmd_Yes too, and adds a handler of its own on top of its base's.
struct LoudPopup : Popup {
    void cmd_Shout(std::string text) { mlst_Calls.push_back("shout:" + text); }
    const CommandMap* commands() const override {
        // The qualified Popup::commands() fetches the base's map without virtual dispatch. A plain
        // commands() would call this same function again while its static is still being built.
        static const CommandMap map = CommandMap::of<LoudPopup>(Popup::commands(), {{"cmd_Shout", &LoudPopup::cmd_Shout}});
        return &map;
    }
};

// Offers no commands, so the counts of 2 below show that such a component is passed over and not
// counted.
struct Silent : Component {};

using Calls = std::vector<std::string>;
}  // namespace

// The number returned is how many components had a handler that ran, whether or not the handler
// used the argument.
TEST_F(EngineTest, CommandRunsOnEveryComponentThatHasIt) {
    GameObject* o = world.create("receiver");
    auto* a = o->addComponent<Popup>();
    o->addComponent<Silent>();
    auto* b = o->addComponent<LoudPopup>();

    EXPECT_EQ(sendCommand(o, "cmd_Yes"), 2);
    EXPECT_EQ(sendCommand(o, "cmd_Message", "hi"), 2);
    EXPECT_EQ(sendCommand(o, "cmd_Message"), 2) << "a string handler sent no argument gets an empty one";
    EXPECT_EQ(sendCommand(o, "cmd_Yes", "ignored"), 2) << "a handler without argument ignores the one sent";
    EXPECT_EQ(sendCommand(o, "cmd_Shout", "x"), 1);
    EXPECT_EQ(a->mlst_Calls, (Calls{"yes", "msg:hi", "msg:", "yes"}));
    EXPECT_EQ(b->mlst_Calls, (Calls{"yes", "msg:hi", "msg:", "yes", "shout:x"}));

    EXPECT_EQ(sendCommand(o, "cmd_Nobody"), 0);
    EXPECT_EQ(sendCommand(static_cast<GameObject*>(nullptr), "cmd_Yes"), 0);
    EXPECT_EQ(sendCommand(Handle<GameObject>{}, "cmd_Yes", "x"), 0);

    o->setActive(false);
    EXPECT_EQ(sendCommand(o->handle(), "cmd_Yes"), 2) << "inactive receivers are told too";
    Handle<GameObject> h = o;
    // Destruction takes effect at the end of a frame, so one frame has to pass before the handle
    // reads as gone.
    world.destroy(o);
    frames(1);
    EXPECT_EQ(sendCommand(h, "cmd_Yes"), 0) << "a destroyed receiver is nobody";
}

TEST_F(EngineTest, DelayedCallWaitsOnScaledTimeAndStopsAtScaleZero) {
    GameObject* o = world.create("o");
    auto* p = o->addComponent<Popup>();
    invoke(o, "cmd_Yes", 0.5f);
    frames(14);  // 14/30 s
    EXPECT_TRUE(p->mlst_Calls.empty());
    EXPECT_TRUE(isInvoking(o, "cmd_Yes"));

    // The call still has 0.5 - 14/30 s, about 0.033 s, to wait. At scale 0 none of that is used
    // up, while unscaled time moves on by 100/30 s, about 3.33 s.
    Time::setTimeScale(0);
    float unscaledBefore = Time::unscaledTime();
    frames(100);
    EXPECT_TRUE(p->mlst_Calls.empty()) << "a paused battle does not run its timers";
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
    EXPECT_NEAR(Time::unscaledTime() - unscaledBefore, 100.0f / 30, 1e-3f);

    Time::setTimeScale(1);
    // The fifteenth scaled frame brings the total to 15/30 = 0.5 s, so the call is due exactly
    // now.
    frames(1);
    EXPECT_EQ(p->mlst_Calls, (Calls{"yes"}));
    EXPECT_FALSE(isInvoking(o, "cmd_Yes"));
    frames(30);
    EXPECT_EQ(p->mlst_Calls.size(), 1u) << "a delayed call runs once";
}

TEST_F(EngineTest, DelayedCallsAtDoubleSpeedAndInOrder) {
    GameObject* o = world.create("o");
    std::vector<int> order;
    // Asked for out of due order on purpose: the call for 0.5 s must overtake this one, while the
    // two for 1.0 s keep their order.
    invoke(o, 1.0f, [&] { order.push_back(2); });
    invoke(o, 0.5f, [&] { order.push_back(1); });
    invoke(o, 1.0f, [&] { order.push_back(3); });
    Time::setTimeScale(2);
    // At scale 2 a frame is worth 2/30 s. Fourteen frames give 0.933 s, past 0.5 but short of 1.0;
    // the fifteenth reaches 1.0 and releases both remaining calls in one frame.
    frames(14);  // 28/30 scaled s
    EXPECT_EQ(order, (std::vector<int>{1}));
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3})) << "due together: in the order asked";
}

TEST_F(EngineTest, CancelledOrOwnerlessCallsDoNotRun) {
    GameObject* a = world.create("a");
    GameObject* b = world.create("b");
    GameObject* c = world.create("c");
    auto* pa = a->addComponent<Popup>();
    auto* pb = b->addComponent<Popup>();
    auto* pc = c->addComponent<Popup>();
    int lambdas = 0;
    invoke(a, "cmd_Yes", 0.1f);
    // Named calls carry no argument, so this one arrives as "msg:" with empty text.
    invoke(a, "cmd_Message", 0.1f);
    invoke(a, 0.1f, [&] { ++lambdas; });
    cancelInvoke(a, "cmd_Yes");  // by name: the others stay
    InvokeId id = invoke(b, 0.1f, [&] { ++lambdas; });
    invoke(b, "cmd_Yes", 0.1f);
    // Cancelling by id removes just that call, and a second try finds nothing and returns false.
    // The cmd_Yes call on the same owner stays and runs.
    EXPECT_TRUE(cancelInvoke(id));
    EXPECT_FALSE(cancelInvoke(id));
    invoke(c, "cmd_Yes", 0.1f);
    cancelInvoke(c);
    EXPECT_FALSE(isInvoking(c));
    // Id 0 stands for a call that was not accepted, here because there is no owner.
    EXPECT_EQ(invoke(nullptr, "cmd_Yes", 0), 0u);

    GameObject* doomed = world.create("doomed");
    bool ranOnDoomed = false;
    invoke(doomed, 0.2f, [&] { ranOnDoomed = true; });
    world.destroy(doomed);

    // Ten frames are 0.333 s, enough for the 0.1 s calls and for the 0.2 s one on the destroyed
    // object, had it been kept.
    frames(10);
    EXPECT_EQ(pa->mlst_Calls, (Calls{"msg:"}));
    EXPECT_EQ(lambdas, 1);
    EXPECT_EQ(pb->mlst_Calls, (Calls{"yes"}));
    EXPECT_TRUE(pc->mlst_Calls.empty());
    EXPECT_FALSE(ranOnDoomed);
}

TEST_F(EngineTest, FinishedCallsLetGoOfWhatTheyCapturedAndLaterCallsRunAsTheirOwn) {
    GameObject* o = world.create("o");
    auto* p = o->addComponent<Popup>();
    auto token = std::make_shared<int>(0);
    // The lambda holds its own copy of the pointer, so the use count falls back to 1 only once the
    // finished call has dropped its closure.
    invoke(o, 0.1f, [token] {});
    invoke(o, "cmd_Message", 0.1f);
    frames(5);
    EXPECT_EQ(token.use_count(), 1);

    // Later calls, named and bound the other way round, run as asked and nothing of the finished ones.
    int ran = 0;
    invoke(o, "cmd_Yes", 0.1f);
    invoke(o, 0.1f, [&] { ++ran; });
    EXPECT_TRUE(isInvoking(o, "cmd_Yes"));
    EXPECT_FALSE(isInvoking(o, "cmd_Message"));
    frames(5);
    EXPECT_EQ(p->mlst_Calls, (Calls{"msg:", "yes"}));
    EXPECT_EQ(ran, 1);
}

TEST_F(EngineTest, DelayedCallStillRunsOnInactiveOwner) {
    GameObject* o = world.create("o");
    auto* p = o->addComponent<Popup>();
    invoke(o, "cmd_Yes", 0.1f);
    o->setActive(false);
    frames(5);
    EXPECT_EQ(p->mlst_Calls, (Calls{"yes"}));
}

TEST_F(EngineTest, RoutinesRunEveryFrameUntilDoneOrOwnerInactive) {
    GameObject* o = world.create("net");
    int polls = 0;
    // Returning true asks for another frame. Polls 1 and 2 return true and poll 3 returns false,
    // so the last two of the five frames do not call it.
    RoutineId waiting = startRoutine(o, [&] { return ++polls < 3; });
    Time::setTimeScale(0);  // an answer is awaited also while the battle is paused
    frames(5);
    EXPECT_EQ(polls, 3);
    EXPECT_FALSE(isRoutineRunning(waiting));

    int forever = 0;
    RoutineId r = startRoutine(o, [&] { ++forever; return true; });
    frames(2);
    EXPECT_TRUE(isRoutineRunning(r));
    o->setActive(false);
    EXPECT_FALSE(isRoutineRunning(r)) << "deactivation stops routines at once";
    o->setActive(true);
    frames(3);
    EXPECT_EQ(forever, 2) << "a stopped routine does not come back with its owner";
    EXPECT_EQ(startRoutine(static_cast<GameObject*>(nullptr), [] { return true; }), 0u);

    // An inactive owner is refused outright: the routine gets id 0 instead of waiting for
    // activation.
    o->setActive(false);
    EXPECT_EQ(startRoutine(o, [] { return true; }), 0u);
}

TEST_F(EngineTest, RoutineMayStartAndStopRoutines) {
    GameObject* o = world.create("o");
    std::vector<std::string> log;
    RoutineId second = 0;
    // The id is captured by reference because it is known only once this routine has run. Starting
    // one from inside must not disturb the pass over the routines in progress.
    startRoutine(o, [&] {
        log.push_back("first");
        second = startRoutine(o, [&] { log.push_back("second"); return true; });
        return false;
    });
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first"})) << "a routine started by a routine waits for the next frame";
    frames(1);
    EXPECT_EQ(log.back(), "second");
    // Stops another routine from within a running one; the id must read as finished afterwards.
    startRoutine(o, [&] { stopRoutine(second); return false; });
    frames(2);
    EXPECT_FALSE(isRoutineRunning(second));
}

// A lambda capturing `this` of a component must not outlive that component, even on a living object.
TEST_F(EngineTest, CallsBoundToAComponentEndWithIt) {
    struct Effect : Component {
        void arm() {
            // Passing the component, not its object, as owner is what ties the lambda's life to
            // the fields it writes.
            invoke(this, 0.1f, [this] { ++mn_Fired; });
            startRoutine(this, [this] { ++mn_Polled; return true; });
        }
        int mn_Fired = 0, mn_Polled = 0;
    };
    GameObject* o = world.create("spark");
    auto* kept = o->addComponent<Effect>();
    auto* dropped = o->addComponent<Effect>();
    kept->arm();
    dropped->arm();
    // Only the component goes; the object and its twin live on. Calls tied to the object alone
    // would still increment fields of a component that no longer exists.
    world.destroy(dropped);
    frames(10);
    EXPECT_EQ(kept->mn_Fired, 1);
    EXPECT_EQ(kept->mn_Polled, 10);
    EXPECT_TRUE(o->getComponent<Effect>() == kept);
}
