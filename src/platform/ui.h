// The UI toolkit: screen-space widgets on the virtual 854 x 480 canvas (origin bottom left, as
// InputState), as components on scene objects.
//
// Where a widget is. The canvas is 2 world units high and centred on the world origin, so one
// world unit is 240 canvas pixels: a UI object at world (0, -0.1) is just below the screen centre,
// and one at world x = -2 is off the left edge. Put the UI under an object with a UIRoot: the root
// scales itself by 1/240, so every position and size below it is in canvas pixels (a child at
// local (-380, 200) sits near the top left corner). World-space tweens (kv::Tween) on UI objects
// work in world units, local ones in pixels. A widget's rectangle is its `size` times the object's
// scale, placed by its `pivot` at the object's position; rotation is not applied.
//
// Drawing and presses. Widgets are drawn in `depth` order (equal depths in scene order), later on
// top, while the object is active and the widget enabled. Each frame, right after input is applied
// and before any update, the UI looks at a press (the primary button going down): the top-most
// press target under the pointer (an enabled UIButton or UIDragScrollArea, or a widget with
// `blocksPress`) takes it, and the press, the drag and the release that follow are taken out of
// the input for the rest of the game (InputState::consumePointer), so the kitchen behind never
// sees them. A button calls its handler when the press is released over it without having
// dragged a scroll area; a drag scrolls the area under the press.
//
//   "PauseButton": {"position": [390, 200, 0], "components": {
//       "UISprite": {"sprite": "Frame", "size": [64, 64], "depth": 5},
//       "UIButton": {"target": "GameController", "method": "OnPauseButtonClicked"}}}
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "audio.h"
#include "component.h"
#include "fields.h"
#include "input.h"
#include "math.h"
#include "text_table.h"
#include "tween.h"

namespace kv {

class World;
class UIInputModule;

constexpr float kUIPixelsPerUnit = 240;  // InputState::kScreenHeight / 2

// A rectangle on the canvas, in pixels, origin at the bottom left.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 centre() const { return {x + width / 2, y + height / 2}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// Canvas pixel of a world point, and back (z = 0).
Vec2 uiCanvasPoint(const Vec3& world);
Vec3 uiWorldPoint(Vec2 canvas);

// Which point of a widget's rectangle sits at the object's position.
enum class Pivot { Center, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
enum class TextAlign { Left, Center, Right };
enum class FillDirection { Horizontal, Vertical };

// ---- widgets

// The base of every widget, and on its own an invisible rectangle: a hit area, or with
// `blocksPress` a backdrop that keeps presses from the kitchen behind a panel.
class UIWidget : public Component {
    KV_COMPONENT(UIWidget)
public:
    Vec2 size{100, 100};  // pixels, before the object's scale
    Pivot pivot = Pivot::Center;
    int depth = 0;
    Color color{1, 1, 1, 1};  // tint and alpha
    bool blocksPress = false;
    static void bindFields(FieldBinder<UIWidget>& b);

    Rect screenRect() const;
    // Where a press takes it: screenRect(), grown about its centre to kMinTouchSize each way for a
    // button (a finger is larger than the smallest drawn buttons).
    Rect touchRect() const;
    // Drawn this frame: active, enabled and not fully transparent.
    bool visible() const;
    // The colour to draw with: `color`, darkened while a button on the object is held or disabled.
    Color drawColor() const;

    void onEnable() override;
    void onDisable() override;
};

// Text. `fontSize` is the line height in pixels (times the object's y scale). A UITypewriter on
// the same object reveals the text letter by letter through `visibleCharacters`. With a `key`
// (scene fields "key" and "args"), `text` is that key's text in the World's language, written
// when the label is enabled and again whenever the language changes (text_table.h).
class UILabel : public UIWidget {
    KV_COMPONENT(UILabel)
public:
    std::string text;
    TextKey key;
    std::vector<std::string> args;
    int fontSize = 24;
    TextAlign alignment = TextAlign::Center;
    int visibleCharacters = -1;  // letters shown (UTF-8 code points); -1 = all
    static void bindFields(FieldBinder<UILabel>& b);

    // What is on screen now: the whole text, or its first `visibleCharacters` letters.
    std::string shownText() const;
    // The line height to draw with, in canvas pixels: `fontSize` times the object's y scale.
    float shownFontSize() const;
    // Shows the key's text (no key: nothing) and follows the language from now on.
    void showKey(const TextKey& textKey, std::vector<std::string> textArgs = {});

