// The engine core: frame order, routines, objects and handles, clones, finding, raycasts, scene
// loads and input, driven through a World the way the game and the headless runner drive it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/state_dump.h"

namespace {

// One log shared by the components below, in call order. SetUp empties it, and many tests empty it
// again once their objects are made, so that a comparison covers just the frames they step.
std::vector<std::string> g_log;
void note(const std::string& s) { g_log.push_back(s); }

// Logs its hooks as "<label>:<hook>".
class Probe : public kv::Component {
    KV_COMPONENT(Probe)
public:
    std::string label = "p";
    int value = 0;
    std::vector<int> numbers;
    kv::ObjectRef other;
    // Stays -1 until awake runs, then keeps the value awake saw. A clone shows by it whether its
    // fields were filled in before it woke.
    int valueSeenInAwake = -1;
    static void bindFields(kv::FieldBinder<Probe>& b) {
        b.field("label", &Probe::label)
            .field("value", &Probe::value)
            .field("numbers", &Probe::numbers)
            .field("other", &Probe::other);
    }
    void awake() override {
        valueSeenInAwake = value;
        note(label + ":awake");
    }
    void onEnable() override { note(label + ":enable"); }
    void start() override { note(label + ":start"); }
    void update() override { note(label + ":update"); }
    void lateUpdate() override { note(label + ":late"); }
    void onDisable() override { note(label + ":disable"); }
    void onDestroy() override { note(label + ":destroy"); }
};
KV_REGISTER_COMPONENT(Probe)

// Counts how many routine frames are alive, so a test sees a routine's frame being freed.
int g_liveFrames = 0;
// Held as a local inside a routine, it lives as long as the routine's frame. Its destructor runs
// when the engine frees that frame, even if the routine is suspended and would never have
// finished.
struct FrameGuard {
    FrameGuard() { ++g_liveFrames; }
    ~FrameGuard() { --g_liveFrames; }
};

// Runs whatever routine a test hands it; counts the steps after the first.
class Runner : public kv::Component {
    KV_COMPONENT(Runner)
public:
    // One per step after a wait; destroySelfThenWrite adds 100 instead, as its last write to the
    // component.
    int resumes = 0;
    bool after = false;
    static void bindFields(kv::FieldBinder<Runner>& b) { b.field("resumes", &Runner::resumes); }

