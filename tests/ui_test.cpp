// The UI toolkit, driven through the input layer as a player's presses: buttons take presses away
// from the kitchen behind them and call their handlers by name, depth decides which widget is on
// top, and the bars, the typewriter, the UI tweens and the scrolled list show the right values.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/fixture_components.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/scenario.h"
#include "platform/ui.h"

namespace {

// The handlers the fixture's buttons are bound to.
class UIFixtureHandler : public kv::Component {
    KV_COMPONENT(UIFixtureHandler)
public:
    int play = 0, lower = 0, upper = 0, theme = 0;
    std::string lastButton;
    static void bindFields(kv::FieldBinder<UIFixtureHandler>& b) {
        b.field("play", &UIFixtureHandler::play);
        b.method("OnPlay", &UIFixtureHandler::onPlay)
            .method("OnLower", &UIFixtureHandler::onLower)
            .method("OnUpper", &UIFixtureHandler::onUpper)
            .method("OnTheme", &UIFixtureHandler::onTheme);
    }
    void remember() { lastButton = kv::UIButton::current() ? kv::UIButton::current()->name.str() : "?"; }
    void onPlay() { ++play, remember(); }
    void onLower() { ++lower, remember(); }
    void onUpper() { ++upper, remember(); }
    void onTheme() { ++theme, remember(); }
};
KV_REGISTER_COMPONENT(UIFixtureHandler)

struct UIScene : ::testing::Test {
    kv::World w;
    kv::Assets assets;
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(assets.load(err)) << err;
        kv::installSceneLoader(w, assets);
        ASSERT_TRUE(w.loadSceneNow(std::string(KV_TEST_DIR) + "/fixtures/scenes/ui_fixture.json", err)) << err;
        w.step();
    }
    kv::GameObject& object(const std::string& name) {
        kv::GameObject* g = w.find(name);
        EXPECT_TRUE(g) << name;
        return *g;
    }
    template <class T>
    T& comp(const std::string& name) {
        T* c = object(name).getComponent<T>();
        EXPECT_TRUE(c) << name;
        return *c;
    }
    void pointer(kv::InputEvent::Kind kind, kv::Vec2 at) {
        w.input().queue({kind, at, {}});
        w.step();
    }
    void tap(kv::Vec2 at) {
        pointer(kv::InputEvent::Kind::MouseDown, at);
        pointer(kv::InputEvent::Kind::MouseUp, at);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.step();
    }
};

TEST_F(UIScene, AButtonTakesThePressFromTheKitchenAndCallsItsHandlerOnRelease) {
    auto& handler = comp<UIFixtureHandler>("Handler");
    auto& counter = comp<kvfixture::TapCounter>("Counter");
    auto& button = comp<kv::UIButton>("PlayButton");
    const kv::Vec2 centre{427, 240};  // the counter lies right behind the button

    pointer(kv::InputEvent::Kind::MouseDown, centre);
    EXPECT_TRUE(button.pressed());
    EXPECT_EQ(kv::uiPressedObject(w), object("PlayButton").ref());
    EXPECT_EQ(handler.play, 0);  // a click is a press and a release over the button
    pointer(kv::InputEvent::Kind::MouseUp, centre);
    EXPECT_EQ(handler.play, 1);
    EXPECT_EQ(handler.lastButton, "PlayButton");
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(counter.taps, 0);

    // Pressed, slid off and released elsewhere: no click, and the kitchen saw none of it.
    pointer(kv::InputEvent::Kind::MouseDown, centre);
    pointer(kv::InputEvent::Kind::MouseMove, {600, 400});
    pointer(kv::InputEvent::Kind::MouseUp, {600, 400});
    EXPECT_EQ(handler.play, 1);
    EXPECT_EQ(counter.taps, 0);

    // A finger does the same: the touch that began and moved on the button is not the kitchen's.
    pointer(kv::InputEvent::Kind::TouchBegan, centre);
    pointer(kv::InputEvent::Kind::TouchMoved, {430, 242});
    pointer(kv::InputEvent::Kind::TouchEnded, {430, 242});
    EXPECT_EQ(handler.play, 2);
    EXPECT_EQ(counter.taps, 0);
    EXPECT_EQ(counter.touchesBegan, 0);

    // A disabled button takes no presses: the counter behind gets this one.
    button.setEnabled(false);
    tap(centre);
    EXPECT_EQ(handler.play, 2);
    EXPECT_EQ(counter.taps, 1);
}