    void onEnable() override;
};

// A picture from the art catalogue by sprite name ("Frame", "ColorTexture", item pictures).
// `fillAmount` below 1 shows only that part of it, from the left (or the bottom when vertical):
// the foreground of a progress bar.
class UISprite : public UIWidget {
    KV_COMPONENT(UISprite)
public:
    std::string sprite;
    float fillAmount = 1;
    FillDirection fillDirection = FillDirection::Horizontal;
    static void bindFields(FieldBinder<UISprite>& b);

    // The part of screenRect() that is drawn.
    Rect filledRect() const;
};

// A picture given as a stand-alone 2D sprite; drawn like a UISprite.
class UI2DSprite : public UISprite {
    KV_COMPONENT(UI2DSprite)
public:
    static void bindFields(FieldBinder<UI2DSprite>&) {}
};

// A value from 0 to 1 shown as the fill of the `foreground` sprite.
class UIProgressBar : public Component {
    KV_COMPONENT(UIProgressBar)
public:
    float value = 1;
    CompRef<UISprite> foreground;
    static void bindFields(FieldBinder<UIProgressBar>& b);

    void setValue(float v);  // clamped to [0, 1]; the foreground follows at once
    void start() override;
    void lateUpdate() override;  // a value written straight into the field shows by the frame's end

private:
    void show();
};

// A scroll position from 0 to 1 on a track (the widget's rectangle) with a thumb of `barSize`
// (a fraction of the track) that the front end draws at thumbRect().
class UIScrollBar : public UIWidget {
    KV_COMPONENT(UIScrollBar)
public:
    float value = 0;
    float barSize = 0.25f;
    bool vertical = false;
    static void bindFields(FieldBinder<UIScrollBar>& b);

    void setValue(float v) { value = v < 0 ? 0 : (v > 1 ? 1 : v); }
    Rect thumbRect() const;
};

// ---- behaviour

// Calls `method` on `target` when pressed and released over it. The handler is found on the
// target's component of class `component`, or when that is empty on the first component that
// has a method of that name. While the handler runs, UIButton::current() is this button's object
// (for a handler bound to many buttons). `clickSound` plays through UIButton::clickPlayer when
// the game has set one, else on an AudioSource of the button's object.
class UIButton : public Component {
    KV_COMPONENT(UIButton)
public:
    ObjectRef target;
    std::string method;
    std::string component;
    SoundClip clickSound;
    Color pressedTint{0.75f, 0.75f, 0.75f, 1};
    Color disabledTint{0.5f, 0.5f, 0.5f, 1};
    bool isEnabled = true;  // false: still takes the press (it is on top), but does nothing
    int clicks = 0;         // handler calls so far
    static void bindFields(FieldBinder<UIButton>& b);

    bool pressed() const { return pressed_; }
    // Calls the handler now, as a click does (the autoplayer and tests may use it). False when
    // the target is gone (no target: the button's own object), there is no such method, or the
    // button is not enabled.
    bool click();

    static GameObject* current();
    static std::function<void(const SoundClip&)> clickPlayer;

    void onDisable() override { pressed_ = false; }

private:
    friend class UIInputModule;
    bool pressed_ = false;
};

// A scrolled list: its object (the content) sits at the local position `from` at scroll value 0
// and `to` at 1, placed after every frame's updates. The value is the scroll bar's when
// `scrollBar` is set (code that sets the bar scrolls the list), else `value`.
class UIScrollView : public Component {
    KV_COMPONENT(UIScrollView)
public:
    CompRef<UIScrollBar> scrollBar;
    Vec3 from, to;
    float value = 0;
    static void bindFields(FieldBinder<UIScrollView>& b);

    float scrollValue() const;
    void setScrollValue(float v);  // clamped to [0, 1]
    // Scrolls by a pointer movement in canvas pixels, so the content follows the finger.
    void dragBy(Vec2 delta);
    void lateUpdate() override;
};

// Drag-to-scroll: a drag that starts on this object's widget scrolls `scrollView`, or when that
// is empty the nearest UIScrollView on this object or above it. Every item of a list carries one,
// so a drag anywhere on the list scrolls it; a button on the same object then does not click.
class UIDragScrollArea : public Component {
    KV_COMPONENT(UIDragScrollArea)
public:
    CompRef<UIScrollView> scrollView;
    static void bindFields(FieldBinder<UIDragScrollArea>& b);