    // Has no end of its own, so g_liveFrames drops again just when the engine frees the suspended
    // frame. The first step runs up to the wait without counting, so resumes equals the number of
    // times the engine has resumed it.
    kv::Routine forever() {
        FrameGuard guard;
        for (;;) {
            co_await kv::NextFrame{};
            ++resumes;
        }
    }
    // The wait is taken by value, so it is copied into the routine's frame and stays valid while
    // the routine is suspended.
    template <class Wait>
    kv::Routine waitOnce(Wait w) {
        co_await w;
        ++resumes;
    }
    // Destroys its own object, then goes on touching its members, as game code does.
    kv::Routine destroySelfThenWrite(bool waitFirst, bool immediate) {
        // With the wait, the destroy is asked for in the middle of a frame; without it, the whole
        // routine runs inside startRoutine, between frames. The two take different ways through
        // the engine.
        if (waitFirst) co_await kv::NextFrame{};
        if (immediate)
            world().destroyImmediate(objectRef());
        else
            kv::destroy(objectRef());
        // These writes go to the component after its object was destroyed. They are sound just as
        // long as the engine keeps the component's memory until the running step has returned,
        // even after destroyImmediate.
        after = true;
        resumes += 100;
    }
};
KV_REGISTER_COMPONENT(Runner)

// The frame-order fixture: a routine started before the first update, stepping through each wait.
class Sequencer : public kv::Component {
    KV_COMPONENT(Sequencer)
public:
    kv::ObjectRef victim;
    std::string loadInFrame;
    static void bindFields(kv::FieldBinder<Sequencer>&) {}
    // The two notes stand around startRoutine, so "r:first" between them in the log proves that
    // the routine's first step ran inside the call.
    void start() override {
        note("seq:start");
        startRoutine(steps());
        note("seq:started");
    }
    void update() override {
        note("seq:update");
        // The first frame stays plain, as a baseline. The destroy, and the scene load if one is
        // set, are asked for in the second frame's update, when the routine has waits still to
        // come.
        if (kv::Time::frameCount() == 2) {
            kv::destroy(victim);
            note(victim ? "victim alive in frame" : "victim gone in frame");
            if (!loadInFrame.empty()) kv::Scenes::load(loadInFrame);
        }
    }
    void lateUpdate() override { note("seq:late"); }
    // Spread over three frames: "r:first" in the first, "r:next-frame" and "r:end-of-frame" in the
    // second, "r:seconds" in the third. The wait of zero seconds begins at the end of the second
    // frame, after the routines' turn, so it still costs a frame.
    kv::Routine steps() {
        note("r:first");
        co_await kv::NextFrame{};
        note("r:next-frame");
        co_await kv::EndOfFrame{};
        note("r:end-of-frame");
        co_await kv::WaitForSeconds{0};
        note("r:seconds");
    }
};
KV_REGISTER_COMPONENT(Sequencer)

// Runs a test's action in its update; logs "<label>:update".
class Actor : public kv::Component {
    KV_COMPONENT(Actor)
public:
    std::string label = "a";
    // Called in every frame in which the component updates. An action meant to happen once has to
    // check the frame count or keep a flag.
    std::function<void()> onUpdate;
    static void bindFields(kv::FieldBinder<Actor>&) {}
    void update() override {
        note(label + ":update");
        if (onUpdate) onUpdate();
    }
};
KV_REGISTER_COMPONENT(Actor)

// Has a start() and a lateUpdate() but no update(): it must still start at its place in the order.
class Finisher : public kv::Component {
    KV_COMPONENT(Finisher)
public:
    std::string label = "f";
    static void bindFields(kv::FieldBinder<Finisher>&) {}
    void start() override { note(label + ":start"); }
    void lateUpdate() override { note(label + ":late"); }
};
KV_REGISTER_COMPONENT(Finisher)

// No frame hook at all.
class Inert : public kv::Component {
    KV_COMPONENT(Inert)
public:
    static void bindFields(kv::FieldBinder<Inert>&) {}
    void onEnable() override { note("inert:enable"); }
};
KV_REGISTER_COMPONENT(Inert)

class EngineTest : public ::testing::Test {
protected:
    // gtest builds a new fixture, and so a new World, for each test, but these two globals outlive
    // it and would carry one test's entries into the next.
    void SetUp() override {
        g_log.clear();
        g_liveFrames = 0;
    }
    // On an active object addComponent wakes the component before it returns, so a label set on
    // the result comes too late for the first two hooks: they are logged as "p:awake" and
    // "p:enable" whatever the label is later.
    template <class T = Probe>
    T& make(const std::string& name, kv::ObjectRef parent = {}) {
        kv::ObjectRef o = w.create(name, parent);
        return o->addComponent<T>();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.step();
    }
    kv::World w;
};

using Log = std::vector<std::string>;

// Steps three frames and compares the whole log of each, so a hook that is missing, doubled or out
// of place fails. The victim is created before the sequencer and therefore comes first in each
// phase.
TEST_F(EngineTest, FrameRunsUpdatesRoutinesLateUpdatesEndOfFrameThenDestroys) {
    auto& victim = make("victim");
    victim.label = "v";
    auto& seq = make<Sequencer>("seq");
    seq.victim = victim.objectRef();
    // Drops the awake and enable lines that make caused.
    g_log.clear();

    w.step();
    // Every start() before the first update(); the routine's first step inside start().
    EXPECT_EQ(g_log, (Log{"v:start", "seq:start", "r:first", "seq:started", "v:update", "seq:update", "v:late",
                          "seq:late"}));
    g_log.clear();
    w.step();
    // Destroyed during the updates: alive until the frame's end, then gone.
    EXPECT_EQ(g_log, (Log{"v:update", "seq:update", "victim alive in frame", "r:next-frame", "v:late", "seq:late",
                          "r:end-of-frame", "v:disable", "v:destroy"}));
    EXPECT_FALSE(seq.victim);
    g_log.clear();
    w.step();
    // The victim is gone, so just the sequencer is left. Its routine resumes between update and
    // late update, runs to its end and is no longer counted.
    EXPECT_EQ(g_log, (Log{"seq:update", "r:seconds", "seq:late"}));
    EXPECT_EQ(w.routineCount(), 0u);
}

// The answer belongs to the class, so bare instances without an object or a World will do. Hooks
// outside the frame do not count: Inert overrides onEnable and still answers 0.
TEST(FrameHooks, AClassIsVisitedOnlyForTheHooksItOverrides) {
    EXPECT_EQ(Probe().frameHooks(), kv::kEveryFrameHook);
    EXPECT_EQ(Actor().frameHooks(), kv::kUpdateHook);
    EXPECT_EQ(Finisher().frameHooks(), kv::kStartHook | kv::kLateUpdateHook);
    EXPECT_EQ(Inert().frameHooks(), 0u);
}

// Components enabled, attached and destroyed by an update keep the order of a frame: one enabled
// later in the order starts in this frame's updates (and gets its lateUpdate), one earlier in the
// order waits for the next frame's starts; one attached begins next frame; one destroyed runs to
// the end of the frame.
TEST_F(EngineTest, ComponentsChangedDuringAFrameKeepTheFrameOrder) {
    auto& early = make<Finisher>("early");
    early.label = "early";
    // Switched off before any frame has run, so its start is still owed and comes after it is
    // switched on again.
    early.setEnabled(false);
    auto& actor = make<Actor>("actor");
    auto& later = make<Finisher>("later");
    later.label = "later";
    later.setEnabled(false);
    make<Inert>("inert");
    auto& victim = make("victim");
    victim.label = "v";
    // Runs in the actor's place in the order, after early and before later and the victim. That
    // place decides who can still begin in the same frame.
    actor.onUpdate = [&] {
        if (kv::Time::frameCount() == 1) {
            early.setEnabled(true);
            later.setEnabled(true);
            make("newcomer").label = "n";
        } else if (kv::Time::frameCount() == 2) {
            kv::destroy(victim.objectRef());
        }
    };
    g_log.clear();

    w.step();
    // Early's turn has passed when the actor enables it, so it neither starts nor gets a late
    // update here. Later's turn is still ahead: it starts between the actor's update and the
    // victim's. The newcomer wakes inside make, under its default label, and does nothing more in
    // this frame.
    EXPECT_EQ(g_log, (Log{"v:start", "a:update", "p:awake", "p:enable", "later:start", "v:update", "later:late",
                          "v:late"}));
    g_log.clear();
    w.step();
    // The two starts still owed, early's and the newcomer's, come before the first update. The
    // victim was destroyed by the actor ahead of its own update, yet it runs its update and late
    // update and is taken down last.
    EXPECT_EQ(g_log, (Log{"early:start", "n:start", "a:update", "v:update", "n:update", "early:late", "later:late",
                          "v:late", "n:late", "v:disable", "v:destroy"}));
    g_log.clear();
    w.step();
    EXPECT_EQ(g_log, (Log{"a:update", "n:update", "early:late", "later:late", "n:late"}));
}

TEST_F(EngineTest, LifecycleHooksRunInOrderAndOnlyForActiveObjects) {
    kv::ObjectRef parent = w.create("parent");
    parent->setActive(false);
    auto& p = make("child", parent);
    EXPECT_TRUE(g_log.empty()) << "an inactive object is not woken";
    parent->setActive(true);
    EXPECT_EQ(g_log, (Log{"p:awake", "p:enable"}));
    // Switched off before its first frame, the component does not start in the first step, which
    // logs nothing. Switched on again it gets a second enable but no second awake, and starts in
    // the second step. Hiding the parent disables it once, and the third step logs nothing.
    p.setEnabled(false);
    w.step();
    p.setEnabled(true);
    w.step();
    parent->setActive(false);
    w.step();
    EXPECT_EQ(g_log, (Log{"p:awake", "p:enable", "p:disable", "p:enable", "p:start", "p:update", "p:late",
                          "p:disable"}));
}

TEST_F(EngineTest, RoutineFirstStepRunsAtOnce) {
    auto& r = make<Runner>("r");
    bool ran = false;
    // The closure is kept in a named variable because a coroutine lambda reaches its captures
    // through the closure object, which has to be alive in each step that uses them.
    auto routine = [&ran]() -> kv::Routine {
        ran = true;
        co_await kv::NextFrame{};
    };
    r.startRoutine(routine());
    EXPECT_TRUE(ran);
    EXPECT_EQ(w.routineCount(), 1u);
}

struct WaitCase {
    const char* name;
    float timeScale;
    int frames;
    bool realtime;
    bool resumed;
};

TEST_F(EngineTest, WaitsCountScaledTimeUnlessRealtime) {
    // A step is a sixtieth of a second. At scale 1, 59 steps fall short of one second and 60 reach
    // it; at scale 2, 30 steps are enough. At the tiny scale 5000 steps add up to less than a
    // hundred thousandth of a second, so the wait does not end.
    const WaitCase cases[] = {
        {"one second, not yet", 1, 59, false, false},
        {"one second at 60 fps", 1, 60, false, true},
        {"twice as fast", 2, 30, false, true},
        {"frozen by a tiny time scale", 0.0000001f, 5000, false, false},
        {"paused", 0, 5000, false, false},
        {"realtime goes on while paused", 0, 60, true, true},
    };
    for (const WaitCase& c : cases) {
        // A World of its own for each case, so the clock, the time scale and the routines of one
        // case do not reach the next.
        kv::World world;
        kv::ObjectRef o = world.create("r");
        auto& r = o->addComponent<Runner>();
        world.time().timeScale = c.timeScale;
        if (c.realtime)
            r.startRoutine(r.waitOnce(kv::WaitForSecondsRealtime{1}));
        else
            r.startRoutine(r.waitOnce(kv::WaitForSeconds{1}));
        for (int i = 0; i < c.frames; ++i) world.step();
        EXPECT_EQ(r.resumes == 1, c.resumed) << c.name;
    }
}

TEST_F(EngineTest, NextFrameResumesEveryFrameEvenWhenPaused) {
    auto& r = make<Runner>("r");
    w.time().timeScale = 0;
    r.startRoutine(r.forever());
    // The first step ran inside startRoutine and is not counted; each of the three frames then
    // adds one, although scaled time stands still.
    steps(3);
    EXPECT_EQ(r.resumes, 3);
}

// Whatever each waits for, the routines due in a frame resume in the order they were started; a
// routine may end in its first step, stop itself, stop another, or be stopped by a stale id after
// its place went to a new routine, and only live routines are counted and resumed.
TEST_F(EngineTest, RoutinesResumeInStartOrderAndStopCleanly) {
    auto& r = make<Runner>("r");
    std::vector<std::string> order;
    kv::RoutineId victim;
    // Waits three times in the way kind selects and notes its name after each, so it ends in its
    // third frame. The name is a parameter and is copied into the routine's frame; order is
    // reached through the closure, which lives to the end of the test.
    auto waits = [&order](std::string name, int kind) -> kv::Routine {
        for (int i = 0; i < 3; ++i) {
            if (kind == 0) co_await kv::NextFrame{};
            else if (kind == 1) co_await kv::WaitForSeconds{0};
            else co_await kv::WaitForSecondsRealtime{0};
            order.push_back(name);
        }
    };
    auto endsAtOnce = []() -> kv::Routine { co_return; };
    // Takes a pointer to the id because startRoutine returns the id after the first step has
    // already run. The routine therefore waits once before it reads *self. After stopping itself
    // it runs on to its next wait and must not come back from it.
    auto stopsItself = [&r, &order](kv::RoutineId* self) -> kv::Routine {
        co_await kv::NextFrame{};
        order.push_back("self");
        r.stopRoutine(*self);
        co_await kv::NextFrame{};
        order.push_back("self after its stop");
    };
    // Started before the victim, so in the first frame it stops the victim ahead of the victim's
    // own turn, and the name "victim" must not appear in the order at all.
    auto stopsVictim = [&r, &victim, &order]() -> kv::Routine {
        co_await kv::NextFrame{};
        order.push_back("stopper");
        r.stopRoutine(victim);
    };
    r.startRoutine(endsAtOnce());
    EXPECT_EQ(w.routineCount(), 0u) << "a routine that ended in its first step";
    r.startRoutine(waits("a-frames", 0));
    r.startRoutine(waits("b-seconds", 1));
    kv::RoutineId self;
    self = r.startRoutine(stopsItself(&self));
    r.startRoutine(stopsVictim());
    victim = r.startRoutine(waits("victim", 0));
    r.startRoutine(waits("c-realtime", 2));
    const kv::RoutineId stale = r.startRoutine(endsAtOnce());  // its place is free again at once
    r.startRoutine(waits("d-frames", 0));                      // and taken here
    // The id belongs to a routine that has already ended. Stopping it must not touch d-frames,
    // which was started after it and may sit in the same place.
    r.stopRoutine(stale);
    // Seven are waiting: a, b, the one that stops itself, the stopper, the victim, c and d. The
    // two that ended in their first step are not counted.
    EXPECT_EQ(w.routineCount(), 7u);
    steps(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a-frames", "b-seconds", "self", "stopper", "c-realtime", "d-frames"}));
    order.clear();
    steps(2);
    // Four routines are left with two waits each, so two frames give the four names twice over, in
    // start order both times. With that each has done its three waits and none remains.
    EXPECT_EQ(order, (std::vector<std::string>{"a-frames", "b-seconds", "c-realtime", "d-frames", "a-frames",
                                               "b-seconds", "c-realtime", "d-frames"}));
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST_F(EngineTest, RoutinesEndWithTheirObject) {
    struct Case {
        const char* name;
        // Plain function pointers are enough, as none of the actions captures anything; each gets
        // what it needs through its parameters.
        void (*end)(kv::World&, kv::ObjectRef parent, kv::ObjectRef self);
    };
    const Case cases[] = {
        {"destroyed", [](kv::World& world, kv::ObjectRef, kv::ObjectRef self) { world.destroy(self); }},
        {"deactivated", [](kv::World&, kv::ObjectRef, kv::ObjectRef self) { self->setActive(false); }},
        {"parent deactivated", [](kv::World&, kv::ObjectRef parent, kv::ObjectRef) { parent->setActive(false); }},
        {"parent destroyed", [](kv::World& world, kv::ObjectRef parent, kv::ObjectRef) { world.destroy(parent); }},
        {"scene loaded", [](kv::World& world, kv::ObjectRef, kv::ObjectRef) { world.loadScene("Other"); }},
    };
    for (const Case& c : cases) {
        kv::World world;
        // Builds an empty scene and reports success, so the "scene loaded" case has a scene to go
        // to.
        world.setSceneBuilder([](kv::World&, const std::string&, std::string&) { return true; });
        kv::ObjectRef parent = world.create("parent");
        kv::ObjectRef self = world.create("self", parent);
        auto& r = self->addComponent<Runner>();
        r.startRoutine(r.forever());
        world.step();
        // The routine has resumed once and its frame is alive. Without this check, a routine that
        // never began would pass the checks for freed frames below.
        ASSERT_EQ(g_liveFrames, 1) << c.name;
        c.end(world, parent, self);
        for (int i = 0; i < 3; ++i) world.step();
        EXPECT_EQ(world.routineCount(), 0u) << c.name;
        EXPECT_EQ(g_liveFrames, 0) << c.name << ": the routine's frame was not freed";
        // The handle still holds in the cases that merely deactivate. Parent and child are both
        // switched on again, since either may be the one that was hidden, and the count must stay
        // at 1: a routine ended by deactivation does not come back.
        if (self) {
            EXPECT_EQ(self->getComponent<Runner>()->resumes, 1) << c.name;
            parent->setActive(true);
            self->setActive(true);
            world.step();
            EXPECT_EQ(self->getComponent<Runner>()->resumes, 1) << c.name << ": reactivation restarted it";
        }
    }
}

// Run under the address sanitizer, these catch a routine's step going on in freed memory.
TEST_F(EngineTest, RoutineThatDestroysItsOwnObjectFinishesItsStep) {
    for (bool inFrame : {false, true})
        for (bool immediate : {false, true}) {
            kv::World world;
            kv::ObjectRef o = world.create("self");
            auto& r = o->addComponent<Runner>();
            r.startRoutine(r.destroySelfThenWrite(inFrame, immediate));
            // Without the wait the routine has already finished inside startRoutine. With it, the
            // destroying step runs in this frame, and the object has to be gone once the frame is
            // over.
            if (inFrame) world.step();
            EXPECT_FALSE(o) << "in frame " << inFrame << ", immediate " << immediate;
            EXPECT_EQ(world.routineCount(), 0u);
        }
}

// Destroys itself when woken (a second copy of a single instance does this).
class SelfDestroyer : public kv::Component {
    KV_COMPONENT(SelfDestroyer)
public:
    static void bindFields(kv::FieldBinder<SelfDestroyer>&) {}
    void awake() override { kv::destroy(objectRef()); }
};
KV_REGISTER_COMPONENT(SelfDestroyer)

TEST_F(EngineTest, DestroyInAwakeWhileSceneBuildsTakesEffectWhenTheBuildEnds) {
    // The first addComponent wakes SelfDestroyer, which asks for the destroy on the spot. The
    // object has to last until the builder returns, because the builder goes on adding to it.
    w.setSceneBuilder([](kv::World& world, const std::string&, std::string&) {
        kv::ObjectRef o = world.create("copy");
        o->addComponent<SelfDestroyer>();
        o->addComponent<Probe>();  // attached after the destroy was asked for
        EXPECT_TRUE(o) << "still there while the scene builds";
        return true;
    });
    std::string err;
    ASSERT_TRUE(w.loadSceneNow("S", err)) << err;
    EXPECT_EQ(w.find("copy"), nullptr);
    // The component added after the request is still woken and enabled like any other, then
    // disabled and destroyed with its object when the build ends.
    EXPECT_EQ(g_log, (Log{"p:awake", "p:enable", "p:disable", "p:destroy"}));
}

TEST_F(EngineTest, DestroyEmptiesEveryHandleToTheTree) {
    kv::ObjectRef root = w.create("root");
    kv::ObjectRef child = w.create("child", root);
    auto& p = child->addComponent<Probe>();
    p.label = "c";
    // A handle to the Probe on child, made from the object's handle. It must empty itself when the
    // object goes, just as the object handles do.
    kv::CompRef<Probe> comp(child);
    ASSERT_TRUE(comp);
    w.destroy(root);
    EXPECT_FALSE(root);
    EXPECT_FALSE(child);
    EXPECT_FALSE(comp);
    // The destroy was asked for on the root, between frames. The child's component has had its
    // last hook by the time the call returns.
    EXPECT_EQ(g_log.back(), "c:destroy");
    // A new object may take the freed slot; the old handles stay empty.
    kv::ObjectRef again = w.create("again");
    EXPECT_TRUE(again);
    EXPECT_FALSE(root);
    EXPECT_FALSE(child);
    EXPECT_EQ(w.find("child"), nullptr);
}

TEST_F(EngineTest, DelayedDestroyWaitsScaledSeconds) {
    kv::ObjectRef o = w.create("o");
    w.destroy(o, 0.5f);
    // Half a second is 30 steps. The test looks after 29 and after 31 and leaves out the 30th,
    // where added-up float times may fall on either side of the limit.
    steps(29);
    EXPECT_TRUE(o);
    steps(2);
    EXPECT_FALSE(o);
}

TEST_F(EngineTest, CloneIsIndependentAndItsReferencesPointIntoTheClone) {
    kv::ObjectRef outside = w.create("outside");
    kv::ObjectRef tpl = w.createTemplate("Dish");
    kv::ObjectRef part = w.createTemplate("part", tpl);
    tpl->tag = "dish";
    tpl->layer = 5;
    auto& src = tpl->addComponent<Probe>();
    src.label = "dish";
    src.value = 7;
    src.numbers = {1, 2, 3};
    // Points to a child inside the same template, while ext.other below points to an object of the
    // scene. Cloning has to treat the two differently.
    src.other = part;
    auto& ext = part->addComponent<Probe>();
    ext.label = "part";
    ext.other = outside;
    EXPECT_TRUE(g_log.empty()) << "templates are never woken";

    kv::ObjectRef clone = w.instantiate(tpl, {1, 2, 3}, {0, 180, 0});
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->name, "Dish(Clone)");
    EXPECT_EQ(clone->tag, "dish");
    EXPECT_EQ(clone->layer, 5);
    EXPECT_EQ(clone->transform.position(), (kv::Vec3{1, 2, 3}));
    EXPECT_NEAR(clone->transform.eulerAngles().y, 180, 1e-3);
    auto* copy = clone->getComponent<Probe>();
    ASSERT_NE(copy, nullptr);
    // The clone's awake must see 7. Had the fields been copied after waking, it would have seen
    // the default 0.
    EXPECT_EQ(copy->valueSeenInAwake, 7) << "fields are copied before the clone wakes";
    EXPECT_EQ(copy->numbers, (std::vector<int>{1, 2, 3}));
    kv::GameObject* clonePart = clone->transform.find("part");
    ASSERT_NE(clonePart, nullptr);
    EXPECT_EQ(copy->other, clonePart->ref()) << "a reference inside the template points into the clone";
    EXPECT_EQ(clonePart->getComponent<Probe>()->other, outside) << "a reference outside stays";

    // Changing the clone must not reach the template: its list keeps three numbers and its value
    // stays 7. A list shared between the two would show here.
    copy->numbers.push_back(4);
    copy->value = 8;
    EXPECT_EQ(src.numbers.size(), 3u);
    EXPECT_EQ(src.value, 7);
    // Takes down the clone's own tree; the template and its child remain for further clones.
    w.destroy(clone);
    EXPECT_TRUE(tpl);
    EXPECT_TRUE(part);
}

TEST_F(EngineTest, FindingGoesInCreationOrderAndSkipsInactiveObjectsAndTemplates) {
    kv::ObjectRef tpl = w.createTemplate("seat");
    tpl->tag = "seat";
    kv::ObjectRef a = w.create("seat");
    kv::ObjectRef b = w.create("seat");
    kv::ObjectRef c = w.create("seat");
    for (kv::ObjectRef o : {a, b, c}) o->tag = "seat";
    // The oldest object of that name is hidden, so the single finds must pass over it and answer
    // with b.
    a->setActive(false);
    kv::ObjectRef d = w.instantiate(tpl, {});
    // A clone is named "seat(Clone)" at first, so it has to be renamed to be found by name. The
    // tag came with the clone.
    d->name = "seat";

    EXPECT_EQ(w.find("seat"), b.get());
    EXPECT_EQ(w.findWithTag("seat"), b.get());
    EXPECT_EQ(w.findAllWithTag("seat"), (std::vector<kv::GameObject*>{b.get(), c.get(), d.get()}));
    EXPECT_EQ(w.findAllNamed("seat").size(), 3u);
    // The template was made first, with the same name and tag, yet none of the scene finds answers
    // with it; it is reached just through findTemplate.
    EXPECT_EQ(w.findTemplate("seat"), tpl.get());
    w.destroy(b);
    EXPECT_EQ(w.findWithTag("seat"), c.get());
    EXPECT_EQ(w.find("nothing"), nullptr);
}

// Finding by tag follows every change of tag, activity and life, in creation order whenever
// the tag was given.
TEST_F(EngineTest, FindingByTagFollowsRetaggingActivationClonesAndDestroys) {
    kv::ObjectRef a = w.create("a"), b = w.create("b"), c = w.create("c");
    a->tag = "dish";
    c->tag = "dish";
    // The tag stays on the hidden object. It is left out while inactive and is back at its old
    // place in the order once it is switched on.
    c->setActive(false);
    using Found = std::vector<kv::GameObject*>;
    EXPECT_EQ(w.findAllWithTag("dish"), (Found{a.get()}));
    b->tag = "dish";  // tagged after c, found before it
    c->setActive(true);
    EXPECT_EQ(w.findAllWithTag("dish"), (Found{a.get(), b.get(), c.get()}));
    kv::ObjectRef copy = w.instantiate(a, {});
    EXPECT_EQ(copy->tag, "dish");
    // One change moves the object between two answers: it must leave "dish" and appear under
    // "cup".
    a->tag = "cup";
    EXPECT_EQ(w.findAllWithTag("dish"), (Found{b.get(), c.get(), copy.get()}));
    EXPECT_EQ(w.findWithTag("cup"), a.get());
    w.destroy(b);
    EXPECT_EQ(w.findAllWithTag("dish"), (Found{c.get(), copy.get()}));
    // The default tag can be searched for like any other. At this point a is tagged "cup", b is
    // destroyed and the clone is "dish", so c is the one object left with it.
    c->tag = "Untagged";
    EXPECT_EQ(w.findWithTag("Untagged"), c.get());
    EXPECT_EQ(w.findAllWithTag("dish"), (Found{copy.get()}));
    EXPECT_EQ(w.findAllWithTag("nobody"), Found{});
}

// Finding by name follows renames, clones and destroys, inside a frame as between frames: what
// an update changes is found so at once, a destroy asked for in a frame takes effect at its end.
TEST_F(EngineTest, FindingByNameFollowsRenamesClonesAndDestroysInAndBetweenFrames) {
    struct Case {
        const char* what;
        bool inFrame;
        // Changes the scene; returns the object expected under the name "wanted" right after.
        std::function<kv::GameObject*(kv::World&, kv::ObjectRef first, kv::ObjectRef second)> change;
        // May differ from what change returned: an object destroyed in a frame is still found
        // right after the change but no longer counts once the frame has ended.
        size_t namedAfterFrame;  // the active objects named "wanted" once the frame has ended
    };
    const std::vector<Case> cases = {
        {"renamed to the name as the first loses it", true, [](kv::World&, kv::ObjectRef a, kv::ObjectRef b) {
             b->name = "wanted";
             a->name = "other";
             return b.get();
         }, 1},
        {"renamed away from the name", false, [](kv::World&, kv::ObjectRef a, kv::ObjectRef) {
             a->name = "other";
             return static_cast<kv::GameObject*>(nullptr);
         }, 0},
        {"renamed away and back, after a younger one took it", true, [](kv::World&, kv::ObjectRef a, kv::ObjectRef b) {
             a->name += "!";
             b->name = "wanted";
             // The older object takes its name back while the younger one holds it. Finding must
             // go by creation order and not by who was named last, so a is the answer and two
             // objects bear the name afterwards.
             a->name = "wanted";
             return a.get();  // created first, found first
         }, 2},
        {"destroyed in a frame", true, [](kv::World& scene, kv::ObjectRef a, kv::ObjectRef) {
             scene.destroy(a);
             return a.get();  // until the frame ends
         }, 0},
        {"destroyed between frames", false, [](kv::World& scene, kv::ObjectRef a, kv::ObjectRef) {
             scene.destroy(a);
             return static_cast<kv::GameObject*>(nullptr);
         }, 0},
        {"hidden, a clone made", true, [](kv::World& scene, kv::ObjectRef a, kv::ObjectRef) {
             a->setActive(false);
             kv::ObjectRef copy = scene.instantiate(a, {});
             // Switched on by hand, because the object it was cloned from is hidden.
             copy->setActive(true);
             copy->name = "wanted";  // a clone is named "<name>(Clone)"
             return copy.get();
         }, 1},
        {"a template named so", false, [](kv::World& scene, kv::ObjectRef a, kv::ObjectRef) {
             // Hiding the first leaves no active object of that name in the scene, so the template
             // would be the sole match, and it must not be found.
             a->setActive(false);
             scene.createTemplate("wanted");
             return static_cast<kv::GameObject*>(nullptr);
         }, 0},
        {"a child created under it as it dies", true, [](kv::World& scene, kv::ObjectRef a, kv::ObjectRef) {
             a->name = "other";
             scene.destroy(a);
             return scene.create("wanted", a).get();  // it dies with its parent at the frame's end
         }, 0},
    };
    for (const Case& c : cases) {
        kv::World world;
        // Created in this order, so the first wins wherever both end up with the name.
        kv::ObjectRef first = world.create("wanted"), second = world.create("second");
        kv::GameObject* expected = nullptr;
        kv::GameObject* foundInFrame = nullptr;
        auto change = [&] {
            expected = c.change(world, first, second);
            // Looked up straight after the change. In the cases marked inFrame this happens within
            // the update, before the end of the frame carries out any destroy.
            foundInFrame = world.find("wanted");
        };
        if (c.inFrame) {
            // The flag done is a copy held by the stored function, which is why the lambda is
            // mutable. It lets the change run in the first update and in no later one.
            world.create("driver")->addComponent<Actor>().onUpdate = [&, done = false]() mutable {
                if (!done) change();
                done = true;
            };
        } else {
            change();
        }
        world.step();
        EXPECT_EQ(foundInFrame, expected) << c.what;
        EXPECT_EQ(world.find("wanted") != nullptr, c.namedAfterFrame > 0) << c.what;
        EXPECT_EQ(world.findAllNamed("wanted").size(), c.namedAfterFrame) << c.what;
    }
}

// Whatever is created, cloned, renamed, re-tagged, hidden, given components or destroyed, in a
// frame or between frames, finding by name, by tag and by class answers what a walk of every scene
// object in creation order answers.
TEST_F(EngineTest, FindingByNameTagAndClassAgreesWithAWalkOfTheScene) {
    // The last two names are those that clones of a plate and a cup get. Objects are created under
    // the first three and renamed to any of the five, so plain objects and clones meet under one
    // name.
    const std::vector<std::string> names = {"plate", "cup", "egg", "plate(Clone)", "cup(Clone)"};
    const std::vector<std::string> tags = {"Untagged", "dish", "customer"};
    // The changes of a run follow from its seed, which the failure messages name together with the
    // step, so a failing run can be repeated on its own.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        kv::World world;
        std::mt19937 rng(seed);
        auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
        std::vector<kv::ObjectRef> made;
        // Carries an Inert and bears one of the searched names, so a find by name or class that
        // let templates through would differ from the walk.
        kv::ObjectRef tpl = world.createTemplate("cup");
        tpl->addComponent<Inert>();
        // May give an empty handle, either because nothing has been made yet or because the object
        // picked has been destroyed since; made keeps such handles. The cases that act on an
        // object check for this first.
        auto any = [&]() -> kv::ObjectRef { return made.empty() ? kv::ObjectRef{} : made[pick(made.size())]; };
        auto change = [&] {
            kv::ObjectRef o = any();
            switch (pick(9)) {
                // One time in three the new object becomes a child of the object picked. Hiding or
                // destroying a parent then changes the answers for a whole tree.
                case 0: made.push_back(world.create(names[pick(3)], pick(3) == 0 ? o : kv::ObjectRef{})); break;
                case 1: made.push_back(world.instantiate(pick(2) ? tpl : (o ? o : tpl), {})); break;
                case 2: if (o) o->name = names[pick(names.size())]; break;
                case 3: if (o) o->tag = tags[pick(tags.size())]; break;
                case 4: if (o) o->setActive(!o->activeSelf()); break;
                case 5: if (o) o->addComponent<Inert>(); break;
                case 6: if (o) o->addComponent<Probe>(); break;
                // From an update this takes effect at the end of the frame, so the object must
                // still be found until then. The next case takes it out at once, even in the
                // middle of a frame.
                case 7: if (o) world.destroy(o); break;
                case 8: if (o) world.destroyImmediate(o); break;
            }
        };
        auto check = [&](int step) {
            // The list gives the scene's objects in creation order, hidden ones included. Each
            // answer is rebuilt from it by a plain filter and compared as a whole, so a wrong
            // order fails as well as a missing or extra object.
            const std::vector<kv::GameObject*> all = world.sceneObjects();
            for (const std::string& n : names) {
                std::vector<kv::GameObject*> named;
                for (kv::GameObject* g : all)
                    if (g->activeInHierarchy() && g->name == n) named.push_back(g);
                ASSERT_EQ(world.findAllNamed(n), named) << "seed " << seed << " step " << step << " name " << n;
                ASSERT_EQ(world.find(n), named.empty() ? nullptr : named.front()) << "seed " << seed << " step " << step;
            }
            for (const std::string& t : tags) {
                std::vector<kv::GameObject*> tagged;
                for (kv::GameObject* g : all)
                    if (g->activeInHierarchy() && g->tag == t) tagged.push_back(g);
                ASSERT_EQ(world.findAllWithTag(t), tagged) << "seed " << seed << " step " << step << " tag " << t;
                ASSERT_EQ(world.findWithTag(t), tagged.empty() ? nullptr : tagged.front()) << "seed " << seed;
            }
            // Unlike the finds by name and tag, the find by class does not ask whether an object
            // is active, so this filter has no such test.
            std::vector<kv::GameObject*> inert, probed;
            for (kv::GameObject* g : all) {
                if (g->getComponent<Inert>()) inert.push_back(g);
                if (g->getComponent<Probe>()) probed.push_back(g);
            }
            ASSERT_EQ(world.objectsWith<Inert>(), inert) << "seed " << seed << " step " << step;
            ASSERT_EQ(world.objectsWith<Probe>(), probed) << "seed " << seed << " step " << step;
        };
        // Half the changes come from an update, checked in the frame they were made in.
        int step = 0;
        // The driver is not put into made, so no change can hide or destroy it and its updates go
        // on to the end of the run.
        world.create("driver")->addComponent<Actor>().onUpdate = [&] {
            for (int i = 0; i < 3; ++i) {
                change();
                check(++step);
            }
        };
        // A failed ASSERT inside a lambda leaves just that lambda, so the loops have to ask for
        // the failure themselves. Each frame gives seven checks: three between frames, three in
        // the driver's update and one after the step, 420 for a seed.
        for (int frame = 0; frame < 60 && !HasFatalFailure(); ++frame) {
            for (int i = 0; i < 3 && !HasFatalFailure(); ++i) {
                change();
                check(++step);
            }
            world.step();
            if (!HasFatalFailure()) check(++step);
        }
        if (HasFatalFailure()) return;
    }
}

TEST_F(EngineTest, ParentingKeepsOrMovesTheWorldPosition) {
    kv::ObjectRef parent = w.create("parent");
    parent->transform.setPosition({10, 0, 0});
    parent->transform.setLocalScale({2, 2, 2});
    kv::ObjectRef a = w.create("a");
    kv::ObjectRef b = w.create("b");
    a->transform.setPosition({1, 1, 0});
    b->transform.setPosition({1, 1, 0});
    // With true the world position is kept, so a stays at (1, 1, 0). With false the local position
    // is kept and read under the new parent: b lands at 10 + 2 * 1 = 12 in x and 2 * 1 = 2 in y.
    a->transform.setParent(parent, true);
    b->transform.setParent(parent, false);
    EXPECT_EQ(a->transform.position(), (kv::Vec3{1, 1, 0}));
    EXPECT_EQ(b->transform.position(), (kv::Vec3{12, 2, 0}));
    // The parent already has a as its child. Accepting this would make each the ancestor of the
    // other, and a walk up the tree would not end.
    parent->transform.setParent(a);  // a cycle: refused
    EXPECT_FALSE(parent->transform.parent());
}

class RaycastTest : public EngineTest {
protected:
    kv::ObjectRef box(const std::string& name, kv::Vec3 pos, kv::Vec3 size = kv::Vec3::one()) {
        kv::ObjectRef o = w.create(name);
        o->transform.setPosition(pos);
        o->addComponent<kv::BoxCollider>().setSize(size);
        return o;
    }
    // Gives "none" for a miss, so a hit and a miss can be compared in one check. The default
    // direction runs along positive z, from the camera's side into the scene.
    std::string hitName(kv::Vec3 origin, kv::Vec3 dir = {0, 0, 1}) {
        kv::RaycastHit hit;
        if (!kv::Physics::raycast({origin, dir}, hit)) return "none";
        return hit.object->name;
    }
};

TEST_F(RaycastTest, NearestEnabledHitOutsideLayerTwo) {
    box("far", {0, 0, 5});
    kv::ObjectRef mid = box("mid", {0, 0, 3});
    kv::ObjectRef nearest = box("near", {0, 0, 1});
    box("aside", {3, 0, 0});
    kv::RaycastHit hit;
    ASSERT_TRUE(kv::Physics::raycast({{0, 0, -10}, {0, 0, 1}}, hit));
    // The nearest box has its centre at z 1 and is one unit deep, so its front face is at 0.5,
    // which is 10.5 from the ray's start at -10.
    EXPECT_NEAR(hit.distance, 10.5f, 1e-4);
    EXPECT_NEAR(hit.point.z, 0.5f, 1e-4);
    EXPECT_EQ(hitName({0, 0, -10}, {0, 0, -1}), "none") << "nothing behind the ray";
    struct Case {
        const char* name;
        void (*change)(kv::ObjectRef nearest, kv::ObjectRef mid);
        const char* expected;
    };
    // Three boxes stand one behind the other at z 1, 3 and 5. Each change takes out one or two
    // from the front, and the ray must go on to the next: with both in layer 2 it reaches the
    // last.
    const Case cases[] = {
        {"nearest", [](kv::ObjectRef, kv::ObjectRef) {}, "near"},
        {"collider disabled", [](kv::ObjectRef n, kv::ObjectRef) { n->getComponent<kv::BoxCollider>()->setEnabled(false); },
         "mid"},
        {"object inactive", [](kv::ObjectRef n, kv::ObjectRef) { n->setActive(false); }, "mid"},
        {"layer 2", [](kv::ObjectRef n, kv::ObjectRef m) { n->layer = m->layer = 2; }, "far"},
    };
    for (const Case& c : cases) {
        // Undoes what the case before changed, since the boxes are shared by all cases.
        for (kv::ObjectRef o : {nearest, mid}) {
            o->setActive(true);
            o->layer = 0;
            o->getComponent<kv::BoxCollider>()->setEnabled(true);
        }
        c.change(nearest, mid);
        EXPECT_EQ(hitName({0, 0, -10}), c.expected) << c.name;
    }
}

TEST_F(RaycastTest, HitsFollowMovesTurnsAndResizes) {
    kv::ObjectRef parent = w.create("parent");
    kv::ObjectRef o = box("o", {0, 0, 0}, {2, 0.2f, 1});
    o->transform.setParent(parent);
    // The box reaches 1 to each side in x and 0.1 in y, so x 0.9 is inside. After the quarter turn
    // below, the same point misses and y 0.9 hits.
    EXPECT_EQ(hitName({0.9f, 0, -10}), "o");
    o->transform.setLocalEulerAngles({0, 0, 90});  // now tall and thin
    EXPECT_EQ(hitName({0.9f, 0, -10}), "none");
    EXPECT_EQ(hitName({0, 0.9f, -10}), "o");
    o->transform.setLocalEulerAngles({0, 0, 45});  // corner of the bounds, outside the box
    // At 45 degrees the long axis runs through (1, 1). The point (0.6, -0.6) lies about 0.85 off
    // that axis, far more than the half thickness of 0.1, though the upright bounds reach about
    // 0.78 each way and contain it. The point (0.6, 0.6) lies 0.85 along the axis, within the half
    // length of 1.
    EXPECT_EQ(hitName({0.6f, -0.6f, -10}), "none");
    EXPECT_EQ(hitName({0.6f, 0.6f, -10}), "o");
    // Just the parent moves. The child's collider has to follow it: the point hit before is now
    // hit 5 further right, and the old place is empty.
    parent->transform.setPosition({5, 0, 0});
    EXPECT_EQ(hitName({5.6f, 5.6f - 5, -10}), "o");
    EXPECT_EQ(hitName({0.6f, 0.6f, -10}), "none");
    o->getComponent<kv::BoxCollider>()->setSize({0.1f, 0.1f, 0.1f});
    EXPECT_EQ(hitName({5.6f, 0.6f, -10}), "none");
    // Moved while switched off, then switched on: found where it is now.
    kv::ObjectRef b = box("b", {0, 0, 0});
    b->getComponent<kv::BoxCollider>()->setEnabled(false);
    // The first box has gone with its parent to x 5, so with this one switched off nothing is left
    // at the origin.
    EXPECT_EQ(hitName({0, 0, -10}), "none");
    b->transform.setPosition({-3, 0, 0});
    EXPECT_EQ(hitName({0, 0, -10}), "none");
    b->getComponent<kv::BoxCollider>()->setEnabled(true);
    EXPECT_EQ(hitName({-3, 0, -10}), "b");
    EXPECT_EQ(hitName({0, 0, -10}), "none");
}

// A crowd of colliders of every size (a backdrop over all of them, turned ones, flat ones, ones
// edge to edge), moving between frames, some far outside where they began: every ray finds what
// testing each collider in turn finds, the nearest, the first listed on a tie.
TEST_F(RaycastTest, ACrowdMovingBetweenFramesIsHitAsEachColliderTestedInTurn) {
    std::mt19937 rng(7);
    auto uniform = [&rng](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    std::vector<kv::ObjectRef> boxes;
    boxes.push_back(box("backdrop", {0, 0, 20}, {40, 30, 1}));
    for (int i = 0; i < 300; ++i) {
        // Every seventh box has no depth at all. It must still be found by a ray that meets it
        // face on.
        kv::Vec3 size{uniform(0.1f, 2.f), uniform(0.1f, 2.f), i % 7 == 0 ? 0.f : uniform(0.1f, 2.f)};
        // Every fifth on a whole-unit lattice, one unit wide: neighbours share their edges.
        kv::Vec3 pos = i % 5 == 0 ? kv::Vec3{static_cast<float>(i % 20) - 10.5f, static_cast<float>(i / 20) - 7.5f, 3}
                                  : kv::Vec3{uniform(-12, 12), uniform(-8, 8), uniform(-2, 6)};
        // For a lattice box the random size is dropped for a unit cube. With i = 25 it stands at x
        // 25 % 20 - 10.5 = -5.5 and y 25 / 20 - 7.5 = -6.5, right above the one made with i = 5.
        kv::ObjectRef o = box("b" + std::to_string(i), pos, i % 5 == 0 ? kv::Vec3::one() : size);
        if (i % 4 == 0) o->transform.setLocalEulerAngles({0, 0, uniform(0, 90)});
        if (i % 11 == 0) o->layer = kv::Physics::kIgnoreRaycastLayer;
        boxes.push_back(o);
    }
    // The plain answer to compare with: each collider is tried without any shortcut. The strict
    // comparison keeps the earlier one when two distances are equal, so the order of w.colliders()
    // settles ties.
    auto eachInTurn = [this](const kv::Ray& ray) {
        std::string name = "none";
        float best = 1e30f;
        for (kv::BoxCollider* c : w.colliders()) {
            float d;
            if (c->gameObject().layer != kv::Physics::kIgnoreRaycastLayer && c->raycast(ray, d) && d < best) {
                best = d;
                name = c->gameObject().name;
            }
        }
        return name;
    };
    int hits = 0;
    for (int frame = 0; frame < 30; ++frame) {
        for (int i = 0; i < 20; ++i) {
            // Moves twenty boxes a frame. As 7 and 300 have no common factor, fifteen frames reach
            // each of the 300 boxes once. The added 1 leaves out the backdrop at index 0.
            kv::ObjectRef o = boxes[static_cast<size_t>(1 + (frame * 20 + i) * 7 % 300)];
            if (!o) continue;  // destroyed below in an earlier frame
            kv::Vec3 p = o->transform.position();
            // In frames 9, 19 and 29 the boxes jump 40 to the right; in the others they drift a
            // little. Both the small moves and the long ones have to be followed.
            o->transform.setPosition(frame % 10 == 9 ? kv::Vec3{p.x + 40, p.y, p.z} : kv::Vec3{p.x + 0.3f, p.y - 0.2f, p.z});
        }
        // Takes a different box each frame, so one switched off in an odd frame stays off, while
        // in an even frame the call changes nothing.
        if (kv::GameObject* g = boxes[static_cast<size_t>(1 + frame * 3)].get())
            g->getComponent<kv::BoxCollider>()->setEnabled(frame % 2 == 0);
        // Colliders come and go, and change size in code and by name, between frames.
        if (frame % 3 == 0) boxes.push_back(box("new" + std::to_string(frame), {uniform(-12, 12), uniform(-8, 8), uniform(-2, 6)}));
        // Between frames the destroy acts at once. The emptied handle stays in boxes so that the
        // indexes keep their meaning, which is why the other changes check for it.
        if (frame % 4 == 1) w.destroy(boxes[static_cast<size_t>(2 + frame * 5)]);
        // Odd frames resize through setSize and even ones through the field's name. Rays must see
        // the new size either way.
        if (kv::GameObject* g = boxes[static_cast<size_t>(3 + frame * 2)].get()) {
            auto* c = g->getComponent<kv::BoxCollider>();
            std::string err;
            if (frame % 2) c->setSize({uniform(0.1f, 3.f), uniform(0.1f, 3.f), 1});
            else ASSERT_TRUE(kv::setField(*c, "size", kv::Json::array({2.5, 0.3, 1}), err)) << err;
        }
        w.step();
        for (int r = 0; r < 60; ++r) {
            kv::Vec3 origin{uniform(-14, 14), uniform(-10, 10), -10};
            if (r % 3 == 0) {  // on the edge of a lattice box
                origin.x = std::floor(origin.x) + 0.5f;
                origin.y = std::floor(origin.y) + 0.5f;
            }
            kv::Vec3 dir = r % 4 == 3 ? kv::Vec3{uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f), 1} : kv::Vec3{0, 0, 1};
            const std::string expected = eachInTurn({origin, dir});
            hits += expected != "none";
            ASSERT_EQ(hitName(origin, dir), expected) << "frame " << frame << " ray " << r;
        }
    }
    // Of 60 rays in a frame 45 go straight ahead, and those meet at least the backdrop, which is
    // not moved, switched off or destroyed. That makes 1350 or more in 30 frames, so the
    // comparison is not one of misses alone.
    EXPECT_GT(hits, 900) << "the rays mostly hit something";
}

TEST_F(RaycastTest, CameraRayGoesThroughTheScreenPoint) {
    kv::ObjectRef cam = w.create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.setPosition({0, 0, -10});
    cam->addComponent<kv::Camera>().orthographicSize = 5;
    box("right", {4, 2, 0});
    kv::Camera* main = kv::Camera::main();
    ASSERT_NE(main, nullptr);
    // Goes from the world to the screen and back through a ray. The two conversions must undo each
    // other for the ray to meet the box at (4, 2).
    kv::Vec3 screen = main->worldToScreenPoint({4, 2, 0});
    kv::RaycastHit hit;
    ASSERT_TRUE(kv::Physics::raycast(main->screenPointToRay(screen), hit));
    EXPECT_EQ(hit.object->name, "right");
    cam->getComponent<kv::Camera>()->setEnabled(false);
    // With its component switched off the camera no longer counts as the main one, and callers get
    // null.
    EXPECT_EQ(kv::Camera::main(), nullptr);
}

TEST_F(EngineTest, SceneLoadTakesEffectAtTheFrameEndAndKeepsSurvivors) {
    std::vector<std::string> built;
    w.setBuildList({"First", "Second"});
    w.setSceneBuilder([&built](kv::World& world, const std::string& scene, std::string&) {
        built.push_back(scene);
        world.create("in " + scene);
        return true;
    });
    w.loadScene(0);  // between frames: at once
    ASSERT_EQ(w.activeScene(), "First");
    kv::ObjectRef first = w.find("in First")->ref();
    kv::ObjectRef keeper = w.create("keeper");
    auto& r = keeper->addComponent<Runner>();
    r.startRoutine(r.forever());
    // The keeper is the one object marked to survive. The sequencer and its victim belong to the
    // first scene and go with it.
    w.dontDestroyOnLoad(keeper);
    auto& seq = make<Sequencer>("seq");
    seq.victim = w.create("victim");
    seq.loadInFrame = "Second";
    steps(1);
    g_log.clear();
    steps(1);  // seq asks for the load in this frame's update
    EXPECT_EQ(built, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(w.activeScene(), "Second");
    EXPECT_EQ(w.activeSceneIndex(), 1);
    // The whole frame ran in the old scene.
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "r:end-of-frame"), g_log.end());
    EXPECT_FALSE(first);
    EXPECT_NE(w.find("in Second"), nullptr);
    EXPECT_EQ(kv::Time::timeSinceLevelLoad(), 0.f);
    ASSERT_TRUE(keeper) << "a survivor keeps its object, components and routines";
    steps(2);
    // One for each frame stepped: two before the load took effect and two after. The frame that
    // ended in the load counts too, so the routine neither lost a step nor began again.
    EXPECT_EQ(r.resumes, 4);
    w.reloadScene();
    EXPECT_EQ(built.back(), "Second");
    EXPECT_TRUE(keeper);
}