// A button or a UI tween whose target is gone calls nobody: not a handler of the same name on its
// own object.
TEST_F(UIScene, AButtonOrTweenWhoseTargetIsGoneCallsNobody) {
    auto& own = object("PlayButton").addComponent<UIFixtureHandler>();
    auto& slide = object("PlayButton").addComponent<kv::UITweenPosition>();
    slide.duration = 0.1f;
    slide.onFinished = "OnPlay";
    slide.onFinishedTarget = object("Handler").ref();
    w.destroy(object("Handler").ref());
    w.step();
    tap({427, 240});
    frames(10);
    EXPECT_FALSE(slide.enabled());  // finished
    EXPECT_EQ(own.play, 0);
}

TEST_F(UIScene, DepthDecidesWhichWidgetIsOnTop) {
    auto& handler = comp<UIFixtureHandler>("Handler");
    // Lower (depth 7) comes first in the scene, Upper (depth 2) after it; they overlap at x 697..777.
    tap({740, 390});
    EXPECT_EQ(handler.lower, 1);
    EXPECT_EQ(handler.upper, 0);
    tap({790, 390});  // only Upper is here
    EXPECT_EQ(handler.upper, 1);

    // Equal depths: the later object in scene order is on top.
    comp<kv::UISprite>("Upper").depth = 7;
    tap({740, 390});
    EXPECT_EQ(handler.upper, 2);
    EXPECT_EQ(handler.lower, 1);

    // Drawing goes bottom first: depth, then scene order.
    std::vector<std::string> order;
    for (kv::UIWidget* wdg : kv::uiDrawList(w)) order.push_back(wdg->gameObject().name);
    auto pos = [&](const std::string& n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_LT(pos("Corner"), pos("PlayButton"));   // 0 < 3
    EXPECT_LT(pos("PlayButton"), pos("Theme1"));   // 3 < 4
    EXPECT_LT(pos("Lower"), pos("Upper"));         // 7 = 7, scene order
}

TEST_F(UIScene, ScreenRectsFollowTheRootPivotAndScaleAndAimScenarioTaps) {
    kv::Rect r;
    ASSERT_TRUE(kv::uiScreenRect(object("Corner"), r));
    EXPECT_NEAR(r.x, 47, 1e-3);  // 427 - 380, top left corner at y 440
    EXPECT_NEAR(r.y, 408, 1e-3);
    EXPECT_NEAR(r.width, 64, 1e-3);
    EXPECT_NEAR(r.height, 32, 1e-3);

    kv::Vec2 aim;
    std::string err;
    ASSERT_TRUE(kv::screenPointOf(object("PlayButton"), aim, err)) << err;
    EXPECT_NEAR(aim.x, 427, 1e-3);
    EXPECT_NEAR(aim.y, 240, 1e-3);

    // A world-space tween on a UI object moves it in world units: 1 unit is 240 pixels.
    kv::GameObject& play = object("PlayButton");
    kv::Tween::moveTo(play, {0, -0.1f, 0}, {.time = 0.5f});
    play.transform.setLocalScale({0.5f, 0.5f, 1});
    frames(31);
    ASSERT_TRUE(kv::uiScreenRect(play, r));
    EXPECT_NEAR(r.centre().y, 240 - 24, 1e-2);
    EXPECT_NEAR(r.width, 100, 1e-3);
    play.setActive(false);
    EXPECT_FALSE(kv::uiScreenRect(play, r));
}

TEST_F(UIScene, ProgressBarFillsItsForeground) {
    auto& bar = comp<kv::UIProgressBar>("Patience");
    kv::UISprite& fill = *object("Patience").transform.find("Fill")->getComponent<kv::UISprite>();
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.6f);  // the scene value, shown from the start
    struct Case {
        float set, shown;
    } cases[] = {{0.25f, 0.25f}, {0, 0}, {1, 1}, {1.5f, 1}, {-0.5f, 0}};
    for (const Case& c : cases) {
        bar.setValue(c.set);
        EXPECT_FLOAT_EQ(bar.value, c.shown);
        EXPECT_FLOAT_EQ(fill.fillAmount, c.shown);
        EXPECT_NEAR(fill.filledRect().width, 200 * c.shown, 1e-3);
        EXPECT_NEAR(fill.filledRect().x, 227, 1e-3);  // fills from the left edge
    }
    bar.value = 0.5f;  // written straight into the field: shown by the frame's end
    frames(1);
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.5f);
}

