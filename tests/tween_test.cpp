// Object tweens: ease curves, timing with delays, time scale and loops, completion methods by
// name, and the tween's life tied to its object.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/tween.h"

namespace {

// Asks for tweens and counts the completion methods that reach it.
class TweenAsker : public kv::Component {
    KV_COMPONENT(TweenAsker)
public:
    int done = 0;
    int repeats = 0;
    static void bindFields(kv::FieldBinder<TweenAsker>& b) {
        b.field("done", &TweenAsker::done);
        b.method("OnDone", &TweenAsker::onDone).method("RepeatAnim", &TweenAsker::repeatAnim);
    }
    void onDone() { ++done; }
    // Shakes again after each shake, as a pulsing menu button does.
    void repeatAnim() {
        ++repeats;
        kv::Tween::shakeScale(gameObject(), {0.5f, 0.5f, 0.5f}, {.time = 0.5f, .delay = 0.5f, .onComplete = "RepeatAnim", .target = this});
    }
};
KV_REGISTER_COMPONENT(TweenAsker)

struct TweenWorld : ::testing::Test {
    kv::World w;
    kv::GameObject& make(const std::string& name, kv::Vec3 at = {}) {
        kv::GameObject& g = *w.create(name).get();
        g.transform.setPosition(at);
        return g;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.step();  // 60 frames a second
    }
};

void expectNear(const kv::Vec3& a, const kv::Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndKeepsItsName) {
    for (int i = 0; i <= static_cast<int>(kv::Ease::Spring); ++i) {
        auto e = static_cast<kv::Ease>(i);
        SCOPED_TRACE(kv::easeName(e));
        EXPECT_FLOAT_EQ(kv::easeValue(e, 0), 0);
        EXPECT_FLOAT_EQ(kv::easeValue(e, 1), 1);
        // Close to the ends the curve is close to the end values: no jump at either end.
        EXPECT_NEAR(kv::easeValue(e, 0.001f), 0, 0.05f);
        EXPECT_NEAR(kv::easeValue(e, 0.999f), 1, 0.05f);
        kv::Ease back;
        ASSERT_TRUE(kv::easeFromName(kv::easeName(e), back));
        EXPECT_EQ(back, e);
    }
    struct Mid {
        kv::Ease ease;
        float t, value;
    } mids[] = {{kv::Ease::Linear, 0.5f, 0.5f},     {kv::Ease::InQuad, 0.5f, 0.25f},    {kv::Ease::OutQuad, 0.5f, 0.75f},
                {kv::Ease::InCubic, 0.5f, 0.125f},  {kv::Ease::OutCubic, 0.5f, 0.875f}, {kv::Ease::InOutCubic, 0.25f, 0.0625f},
                {kv::Ease::OutBounce, 1 / 2.75f, 1}, {kv::Ease::InBounce, 1 - 1 / 2.75f, 0}, {kv::Ease::InOutBounce, 0.5f, 0.5f}};
    for (const Mid& m : mids) EXPECT_NEAR(kv::easeValue(m.ease, m.t), m.value, 1e-4f) << kv::easeName(m.ease);
    // Overshooting curves leave [0, 1] on the way.
    auto peak = [](kv::Ease e) {
        float hi = 0;
        for (int i = 0; i <= 100; ++i) hi = std::max(hi, kv::easeValue(e, i / 100.f));
        return hi;
    };
    EXPECT_GT(peak(kv::Ease::Spring), 1.1f);
    EXPECT_GT(peak(kv::Ease::OutBack), 1.05f);
    EXPECT_LT(kv::easeValue(kv::Ease::InElastic, 0.9f), 0);
    kv::Ease unused;
    EXPECT_FALSE(kv::easeFromName("easeOutWobble", unused));
}

TEST_F(TweenWorld, MoveReachesHalfwayAtHalfTimeAndCallsItsMethodOnce) {
    kv::GameObject& panel = make("Panel", {2, 2, 0});
    auto& asker = make("Asker").addComponent<TweenAsker>();
    kv::TweenId id = kv::Tween::moveTo(panel, {0, -0.1f, 0}, {.time = 1, .onComplete = "OnDone", .target = &asker});
    ASSERT_TRUE(id);
    frames(30);  // made between frames: counts from the next one
    expectNear(panel.transform.position(), {1, 0.95f, 0});
    EXPECT_EQ(asker.done, 0);
    frames(30);
    EXPECT_EQ(panel.transform.position(), (kv::Vec3{0, -0.1f, 0}));  // exactly there at the end
    EXPECT_EQ(asker.done, 1);
    EXPECT_FALSE(kv::Tween::isRunning(id));
    frames(60);
    EXPECT_EQ(asker.done, 1);
    EXPECT_EQ(kv::Tween::count(panel), 0);
}

TEST_F(TweenWorld, DelayHoldsTheStartAndFromTweensJumpAtOnce) {
    kv::GameObject& button = make("Button", {1, 1, 0});
    kv::GameObject& frame = make("Frame");
    frame.transform.setLocalScale({2, 2, 2});
    kv::Tween::moveTo(button, {3, 1, 0}, {.time = 1, .delay = 0.5f});
    kv::Tween::scaleFrom(frame, {0.1f, 0.1f, 0.1f}, {.time = 1, .delay = 0.5f, .ease = kv::Ease::InBounce});
    EXPECT_EQ(frame.transform.localScale(), (kv::Vec3{0.1f, 0.1f, 0.1f}));  // from its from value at once
    frames(30);
    expectNear(button.transform.position(), {1, 1, 0});
    frames(30);
    expectNear(button.transform.position(), {2, 1, 0});
    frames(30);
    expectNear(button.transform.position(), {3, 1, 0});
    EXPECT_EQ(frame.transform.localScale(), (kv::Vec3{2, 2, 2}));  // back to its own scale
}

TEST_F(TweenWorld, TimeScaleZeroFreezesTweensUnlessTheyRunInRealTime) {
    kv::GameObject& a = make("Scaled");
    kv::GameObject& b = make("Real");
    kv::Tween::moveTo(a, {1, 0, 0}, {.time = 1});
    kv::Tween::moveTo(b, {1, 0, 0}, {.time = 1, .unscaled = true});
    kv::Time::setTimeScale(0);
    frames(30);
    EXPECT_EQ(a.transform.position(), (kv::Vec3{0, 0, 0}));
    expectNear(b.transform.position(), {0.5f, 0, 0});
    kv::Time::setTimeScale(1);
    frames(30);
    expectNear(a.transform.position(), {0.5f, 0, 0});
}

TEST_F(TweenWorld, TweenEndsWithItsObjectAndNoMethodReachesAGoneAsker) {
    kv::GameObject& doomed = make("Doomed");
    kv::GameObject& mover = make("Mover");
    kv::GameObject& askerObject = make("Asker");
    auto& asker = askerObject.addComponent<TweenAsker>();
    kv::TweenId id = kv::Tween::moveTo(doomed, {5, 0, 0}, {.time = 0.5f, .onComplete = "OnDone", .target = &asker});
    kv::Tween::moveTo(mover, {5, 0, 0}, {.time = 0.5f, .onComplete = "OnDone", .target = &asker});
    frames(10);
    w.destroy(doomed.ref());
    frames(1);
    EXPECT_FALSE(kv::Tween::isRunning(id));
    w.destroy(askerObject.ref());  // the asker goes before the mover's tween ends
    frames(60);
    expectNear(mover.transform.position(), {5, 0, 0});
    // Tweens on inactive objects are not made.
    mover.setActive(false);
    EXPECT_FALSE(kv::Tween::moveTo(mover, {0, 0, 0}));
}

TEST_F(TweenWorld, DeactivationEndsTweensAndPutsAShakenObjectBack) {
    kv::GameObject& g = make("Block", {1, 2, 0});
    auto& asker = g.addComponent<TweenAsker>();
    kv::Tween::shakePosition(g, {0.05f, 0, 0}, {.time = 1, .onComplete = "OnDone", .target = &asker});
    frames(10);
    kv::Vec3 p = g.transform.position();
    EXPECT_NE(p, (kv::Vec3{1, 2, 0}));
    EXPECT_LE(std::fabs(p.x - 1), 0.05f);
    EXPECT_EQ(p.y, 2);
    g.setActive(false);
    EXPECT_EQ(g.transform.position(), (kv::Vec3{1, 2, 0}));
    g.setActive(true);
    frames(90);
    EXPECT_EQ(asker.done, 0);
    EXPECT_EQ(kv::Tween::count(g), 0);
}

TEST_F(TweenWorld, ANewTweenOfTheSameKindTakesOverWhenItStarts) {
    // Scale up at once, and a second tween that scales down after 1.5 s: both play in turn.
    kv::GameObject& message = make("UnlockMessage");
    message.transform.setLocalScale({0, 0, 0});
    kv::Tween::scaleTo(message, {1, 1, 1}, {.time = 0.5f, .ease = kv::Ease::InCubic});
    kv::Tween::scaleTo(message, {0, 0, 0}, {.time = 0.5f, .delay = 1.5f, .ease = kv::Ease::InElastic});
    frames(45);
    EXPECT_EQ(message.transform.localScale(), (kv::Vec3{1, 1, 1}));
    frames(90);
    EXPECT_EQ(message.transform.localScale(), (kv::Vec3{0, 0, 0}));

    // A running move is replaced by a new one: the old one's method never runs.
    kv::GameObject& strip = make("Strip");
    auto& asker = strip.addComponent<TweenAsker>();
    kv::Tween::moveTo(strip, {20, 0, 0}, {.time = 1, .onComplete = "OnDone", .target = &asker});
    frames(30);
    kv::Tween::moveTo(strip, {-20, 0, 0}, {.time = 0.5f, .local = true});
    frames(90);
    EXPECT_EQ(strip.transform.localPosition(), (kv::Vec3{-20, 0, 0}));
    EXPECT_EQ(asker.done, 0);
}

TEST_F(TweenWorld, CompletionCanChainAndDefaultsToTheTweenedObjectsOwnMethod) {
    kv::GameObject& button = make("PlayButton");
    auto& asker = button.addComponent<TweenAsker>();
    asker.repeatAnim();  // each shake completes into the next one, 1 s apart
    frames(60 * 3);
    EXPECT_EQ(asker.repeats, 1 + 3);
    EXPECT_EQ(kv::Tween::count(button), 1);

    // No target: the method is looked up on the tweened object.
    kv::GameObject& frame = make("NeedsFrame");
    auto& own = frame.addComponent<TweenAsker>();
    kv::Tween::scaleTo(frame, {0.1f, 0.1f, 0.1f}, {.time = 0.2f, .ease = kv::Ease::InBounce, .onComplete = "OnDone"});
    frames(20);
    EXPECT_EQ(own.done, 1);
}

TEST_F(TweenWorld, LoopsRestartOrPingPongForTheirCount) {
    kv::GameObject& a = make("PingPong");
    kv::GameObject& b = make("Restart");
    kv::Tween::moveTo(a, {1, 0, 0}, {.time = 0.5f, .loop = kv::TweenLoop::PingPong, .loops = 2});
    kv::Tween::moveTo(b, {1, 0, 0}, {.time = 0.5f, .loop = kv::TweenLoop::Restart});
    frames(15);
    expectNear(a.transform.position(), {0.5f, 0, 0});
    frames(30);  // 0.75 s: on the way back
    expectNear(a.transform.position(), {0.5f, 0, 0});
    expectNear(b.transform.position(), {0.5f, 0, 0});
    frames(60);
    EXPECT_EQ(a.transform.position(), (kv::Vec3{0, 0, 0}));  // forth and back, then done
    EXPECT_EQ(kv::Tween::count(a), 0);
    EXPECT_EQ(kv::Tween::count(b), 1);  // endless
}

}  // namespace