TEST_F(EngineTest, FailedSceneBuildLeavesNoPartialScene) {
    w.setSceneBuilder([](kv::World& world, const std::string&, std::string& err) {
        world.create("half");
        err = "broken";
        return false;
    });
    std::string err;
    EXPECT_FALSE(w.loadSceneNow("Bad", err));
    EXPECT_EQ(err, "broken");
    // The builder had already made an object when it reported failure. It must be cleared away,
    // while the builder's own error text reaches the caller.
    EXPECT_TRUE(w.sceneObjects().empty());
}

TEST_F(EngineTest, InputEventsShowInTheFrameAfterTheyCame) {
    using K = kv::InputEvent::Kind;
    kv::InputState& in = w.input();
    // Queued events are not seen until the next step takes them in, so each check below follows a
    // step.
    in.queue({K::TouchBegan, {800, 100}, {}});
    in.queue({K::KeyDown, {}, "Escape"});
    w.step();
    EXPECT_TRUE(kv::Input::mouseButtonDown()) << "the mouse follows the first touch";
    EXPECT_TRUE(kv::Input::mouseButton());
    EXPECT_EQ(kv::Input::mousePosition().x, 800);
    EXPECT_EQ(kv::Input::horizontalAxis(), 0.f) << "a finger landing is no swipe";
    ASSERT_EQ(kv::Input::touchCount(), 1);
    EXPECT_EQ(kv::Input::touch(0).phase, kv::TouchPhase::Began);
    EXPECT_TRUE(kv::Input::keyDown("Escape"));
    // The finger goes from x 800 to 700, which is to the left, so the axis turns negative. The key
    // was pressed a frame ago: it still counts as held but no longer as just pressed.
    in.queue({K::TouchMoved, {700, 100}, {}});
    w.step();
    EXPECT_FALSE(kv::Input::mouseButtonDown());
    EXPECT_EQ(kv::Input::touch(0).phase, kv::TouchPhase::Moved);
    EXPECT_LT(kv::Input::horizontalAxis(), 0.f);
    EXPECT_FALSE(kv::Input::keyDown("Escape"));
    EXPECT_TRUE(kv::Input::key("Escape"));
    in.queue({K::TouchEnded, {700, 100}, {}});
    in.queue({K::KeyUp, {}, "Escape"});
    w.step();
    EXPECT_TRUE(kv::Input::mouseButtonUp());
    EXPECT_FALSE(kv::Input::mouseButton());
    EXPECT_TRUE(kv::Input::keyUp("Escape"));
    // A step without events ends the report of the lift, which lasts one frame, and the finished
    // touch is dropped from the list.
    w.step();
    EXPECT_EQ(kv::Input::touchCount(), 0);
    EXPECT_FALSE(kv::Input::mouseButtonUp());
}