TEST_F(UIScene, TypewriterRevealsLettersOverTimeAndRestartsOnNewText) {
    auto& label = comp<kv::UILabel>("Intro");
    auto& typer = comp<kv::UITypewriter>("Intro");
    EXPECT_NEAR(label.shownFontSize(), 20, 1e-3);  // under the root, in canvas pixels
    typer.restart();
    frames(30);  // 0.5 s at 20 letters a second
    EXPECT_EQ(label.shownText(), "Welcome, c");
    kv::Time::setTimeScale(0.00001f);  // the paused game still types: UI runs in real time
    frames(30);
    EXPECT_EQ(label.shownText(), "Welcome, chef!");
    EXPECT_TRUE(typer.finished());
    kv::Time::setTimeScale(1);

    // Off, new text, on again: from the first letter. Letters are counted, not bytes.
    typer.setEnabled(false);
    label.text = "Ça va? 好";
    typer.setEnabled(true);
    EXPECT_EQ(label.shownText(), "");
    frames(6);
    EXPECT_EQ(label.shownText(), "Ça");
    frames(18);  // 8 letters in 0.4 s
    EXPECT_EQ(label.shownText(), "Ça va? 好");
    label.text = "Next page";  // changed while on: types out again, from the next frame
    frames(1 + 3);
    EXPECT_EQ(label.shownText(), "N");
    typer.setEnabled(false);  // off: the whole text
    EXPECT_EQ(label.shownText(), "Next page");
}

TEST_F(UIScene, UITweensPingPongAndOnceTweensFinishAndSwitchThemselvesOff) {
    kv::GameObject& star = object("Star");
    auto& pulse = comp<kv::UITweenScale>("Star");
    frames(30);
    EXPECT_FLOAT_EQ(star.transform.localScale().x, 0.95f);  // starts disabled: nothing moves
    pulse.setEnabled(true);
    frames(30);
    EXPECT_NEAR(star.transform.localScale().x, 1.0f, 1e-3);
    frames(30);
    EXPECT_NEAR(star.transform.localScale().x, 1.05f, 1e-3);
    frames(30);
    EXPECT_NEAR(star.transform.localScale().x, 1.0f, 1e-3);  // on the way back
    frames(30);
    EXPECT_NEAR(star.transform.localScale().x, 0.95f, 1e-3);
    EXPECT_TRUE(pulse.enabled());

    // A once tween added in code (the hand's slide): reset, play, finish, switch off, report once.
    auto& slide = star.addComponent<kv::UITweenPosition>();
    slide.from = {-100, 0, 0};
    slide.to = {100, 0, 0};
    slide.duration = 0.5f;
    slide.onFinished = "OnPlay";
    slide.onFinishedTarget = object("Handler").ref();
    slide.resetToBeginning();
    slide.playForward();
    EXPECT_EQ(star.transform.localPosition(), (kv::Vec3{-100, 0, 0}));
    frames(1 + 30);
    EXPECT_EQ(star.transform.localPosition(), (kv::Vec3{100, 0, 0}));
    EXPECT_FALSE(slide.enabled());
    frames(30);
    EXPECT_EQ(comp<UIFixtureHandler>("Handler").play, 1);
    slide.playReverse();
    frames(31);
    EXPECT_EQ(star.transform.localPosition(), (kv::Vec3{-100, 0, 0}));
}