    UIScrollView* view() const;
};

// Sets its object's scale so that everything below it is laid out in canvas pixels.
class UIRoot : public Component {
    KV_COMPONENT(UIRoot)
public:
    static void bindFields(FieldBinder<UIRoot>&) {}
    void awake() override;
};

// Reveals the label on its object letter by letter, `charsPerSecond`, from the moment it is
// enabled or restarted; a changed text starts over. Disabled, it shows the whole text.
class UITypewriter : public Component {
    KV_COMPONENT(UITypewriter)
public:
    float charsPerSecond = 20;
    bool ignoreTimeScale = true;
    static void bindFields(FieldBinder<UITypewriter>& b);

    void restart();
    void finish();
    bool finished() const;
    void onEnable() override;
    void update() override;
    void onDisable() override;

private:
    UILabel* label() const;
    float elapsed_ = 0;
    uint64_t restartedInFrame_ = 0;
    std::string typing_;  // the text being revealed
};

// A UI tween: plays from `from` to `to` while enabled, after `delay`; `style` once (the tween
// disables itself at the end and calls `onFinished` on `onFinishedTarget`, or on its own object
// when that is empty), loop or pingPong. Runs in real time unless `ignoreTimeScale` is false.
class UITweener : public Component {
    KV_COMPONENT(UITweener)
public:
    Vec3 from, to{1, 1, 1};
    float duration = 1;
    float delay = 0;
    TweenLoop style = TweenLoop::None;
    Ease ease = Ease::Linear;
    bool ignoreTimeScale = true;
    std::string onFinished;
    ObjectRef onFinishedTarget;
    static void bindFields(FieldBinder<UITweener>& b);

    // Back to the start of the current direction, and shows that value now.
    void resetToBeginning();
    void playForward();  // enables and plays towards `to`
    void playReverse();  // enables and plays towards `from`
    float factor() const { return factor_; }  // 0 at `from`, 1 at `to`
    void sample(float factor);

    void onEnable() override;  // the delay counts again from here
    void update() override;

protected:
    virtual void apply(const Vec3& v) = 0;

private:
    float factor_ = 0;
    float waited_ = 0;
    int direction_ = 1;
};

// Tweens the local position (canvas pixels below a UIRoot), or the world position with `worldSpace`.
class UITweenPosition : public UITweener {
    KV_COMPONENT(UITweenPosition)
public:
    bool worldSpace = false;
    static void bindFields(FieldBinder<UITweenPosition>& b);

protected:
    void apply(const Vec3& v) override;
};

class UITweenScale : public UITweener {
    KV_COMPONENT(UITweenScale)
public:
    static void bindFields(FieldBinder<UITweenScale>&) {}

protected:
    void apply(const Vec3& v) override;
};

// ---- queries

// The screen rectangle of an object's first widget; false when it has none or is inactive.
bool uiScreenRect(const GameObject& g, Rect& out);
// The touch area of every widget that takes presses now (buttons, drag areas, backdrops), with
// the object it belongs to (the touch-size checks).
std::vector<std::pair<ObjectRef, Rect>> uiTouchTargets(World& w);
// Every visible widget of the world, in drawing order (bottom first).
std::vector<UIWidget*> uiDrawList(World& w);
// The object holding the press the UI has taken, if any (tests, the debug overlay).
ObjectRef uiPressedObject(World& w);

// Scene-file names: "center", "left", "topLeft", ...; "left", "center", "right";
// "horizontal", "vertical".
template <>
struct FieldCodec<Pivot> {
    static const char* typeName() { return "pivot"; }
    static void save(const Pivot& p, Json& out);
    static bool load(Pivot& p, const Json& j, LoadContext&, std::string& err);
    static void copy(Pivot& d, const Pivot& s, const RefRemap&) { d = s; }
};
template <>
struct FieldCodec<TextAlign> {
    static const char* typeName() { return "alignment"; }
    static void save(const TextAlign& a, Json& out);
    static bool load(TextAlign& a, const Json& j, LoadContext&, std::string& err);
    static void copy(TextAlign& d, const TextAlign& s, const RefRemap&) { d = s; }
};
template <>
struct FieldCodec<FillDirection> {
    static const char* typeName() { return "fill direction"; }
    static void save(const FillDirection& f, Json& out);
    static bool load(FillDirection& f, const Json& j, LoadContext&, std::string& err);
    static void copy(FillDirection& d, const FillDirection& s, const RefRemap&) { d = s; }
};

}  // namespace kv