// A key that goes down and up between two frames (a quick tap of the phone's back key) reads as
// held, pressed and released in that one frame, and as nothing in the next; a key held over the
// frame and tapped again stays held.
TEST_F(EngineTest, AKeyTappedWithinOneFrameReadsAsDownThatFrame) {
    using K = kv::InputEvent::Kind;
    kv::InputState& in = w.input();
    // Both events reach the same step. Keeping just the final state of the key would lose the tap
    // altogether.
    in.queue({K::KeyDown, {}, "Escape"});
    in.queue({K::KeyUp, {}, "Escape"});
    w.step();
    EXPECT_TRUE(kv::Input::key("Escape"));
    EXPECT_TRUE(kv::Input::keyDown("Escape"));
    EXPECT_TRUE(kv::Input::keyUp("Escape"));
    w.step();
    EXPECT_FALSE(kv::Input::key("Escape"));
    EXPECT_FALSE(kv::Input::keyDown("Escape"));
    in.queue({K::KeyDown, {}, "P"});
    w.step();
    // The opposite order: a key already held is let go and pressed again within one frame. The
    // last event is a press, so it must still be held in that frame and in the next.
    in.queue({K::KeyUp, {}, "P"});
    in.queue({K::KeyDown, {}, "P"});
    w.step();
    EXPECT_TRUE(kv::Input::key("P"));
    w.step();
    EXPECT_TRUE(kv::Input::key("P"));
}