TEST_F(UIScene, DraggingAListScrollsItWithoutClickingAndTheBarMovesItToo) {
    auto& handler = comp<UIFixtureHandler>("Handler");
    auto& bar = comp<kv::UIScrollBar>("ThemeBar");
    kv::GameObject& list = object("ThemeList");

    pointer(kv::InputEvent::Kind::MouseDown, {427, 140});  // on Theme1
    pointer(kv::InputEvent::Kind::MouseMove, {327, 140});
    pointer(kv::InputEvent::Kind::MouseMove, {227, 140});
    pointer(kv::InputEvent::Kind::MouseUp, {227, 140});
    EXPECT_EQ(handler.theme, 0);  // a drag is no click
    EXPECT_NEAR(bar.value, 0.5f, 1e-4);
    EXPECT_NEAR(list.transform.localPosition().x, -200, 1e-2);  // followed the finger
    kv::Rect thumb = bar.thumbRect();
    EXPECT_NEAR(thumb.x, 227 + 300 * 0.5f, 1e-2);
    EXPECT_NEAR(thumb.width, 100, 1e-3);

    // Theme2 has moved under where Theme1 was; a plain tap there clicks it.
    tap({427, 140});
    EXPECT_EQ(handler.theme, 1);
    EXPECT_EQ(handler.lastButton, "Theme2");

    // Code that sets the bar scrolls the list, even while the items' drag areas are off.
    for (const char* item : {"Theme1", "Theme2"}) comp<kv::UIDragScrollArea>(item).setEnabled(false);
    bar.setValue(1);
    frames(1);
    EXPECT_NEAR(list.transform.localPosition().x, -400, 1e-3);
    bar.setValue(-3);
    frames(1);
    EXPECT_NEAR(list.transform.localPosition().x, 0, 1e-3);
}

}  // namespace

// A fingertip is larger than the smallest drawn buttons: a button takes presses in an area grown
// about its centre to kMinTouchSize each way. Where two grown areas meet, the button drawn under
// the finger wins over one only grown to it, and of two grown ones the nearer; large buttons and
// backdrops keep their drawn rectangle.
TEST_F(UIScene, SmallButtonsTakePressesInAFingerSizedArea) {
    auto& handler = comp<UIFixtureHandler>("Handler");
    // Two small buttons 10 pixels apart: Theme1 drawn at x 407..447, Theme2 at 457..497, y 125..155.
    comp<kv::UISprite>("Theme1").size = {40, 30};
    comp<kv::UISprite>("Theme2").size = {40, 30};
    object("Theme2").transform.setLocalPosition({50, 0, 0});
    kv::Rect grown = comp<kv::UISprite>("Theme1").touchRect();
    EXPECT_NEAR(grown.width, kv::kMinTouchSize, 1e-3);
    EXPECT_NEAR(grown.height, kv::kMinTouchSize, 1e-3);
    EXPECT_NEAR(grown.centre().x, 427, 1e-3);
    EXPECT_NEAR(comp<kv::UISprite>("PlayButton").touchRect().width, 200, 1e-3) << "a large button is as drawn";

    const struct {
        kv::Vec2 at;
        const char* pressed;  // nullptr: no button
    } taps[] = {
        {{427, 140}, "Theme1"},  // drawn under the finger
        {{427, 171}, "Theme1"},  // above its picture, within the finger-sized area
        {{427, 174}, nullptr},   // beyond it
        {{400, 140}, "Theme1"},  // left of its picture
        {{446, 140}, "Theme1"},  // drawn Theme1 beats Theme2's grown area
        {{458, 140}, "Theme2"},  // and the other way round
        {{450, 140}, "Theme1"},  // in the gap, both grown: the nearer
        {{455, 140}, "Theme2"},
        {{528, 240}, nullptr},   // just right of the large PlayButton
    };
    int clicks = 0;
    for (const auto& t : taps) {
        handler.lastButton.clear();
        const int before = handler.theme + handler.play;
        tap(t.at);
        if (t.pressed) {
            EXPECT_EQ(handler.lastButton, t.pressed) << t.at.x << "," << t.at.y;
            ++clicks;
        }
        EXPECT_EQ(handler.theme + handler.play - before, t.pressed ? 1 : 0) << t.at.x << "," << t.at.y;
    }
    EXPECT_EQ(handler.theme, clicks);

    // A press that leaves the grown area before the release clicks nothing.
    pointer(kv::InputEvent::Kind::MouseDown, {427, 170});
    pointer(kv::InputEvent::Kind::MouseUp, {427, 176});
    EXPECT_EQ(handler.theme, clicks);
}