TEST_F(EngineTest, EveryFingerOnTheScreenHasItsOwnId) {
    using K = kv::InputEvent::Kind;
    kv::InputState& in = w.input();
    in.queue({K::TouchBegan, {100, 100}, {}});
    in.queue({K::TouchBegan, {200, 100}, {}});
    w.step();
    in.queue({K::TouchEnded, {100, 100}, {}});  // the first finger lifts
    w.step();
    // One finger, the second, is still down. An id taken from the number of touches would be 1
    // here, the same as that finger's if ids start at 0, so the ids must be kept apart in another
    // way.
    in.queue({K::TouchBegan, {300, 100}, {}});
    w.step();
    ASSERT_EQ(kv::Input::touchCount(), 2);
    EXPECT_NE(kv::Input::touch(0).fingerId, kv::Input::touch(1).fingerId);
}

TEST_F(EngineTest, ASecondFingerMovesOnlyItsOwnTouch) {
    // A finger is known by the front end's pointer id: the mouse follows the first finger only, so a
    // second finger landing, moving and lifting in the middle of a drag leaves the drag as it was.
    using K = kv::InputEvent::Kind;
    kv::InputState& in = w.input();
    // The last number is the pointer id. Finger 7 lands first and so leads the mouse until it
    // lifts; finger 9 comes later and must not touch the mouse's state.
    in.queue({K::TouchBegan, {100, 100}, {}, 7});
    w.step();
    in.queue({K::TouchBegan, {600, 300}, {}, 9});
    in.queue({K::TouchMoved, {150, 120}, {}, 7});
    w.step();
    in.queue({K::TouchMoved, {700, 400}, {}, 9});
    w.step();
    ASSERT_EQ(kv::Input::touchCount(), 2);
    EXPECT_EQ(kv::Input::touch(1).position, (kv::Vec2{700, 400}));
    EXPECT_EQ(kv::Input::mousePosition(), (kv::Vec3{150, 120, 0}));
    // Just the second finger moved in this frame, by 100 to the right. The axis belongs to the
    // first and stays at 0.
    EXPECT_FLOAT_EQ(kv::Input::horizontalAxis(), 0);
    // Lifting the second finger must not release the button. That happens when finger 7 lifts, at
    // the place where it was lifted.
    in.queue({K::TouchEnded, {700, 400}, {}, 9});
    w.step();
    EXPECT_TRUE(kv::Input::mouseButton());
    EXPECT_FALSE(kv::Input::mouseButtonUp());
    in.queue({K::TouchEnded, {160, 120}, {}, 7});
    w.step();
    EXPECT_TRUE(kv::Input::mouseButtonUp());
    EXPECT_EQ(kv::Input::mousePosition(), (kv::Vec3{160, 120, 0}));
    in.queue({K::TouchMoved, {500, 500}, {}, 9});  // a finger no longer on the screen: dropped
    w.step();
    EXPECT_EQ(kv::Input::mousePosition(), (kv::Vec3{160, 120, 0}));
}

TEST_F(EngineTest, AudioSourcePlaysForTheClipLengthHeadless) {
    // The source takes its length from this entry, so it can tell when the sound is over without
    // playing anything: 0.5 seconds is 30 steps. The checks stand at 29 and 31, clear of the limit
    // itself.
    kv::SoundCatalogue::instance().add("test-ding", 0.5f);
    auto& src = w.create("speaker")->addComponent<kv::AudioSource>();
    src.clip = {"test-ding"};
    src.mute = true;  // muted sources still play, silently
    src.play();
    EXPECT_TRUE(src.isPlaying());
    w.time().timeScale = 0;  // sound runs on real time
    steps(29);
    EXPECT_TRUE(src.isPlaying());
    steps(2);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(EngineTest, RandomIsSeededAndInRange) {
    w.random().seed(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) {
        int v = kv::Random::range(3, 7);
        // For whole numbers the upper end is left out, so 3 to 7 gives 3, 4, 5 or 6. A float may
        // be as high as 1.
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        first.push_back(v);
        float f = kv::Random::value();
        ASSERT_GE(f, 0.f);
        ASSERT_LE(f, 1.f);
    }
    w.random().seed(42);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(kv::Random::range(3, 7), first[static_cast<size_t>(i)]);
        // The value is thrown away, but it has to be drawn: the first pass took a float after each
        // whole number, and the second must use up the sequence in the same way to match.
        kv::Random::value();
    }
    // A range with equal ends has nothing to choose from and gives that number.
    EXPECT_EQ(kv::Random::range(5, 5), 5);
}

// Statics of every kind a component keeps, with start values other than the type's default.
class Tally : public kv::Component {
    KV_COMPONENT(Tally)
public:
    static int count;
    static std::string word;
    static std::vector<int> list;
    static kv::ObjectRef keeper;
    float rate = 1;
    static void bindFields(kv::FieldBinder<Tally>& b) {
        b.field("rate", &Tally::rate);
        b.staticField("count", &Tally::count)
            .staticField("word", &Tally::word)
            .staticField("list", &Tally::list)
            .staticField("keeper", &Tally::keeper);
    }
};
// The values a reset goes back to. They differ from the types' defaults, so a reset that merely
// cleared the fields would fail.
int Tally::count = 3;
std::string Tally::word = "start";
std::vector<int> Tally::list = {1, 2};
kv::ObjectRef Tally::keeper;
KV_REGISTER_COMPONENT(Tally)

TEST_F(EngineTest, ResetStaticsRestoresStartValuesAndKeepsLiveReferences) {
    Tally::count = 9;
    Tally::word = "changed";
    Tally::list.push_back(7);
    kv::ObjectRef kept = w.create("Kept");
    // The reference names an object that is still alive. A reset has to leave it alone, while the
    // plain values around it go back.
    Tally::keeper = kept;
    kv::resetStatics();
    EXPECT_EQ(Tally::count, 3);
    EXPECT_EQ(Tally::word, "start");
    EXPECT_EQ(Tally::list, (std::vector<int>{1, 2}));
    EXPECT_EQ(Tally::keeper, kept) << "a single instance kept across scenes stays known";

    Tally::count = 5;
    // Resets the statics of one class, named by its info, instead of those of every class.
    kv::resetStatics(Tally::staticClassInfo());
    EXPECT_EQ(Tally::count, 3);
}

// A shared class that other translation units extend at its places (a kitchen adds its tables to
// a shared class): one field is added before the class registers, the others after, with their
// ranks out of order, and two places sit between the same two fields.
class Pantry : public kv::Component {
    KV_COMPONENT(Pantry)
public:
    int first = 0, last = 0, tidied = 0;
    void tidy() { ++tidied; }
    // Holds the fields that others add, each under a slot number of its own. An added field is
    // read with value(slot) and written through the index operator.
    kv::FieldSlots<std::vector<int>> shelves;
    kv::FieldSlots<kv::ObjectRef> labels;
    static kv::PerWorld<int> count, stockA, stockB;
    static void bindFields(kv::FieldBinder<Pantry>& b) {
        // A place is a named point between the class's own fields where others can be put in.
        // Shelves and labels both lie between first and last, and the order of these calls keeps
        // all of shelves ahead of labels.
        b.field("first", &Pantry::first).place("shelves").place("labels").field("last", &Pantry::last);
        b.staticField("count", &count).staticPlace("stock");
    }
};
kv::PerWorld<int> Pantry::count{1}, Pantry::stockA{10}, Pantry::stockB{20};

// Adds one part of the fields before the class is registered and the rest after, as the start-up
// order of separate translation units could bring about. The result lets a global's initializer
// make the call.
bool extendPantry(bool registered) {
    if (!registered) {
        // The first number is the rank, which sets the order within the place; the last is the
        // slot that holds the value. Shelf B gets 2 for both.
        kv::addSlotField("Pantry", "shelves", 2, "shelfB", &Pantry::shelves, 2);
        kv::addStaticField("Pantry", "stock", 1, "stockA", &Pantry::stockA);
        kv::addMethod("Pantry", "tidyEarly", &Pantry::tidy);
        return true;
    }
    // Rank 3 comes before rank 1, and shelf B with rank 2 is already waiting. The final order must
    // follow the ranks and not the calls.
    kv::addSlotField("Pantry", "shelves", 3, "shelfC", &Pantry::shelves, 3);
    kv::addSlotField("Pantry", "labels", 2, "labelB", &Pantry::labels, 2);
    kv::addSlotField("Pantry", "shelves", 1, "shelfA", &Pantry::shelves, 1);
    kv::addSlotField("Pantry", "labels", 1, "labelA", &Pantry::labels, 1);
    kv::addStaticField("Pantry", "stock", 2, "stockB", &Pantry::stockB);
    kv::addMethod("Pantry", "tidyLate", &Pantry::tidy);
    return true;
}

// Globals in one file that are initialized at run time start up from top to bottom, so this line,
// the registration and the line after it run in just that order. Moving one of them changes what
// the test covers.
[[maybe_unused]] const bool pantryExtendedEarly = extendPantry(false);
KV_REGISTER_COMPONENT(Pantry)
[[maybe_unused]] const bool pantryExtendedLate = extendPantry(true);

TEST_F(EngineTest, FieldsAddedFromOutsideAClassSitAtItsPlacesInRankOrder) {
    std::vector<std::string> names, staticNames;
    for (const kv::FieldInfo* f : Pantry::staticClassInfo().allFields()) names.push_back(f->name);
    for (const kv::FieldInfo& f : Pantry::staticClassInfo().statics) staticNames.push_back(f.name);
    // Fields of one place stand together, by rank, before the next place begins. None may be left
    // in the list of unplaced fields, where one added for a missing place would show.
    EXPECT_EQ(names, (std::vector<std::string>{"first", "shelfA", "shelfB", "shelfC", "labelA", "labelB", "last"}));
    EXPECT_EQ(staticNames, (std::vector<std::string>{"count", "stockA", "stockB"}));
    EXPECT_TRUE(kv::ClassRegistry::instance().unplacedFields().empty());

    // Written by name, each added field is its own slot; the state shows them in that order.
    kv::ObjectRef tpl = w.createTemplate("Larder");
    kv::ObjectRef jar = w.createTemplate("jar", tpl);
    Pantry& p = tpl->addComponent<Pantry>();
    std::string err;
    EXPECT_TRUE(kv::setField(p, "shelfB", kv::Json::parse("[4, 5]"), err)) << err;
    EXPECT_TRUE(kv::setField(p, "shelfC", kv::Json::parse("[6]"), err)) << err;
    // Written through the slot number, since a plain value cannot name an object. The jar is a
    // child of the template, so the clone below must get its own jar here.
    p.labels[1] = jar;
    EXPECT_EQ(p.shelves.value(2), (std::vector<int>{4, 5}));
    EXPECT_TRUE(p.shelves.value(1).empty()) << "a slot nobody wrote is empty";
    // A reference is shown by its object's name and an empty one as null. Slots nobody wrote still
    // appear, so the state lists the same fields for each Pantry.
    EXPECT_EQ(kv::componentState(p).dump(),
              R"({"enabled":true,"first":0,"shelfA":[],"shelfB":[4,5],"shelfC":[6],"labelA":"jar","labelB":null,)"
              R"("last":0})");

    // A clone copies them, with a reference into the template pointing into the clone.
    kv::ObjectRef clone = w.instantiate(tpl, {}, {});
    Pantry* copy = clone->getComponent<Pantry>();
    EXPECT_EQ(copy->shelves.value(2), (std::vector<int>{4, 5}));
    EXPECT_EQ(copy->labels.value(1), clone->transform.find("jar")->ref());

    // Added methods are called by name like the class's own.
    for (const char* m : {"tidyEarly", "tidyLate"}) {
        // Checked first, because the pointer is used on the next line. Both names lead to tidy, so
        // the two calls count to 2.
        ASSERT_NE(Pantry::staticClassInfo().method(m), nullptr) << m;
        (*Pantry::staticClassInfo().method(m))(&p);
    }
    EXPECT_EQ(p.tidied, 2);

    // Added statics are written by name and reset like the class's own.
    EXPECT_TRUE(kv::setStaticField("Pantry", "stockB", kv::Json(25), err)) << err;
    EXPECT_EQ(Pantry::stockB, 25);
    // The static was set to 25 by name above and goes back to 20, the value it was defined with.
    kv::resetStatics(Pantry::staticClassInfo());
    EXPECT_EQ(Pantry::stockB, 20);
}

TEST(FieldPlaces, AClashAtAPlaceStopsTheProgramNamingIt) {
    struct Case {
        const char* place;
        int rank;
        const char* name;
        const char* message;
    };
    // Each row meets one rule. Rank 2 of shelves belongs to shelf B. Rank 9 is free, so in the
    // last two rows it is the name that clashes, once with a field of the class itself and once
    // with an added one.
    const Case cases[] = {
        {"nowhere", 5, "fresh", "Pantry.fresh: cannot be added at the place \"nowhere\": the class has no such place"},
        {"shelves", 2, "fresh", "another field there has the rank 2"},
        {"shelves", 9, "first", "the class has a field of that name"},
        {"shelves", 9, "shelfA", "the class has a field of that name"},
    };
    for (const Case& c : cases) {
        // Works on a copy, so the registered class keeps its fields.
        kv::ClassInfo info = Pantry::staticClassInfo();
        // gtest runs the statement in a child process, which has to die with a message on its
        // error output that matches c.message as a regular expression. The test process itself
        // goes on to the next case.
        EXPECT_DEATH(info.insertAt(c.place, false, c.rank, kv::FieldInfo{c.name, "int", {}, {}, {}}), c.message)
            << c.place << " " << c.name;
    }
}

TEST_F(EngineTest, FieldsAreWrittenByNameFromPlainValues) {
    Tally& t = make<Tally>("t");
    std::string err;
    EXPECT_TRUE(kv::setField(t, "rate", kv::Json(2.5), err)) << err;
    EXPECT_FLOAT_EQ(t.rate, 2.5f);
    // The list is replaced as a whole, not added to.
    EXPECT_TRUE(kv::setStaticField("Tally", "list", kv::Json::parse("[4, 5, 6]"), err)) << err;
    EXPECT_EQ(Tally::list, (std::vector<int>{4, 5, 6}));

    struct Bad {
        const char* cls;
        const char* field;
        const char* value;
        const char* message;
    };
    // One row for each way to be refused: a value of the wrong type, an unknown field, an unknown
    // class, and a reference, which a plain value cannot stand for. The messages begin with the
    // class and field as given, so a caller can tell which write failed.
    for (const Bad& b : {Bad{"Tally", "count", "\"three\"", "Tally.count: expected int"},
                         Bad{"Tally", "nothing", "1", "Tally.nothing: no such static field"},
                         Bad{"Nobody", "count", "1", "Nobody.count: no such class"},
                         Bad{"Tally", "keeper", "\"Kept\"", "Tally.keeper: a plain value cannot name an object"}}) {
        err.clear();
        EXPECT_FALSE(kv::setStaticField(b.cls, b.field, kv::Json::parse(b.value), err)) << b.field;
        EXPECT_EQ(err.rfind(b.message, 0), 0u) << err;
    }
    EXPECT_EQ(Tally::count, 3) << "a refused value leaves the field as it was";
    // Instance fields and statics are looked up apart, so a static's name is unknown here even
    // though the class has it.
    EXPECT_FALSE(kv::setField(t, "count", kv::Json(1), err)) << "a static is not an instance field";
    EXPECT_EQ(err, "Tally.count: no such field");
    // Statics outlive the fixture, so the list written above is put back for whatever test runs
    // next.
    kv::resetStatics(Tally::staticClassInfo());
}

}  // namespace
