/*
 * Places, sorts and animates widgets on a canvas and turns pointer input into button clicks and
 * scrolling. Widgets enter their World's UIInputModule when enabled and leave it when disabled;
 * drawing order, touch targets and press routing are worked out from that one list. A press is
 * held from button down to release: on the way it may become a drag that moves a scroll view, and
 * otherwise the release may click a button, which calls a method by name on its target. Scroll
 * views, progress bars, typewriters and tweeners then work frame by frame from their own fields,
 * so a value written directly into a field takes effect on their next update.
 */
#include "ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "enum_names.h"
#include "input.h"
#include "scenario.h"
#include "world.h"

namespace kv {

namespace {
constexpr float kCanvasCentreX = InputState::kScreenWidth / 2;
constexpr float kCanvasCentreY = InputState::kScreenHeight / 2;
// A press that moves farther than this (canvas pixels) is a drag, not a click.
constexpr float kDragThreshold = 10;

// NaN fails both comparisons and comes back unchanged; every other input ends up in [0, 1].
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Letters of a UTF-8 text: every byte that does not continue a sequence starts one.
size_t letterCount(const std::string& s) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 just for them.
    // "aé" is three bytes (61 C3 A9) and counts as 2.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Saving and loading both go through these tables, so changing a string here also changes what
// existing scene files must contain.
constexpr EnumName<Pivot> kPivotNames[] = {
    {Pivot::Center, "center"},     {Pivot::Left, "left"},         {Pivot::Right, "right"},
    {Pivot::Top, "top"},           {Pivot::Bottom, "bottom"},     {Pivot::TopLeft, "topLeft"},
    {Pivot::TopRight, "topRight"}, {Pivot::BottomLeft, "bottomLeft"}, {Pivot::BottomRight, "bottomRight"},
};
constexpr EnumName<TextAlign> kAlignNames[] = {
    {TextAlign::Left, "left"}, {TextAlign::Center, "center"}, {TextAlign::Right, "right"}};
constexpr EnumName<FillDirection> kFillNames[] = {
    {FillDirection::Horizontal, "horizontal"}, {FillDirection::Vertical, "vertical"}};

// Where the pivot lies inside the rectangle, as a fraction of its width and height from the
// bottom-left corner. y grows upwards, so the top pivots have y = 1.
Vec2 pivotFraction(Pivot p) {
    switch (p) {
    case Pivot::Center: return {0.5f, 0.5f};
    case Pivot::Left: return {0, 0.5f};
    case Pivot::Right: return {1, 0.5f};
    case Pivot::Top: return {0.5f, 1};
    case Pivot::Bottom: return {0.5f, 0};
    case Pivot::TopLeft: return {0, 1};
    case Pivot::TopRight: return {1, 1};
    case Pivot::BottomLeft: return {0, 0};
    case Pivot::BottomRight: return {1, 0};
    }
    // Reached only by a value outside the enumeration, for instance one made by a cast; it is
    // treated as centred.
    return {0.5f, 0.5f};
}

Color tinted(Color c, const Color& t) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}; }

// Calls `method` on the first component of `g` that has it (or on the one of class `cls`).
bool invokeOn(GameObject& g, const std::string& cls, const std::string& method) {
    // With a class named, no other component is tried: if that one is absent or lacks the method,
    // the call fails.
    if (!cls.empty()) {
        Component* c = g.getComponent(cls);
        return c && c->invoke(method);
    }
    // The search stops at the first component whose invoke returns true, so the order of
    // components on the object decides which one answers when several share a method name.
    for (size_t i = 0; i < g.components().size(); ++i)
        if (g.components()[i]->invoke(method)) return true;
    return false;
}
}  // namespace

void FieldCodec<Pivot>::save(const Pivot& p, Json& out) { out = enumName(kPivotNames, p); }
bool FieldCodec<Pivot>::load(Pivot& p, const Json& j, LoadContext&, std::string& err) {
    return enumFromJson(kPivotNames, p, j, err);
}
void FieldCodec<TextAlign>::save(const TextAlign& a, Json& out) { out = enumName(kAlignNames, a); }
bool FieldCodec<TextAlign>::load(TextAlign& a, const Json& j, LoadContext&, std::string& err) {
    return enumFromJson(kAlignNames, a, j, err);
}
void FieldCodec<FillDirection>::save(const FillDirection& f, Json& out) { out = enumName(kFillNames, f); }
bool FieldCodec<FillDirection>::load(FillDirection& f, const Json& j, LoadContext&, std::string& err) {
    return enumFromJson(kFillNames, f, j, err);
}

// World origin falls on the middle of the canvas and z is ignored. uiWorldPoint is the inverse for
// points in the z = 0 plane, so both must change together.
Vec2 uiCanvasPoint(const Vec3& world) {
    return {kCanvasCentreX + world.x * kUIPixelsPerUnit, kCanvasCentreY + world.y * kUIPixelsPerUnit};
}

Vec3 uiWorldPoint(Vec2 canvas) {
    return {(canvas.x - kCanvasCentreX) / kUIPixelsPerUnit, (canvas.y - kCanvasCentreY) / kUIPixelsPerUnit, 0};
}

// ---- press routing

// The enabled widgets of one World and the press the UI holds.
class UIInputModule : public WorldModule {
public:
    void add(UIWidget* w) {
        // The list holds raw pointers and no duplicates; a widget must therefore be removed before
        // it goes away, which UIWidget::onDisable does.
        if (std::find(widgets.begin(), widgets.end(), w) == widgets.end()) widgets.push_back(w);
    }
    void remove(UIWidget* w) { std::erase(widgets, w); }

    void afterInput(World& w) override {
        InputState& in = w.input();
        Vec2 at{in.mousePosition().x, in.mousePosition().y};
        // While a press is held no new target is looked for: the object first pressed keeps the
        // pointer until release, even when the finger slides over other widgets.
        if (holding) {
            // Movement is followed before the release is handled, so a last jump in the release
            // frame can still turn the press into a drag and prevent the click.
            follow(at);
            bool released = !in.mouseButton();
            in.consumePointer();
            if (released) finishPress(at);
            return;
        }
        if (!in.mouseButtonDown()) return;
        UIWidget* top = pressTargetAt(at);
        // The pointer is left unconsumed when no widget takes the press, so input code that runs
        // later can still use it.
        if (!top) return;
        holding = true;
        dragging = false;
        // Held as a reference and not as a pointer, since the object may be destroyed before the
        // release.
        pressed = top->objectRef();
        pressStart = last = at;
        if (UIButton* b = top->gameObject().getComponent<UIButton>()) b->pressed_ = true;
        bool releasedAlready = !in.mouseButton();  // pressed and released within one frame
        in.consumePointer();
        if (releasedAlready) finishPress(at);
    }

    // The topmost target whose touch area holds the point. Of two at the same depth, one drawn
    // under the finger wins over one only grown to it, and of two grown ones the nearer.
    UIWidget* pressTargetAt(Vec2 at) const {
        UIWidget* best = nullptr;
        bool bestDrawn = false;
        float bestDistance = 0;
        for (UIWidget* w : widgets) {
            if (!w->isActiveAndEnabled() || !isPressTarget(*w) || !w->touchRect().contains(at)) continue;
            const Rect drawn = w->screenRect();
            const bool under = drawn.contains(at);
            const Vec2 c = drawn.centre();
            const float distance = (c.x - at.x) * (c.x - at.x) + (c.y - at.y) * (c.y - at.y);
            // Depth decides first; the finer rules below apply only between widgets of equal
            // depth. Example: a grown area at depth 5 beats a widget drawn right under the finger
            // at depth 4.
            bool better = !best || w->depth > best->depth;
            if (best && w->depth == best->depth) {
                if (under != bestDrawn) better = under;
                else if (!under) better = distance < bestDistance;
                else better = w->gameObject().creationOrder() >= best->gameObject().creationOrder();
            }
            if (better) {
                best = w;
                bestDrawn = under;
                bestDistance = distance;
            }
        }
        return best;
    }

    static bool isPressTarget(const UIWidget& w) {
        // Such a widget takes the press even without a button or scroll area, which keeps it from
        // reaching widgets of lower depth.
        if (w.blocksPress) return true;
        const GameObject& g = w.gameObject();
        UIButton* b = g.getComponent<UIButton>();
        UIDragScrollArea* d = g.getComponent<UIDragScrollArea>();
        // A button's isEnabled is not looked at here: a greyed-out button still takes the press,
        // and click() then refuses it.
        return (b && b->isActiveAndEnabled()) || (d && d->isActiveAndEnabled());
    }

    std::vector<UIWidget*> widgets;  // enabled widgets on active objects, in the order they were enabled
    ObjectRef pressed;
    bool holding = false;

private:

    // Only an object with an active UIDragScrollArea can start a drag. On a plain button the
    // finger may wander any distance and still click, as long as it is released inside the touch
    // area.
    void follow(Vec2 at) {
        GameObject* g = pressed.get();
        UIDragScrollArea* area = g ? g->getComponent<UIDragScrollArea>() : nullptr;
        if (area && area->isActiveAndEnabled()) {
            float dx = at.x - pressStart.x, dy = at.y - pressStart.y;
            // Squared lengths avoid a square root. A move of (6, 8) gives 100, which is not above
            // 10 * 10 and stays a click; (7, 8) gives 113 and drags. Once set, the flag stays for
            // the rest of the press, even if the finger returns to its start.
            if (!dragging && dx * dx + dy * dy > kDragThreshold * kDragThreshold) dragging = true;
            if (dragging)
                if (UIScrollView* v = area->view()) v->dragBy({at.x - last.x, at.y - last.y});
        }
        // Updated before the threshold is passed as well, so the content moves only by the step
        // since the previous frame and does not catch up on the earlier distance.
        last = at;
    }

    void finishPress(Vec2 at) {
        // The held press is cleared before click() runs, so the method it calls already finds
        // uiPressedObject() empty.
        holding = false;
        GameObject* g = pressed.get();
        pressed = {};
        if (!g) return;
        UIButton* b = g->getComponent<UIButton>();
        if (!b) return;
        // Reset before the click conditions are checked; otherwise a button that was dragged off
        // or switched off while held would keep its pressed tint.
        b->pressed_ = false;
        UIWidget* w = g->activeInHierarchy() ? g->getComponent<UIWidget>() : nullptr;
        if (!dragging && b->isActiveAndEnabled() && w && w->touchRect().contains(at)) b->click();
    }

    Vec2 pressStart, last;
    bool dragging = false;
};

namespace {
UIInputModule* moduleOf(World& w) { return w.module<UIInputModule>(); }

// The constant exists for its initialiser, which registers the module factory and the rectangle
// provider during static initialisation.
[[maybe_unused]] const bool kModuleRegistered = [] {
    World::addModuleFactory([] { return std::make_unique<UIInputModule>(); });
    // Scenario scripts aim `tap @Button` at the middle of the widget.
    addScreenRectProvider([](const GameObject& g, ScreenRect& out) {
        Rect r;
        if (!uiScreenRect(g, r)) return false;
        out = {r.x, r.y, r.width, r.height};
        return true;
    });
    return true;
}();
}  // namespace

// Gives false and leaves `out` untouched for an inactive object or one without a widget. A
// disabled widget or one with zero alpha still has a rectangle.
bool uiScreenRect(const GameObject& g, Rect& out) {
    if (!g.activeInHierarchy()) return false;
    UIWidget* w = g.getComponent<UIWidget>();
    if (!w) return false;
    out = w->screenRect();
    return true;
}

// Sorted back to front: ascending depth, then creation order, then position among the object's
// components. Later entries are drawn over earlier ones, which matches pressTargetAt preferring
// the greater depth and the later-created object.
std::vector<UIWidget*> uiDrawList(World& w) {
    std::vector<UIWidget*> out;
    UIInputModule* m = moduleOf(w);
    if (!m) return out;
    for (UIWidget* x : m->widgets)
        if (x->visible()) out.push_back(x);
    auto componentIndex = [](const UIWidget* x) {
        const auto& cs = x->gameObject().components();
        for (size_t i = 0; i < cs.size(); ++i)
            if (cs[i].get() == x) return i;
        // For a widget not found among its object's components, which sorts it after those that
        // are.
        return cs.size();
    };
    std::stable_sort(out.begin(), out.end(), [&](const UIWidget* a, const UIWidget* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        uint64_t oa = a->gameObject().creationOrder(), ob = b->gameObject().creationOrder();
        if (oa != ob) return oa < ob;
        return componentIndex(a) < componentIndex(b);
    });
    return out;
}

ObjectRef uiPressedObject(World& w) {
    UIInputModule* m = moduleOf(w);
    return m && m->holding ? m->pressed : ObjectRef{};
}

std::vector<std::pair<ObjectRef, Rect>> uiTouchTargets(World& w) {
    std::vector<std::pair<ObjectRef, Rect>> out;
    if (UIInputModule* m = moduleOf(w))
        for (UIWidget* widget : m->widgets)
            if (widget->isActiveAndEnabled() && UIInputModule::isPressTarget(*widget))
                out.emplace_back(widget->objectRef(), widget->touchRect());
    return out;
}

// ---- UIWidget

void UIWidget::bindFields(FieldBinder<UIWidget>& b) {
    b.field("size", &UIWidget::size)
        .field("pivot", &UIWidget::pivot)
        .field("depth", &UIWidget::depth)
        .field("color", &UIWidget::color)
        .field("blocksPress", &UIWidget::blocksPress);
}
KV_REGISTER_COMPONENT(UIWidget)

Rect UIWidget::screenRect() const {
    Vec3 scale = transform().lossyScale();
    float w = std::fabs(size.x * scale.x) * kUIPixelsPerUnit;
    float h = std::fabs(size.y * scale.y) * kUIPixelsPerUnit;
    Vec2 at = uiCanvasPoint(transform().position());
    Vec2 f = pivotFraction(pivot);
    // Steps back from the pivot to the bottom-left corner. A 200 by 100 widget with its top-right
    // pivot at (500, 300) gets x = 500 - 200 = 300 and y = 300 - 100 = 200.
    return {at.x - w * f.x, at.y - h * f.y, w, h};
}

Rect UIWidget::touchRect() const {
    Rect r = screenRect();
    UIButton* b = gameObject().getComponent<UIButton>();
    if (!b || !b->isActiveAndEnabled()) return r;
    // Growth goes out evenly from the centre of the drawn rectangle, whatever the pivot, and a
    // side already long enough keeps its length.
    const Vec2 c = r.centre();
    r.width = std::max(r.width, kMinTouchSize);
    r.height = std::max(r.height, kMinTouchSize);
    return {c.x - r.width / 2, c.y - r.height / 2, r.width, r.height};
}

bool UIWidget::visible() const { return isActiveAndEnabled() && color.a > 0; }

Color UIWidget::drawColor() const {
    UIButton* b = gameObject().getComponent<UIButton>();
    if (!b || !b->isActiveAndEnabled()) return color;
    // Disabled is tested before pressed, so a greyed-out button held down shows no pressed tint.
    if (!b->isEnabled) return tinted(color, b->disabledTint);
    return b->pressed() ? tinted(color, b->pressedTint) : color;
}

void UIWidget::onEnable() {
    if (UIInputModule* m = moduleOf(world())) m->add(this);
}

void UIWidget::onDisable() {
    if (UIInputModule* m = moduleOf(world())) m->remove(this);
}

// ---- UILabel

void UILabel::bindFields(FieldBinder<UILabel>& b) {
    b.field("text", &UILabel::text)
        .field("key", &UILabel::key)
        .field("args", &UILabel::args)
        .field("fontSize", &UILabel::fontSize)
        .field("alignment", &UILabel::alignment)
        .field("visibleCharacters", &UILabel::visibleCharacters);
}
KV_REGISTER_DERIVED(UILabel, UIWidget)

std::string UILabel::shownText() const {
    // A negative count means no limit. Otherwise the cut falls just before the letter numbered
    // visibleCharacters, counting from 0, so a multi-byte letter is never split: "aéb" with 2
    // stops at byte 3 and yields "aé". With fewer letters than the limit the whole text is
    // returned.
    if (visibleCharacters < 0) return text;
    size_t letters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && letters++ == static_cast<size_t>(visibleCharacters)) return text.substr(0, i);
    }
    return text;
}

void UILabel::showKey(const TextKey& textKey, std::vector<std::string> textArgs) {
    showKeyedText(key, args, text, textKey, std::move(textArgs));
}

void UILabel::onEnable() {
    applyKeyedText(key, args, text);
    // The base call puts the label on the module's list; an override that leaves it out would make
    // the label neither drawn nor touchable.
    UIWidget::onEnable();
}

float UILabel::shownFontSize() const {
    return static_cast<float>(fontSize) * std::fabs(transform().lossyScale().y) * kUIPixelsPerUnit;
}

// ---- sprites and bars

void UISprite::bindFields(FieldBinder<UISprite>& b) {
    b.field("sprite", &UISprite::sprite)
        .field("fillAmount", &UISprite::fillAmount)
        .field("fillDirection", &UISprite::fillDirection);
}
KV_REGISTER_DERIVED(UISprite, UIWidget)
KV_REGISTER_DERIVED(UI2DSprite, UISprite)

Rect UISprite::filledRect() const {
    // The corner at x, y stays fixed and one side shrinks, so a horizontal fill grows from the
    // left edge and a vertical one from the bottom.
    Rect r = screenRect();
    float f = clamp01(fillAmount);
    if (fillDirection == FillDirection::Horizontal)
        r.width *= f;
    else
        r.height *= f;
    return r;
}

void UIProgressBar::bindFields(FieldBinder<UIProgressBar>& b) {
    b.field("value", &UIProgressBar::value).field("foreground", &UIProgressBar::foreground);
}
KV_REGISTER_COMPONENT(UIProgressBar)

void UIProgressBar::setValue(float v) {
    value = clamp01(v);
    show();
}

void UIProgressBar::show() {
    if (UISprite* s = foreground.get()) s->fillAmount = value;
}

void UIProgressBar::start() { setValue(value); }
// Repeated each frame so that code or a tool writing `value` directly is also clamped and shown,
// without going through setValue.
void UIProgressBar::lateUpdate() { setValue(value); }

void UIScrollBar::bindFields(FieldBinder<UIScrollBar>& b) {
    b.field("value", &UIScrollBar::value).field("barSize", &UIScrollBar::barSize).field("vertical", &UIScrollBar::vertical);
}
KV_REGISTER_DERIVED(UIScrollBar, UIWidget)

Rect UIScrollBar::thumbRect() const {
    Rect r = screenRect();
    // The thumb travels only over the room it leaves free. A vertical bar 200 high with barSize
    // 0.25 has a thumb of 50 and 150 of travel: value 0 puts it at r.y + 150, value 1 at r.y.
    float share = clamp01(barSize), v = clamp01(value);
    if (!vertical) {
        float w = r.width * share;
        return {r.x + (r.width - w) * v, r.y, w, r.height};
    }
    float h = r.height * share;  // value 0 at the top, as lists read
    return {r.x, r.y + (r.height - h) * (1 - v), r.width, h};
}

// ---- UIButton

std::function<void(const SoundClip&)> UIButton::clickPlayer;

namespace {
PerWorld<ObjectRef> g_currentButton;  // the button whose click runs now, in each World
}

void UIButton::bindFields(FieldBinder<UIButton>& b) {
    b.field("target", &UIButton::target)
        .field("method", &UIButton::method)
        .field("component", &UIButton::component)
        .field("clickSound", &UIButton::clickSound)
        .field("pressedTint", &UIButton::pressedTint)
        .field("disabledTint", &UIButton::disabledTint)
        .field("isEnabled", &UIButton::isEnabled)
        .field("clicks", &UIButton::clicks);
}
KV_REGISTER_COMPONENT(UIButton)

GameObject* UIButton::current() { return g_currentButton->get(); }

// Returns true only when a method was really called. With no method set it gives up before the
// sound and the count.
bool UIButton::click() {
    if (!isActiveAndEnabled() || !isEnabled) return false;
    if (method.empty()) return false;
    // No target given: the button's own object. A target that is gone is nobody, never the button.
    GameObject* t = target.generation == 0 ? &gameObject() : target.get();
    if (!t) {
        std::fprintf(stderr, "kavro: button \"%s\": its target is gone\n", gameObject().name.c_str());
        return false;
    }
    if (clickSound) {
        if (clickPlayer)
            clickPlayer(clickSound);
        else if (AudioSource* a = gameObject().getComponent<AudioSource>())
            a->playOneShot(clickSound);
    }
    // The previous button is kept and put back, so a click() made from inside a clicked method
    // leaves current() right for the outer method once the inner one returns.
    ObjectRef outer = g_currentButton.get();
    g_currentButton = objectRef();
    // Counted before the call, so the method sees its own click included; a click whose method is
    // not found counts too.
    ++clicks;
    bool called = invokeOn(*t, component, method);
    g_currentButton = outer;
    if (!called)
        std::fprintf(stderr, "kavro: button \"%s\": no %s on \"%s\" has a method \"%s\"\n", gameObject().name.c_str(),
                     component.empty() ? "component" : component.c_str(), t->name.c_str(), method.c_str());
    return called;
}

// ---- scrolling

void UIScrollView::bindFields(FieldBinder<UIScrollView>& b) {
    b.field("scrollBar", &UIScrollView::scrollBar)
        .field("from", &UIScrollView::from)
        .field("to", &UIScrollView::to)
        .field("value", &UIScrollView::value);
}
KV_REGISTER_COMPONENT(UIScrollView)

float UIScrollView::scrollValue() const {
    UIScrollBar* b = scrollBar.get();
    return b ? b->value : value;
}

void UIScrollView::setScrollValue(float v) {
    value = clamp01(v);
    if (UIScrollBar* b = scrollBar.get()) b->setValue(value);
}

void UIScrollView::dragBy(Vec2 delta) {
    // The canvas line the content runs along, from value 0 to value 1.
    GameObject* parent = transform().parent().get();
    // `from` and `to` are local positions, so the parent's transform is needed to bring them to
    // world space before they can be compared with canvas movement.
    Vec3 a = parent ? parent->transform.transformPoint(from) : from;
    Vec3 b = parent ? parent->transform.transformPoint(to) : to;
    Vec2 ca = uiCanvasPoint(a), cb = uiCanvasPoint(b);
    float dx = cb.x - ca.x, dy = cb.y - ca.y;
    float len2 = dx * dx + dy * dy;
    // With both ends at nearly the same canvas point there is no direction to follow, and the
    // division below would blow up.
    if (len2 < 1e-6f) return;
    // Projects the movement onto the content's path. For a path of (0, 400) and a drag of (30,
    // 100) the change is 100 * 400 / 160000 = 0.25; the sideways 30 has no effect.
    setScrollValue(scrollValue() + (delta.x * dx + delta.y * dy) / len2);
}

void UIScrollView::lateUpdate() { transform().setLocalPosition(Vec3::lerp(from, to, clamp01(scrollValue()))); }

void UIDragScrollArea::bindFields(FieldBinder<UIDragScrollArea>& b) { b.field("scrollView", &UIDragScrollArea::scrollView); }
KV_REGISTER_COMPONENT(UIDragScrollArea)

UIScrollView* UIDragScrollArea::view() const {
    // An explicit view wins; otherwise the nearest one is taken, starting with this object and
    // going up through its parents.
    if (UIScrollView* v = scrollView.get()) return v;
    for (GameObject* g = &gameObject(); g; g = g->transform.parent().get())
        if (UIScrollView* v = g->getComponent<UIScrollView>()) return v;
    return nullptr;
}

// ---- UIRoot

KV_REGISTER_COMPONENT(UIRoot)

void UIRoot::awake() {
    // Cancels the factor applied in UIWidget::screenRect: under an otherwise unscaled root, a size
    // of 100 covers 100 canvas pixels.
    const float s = 1 / kUIPixelsPerUnit;
    transform().setLocalScale({s, s, s});
}

// ---- UITypewriter

void UITypewriter::bindFields(FieldBinder<UITypewriter>& b) {
    b.field("charsPerSecond", &UITypewriter::charsPerSecond).field("ignoreTimeScale", &UITypewriter::ignoreTimeScale);
    b.method("Restart", &UITypewriter::restart).method("Finish", &UITypewriter::finish);
}
KV_REGISTER_COMPONENT(UITypewriter)

UILabel* UITypewriter::label() const { return gameObject().getComponent<UILabel>(); }

void UITypewriter::restart() {
    elapsed_ = 0;
    // update() skips the frame of the restart, so time that passed before the text appeared does
    // not reveal letters.
    restartedInFrame_ = world().time().frameCount;
    UILabel* l = label();
    typing_ = l ? l->text : std::string();
    // An empty text has nothing to type and counts as finished at once.
    if (l) l->visibleCharacters = typing_.empty() ? -1 : 0;
}

void UITypewriter::finish() {
    if (UILabel* l = label()) {
        // Remembers the current text; otherwise update() would see a difference and start typing
        // it again.
        typing_ = l->text;
        l->visibleCharacters = -1;
    }
}

bool UITypewriter::finished() const {
    UILabel* l = label();
    return !l || l->visibleCharacters < 0;
}

void UITypewriter::onEnable() { restart(); }

// Without this, a typewriter switched off halfway would leave its label cut short, as nothing else
// would advance it.
void UITypewriter::onDisable() { finish(); }

void UITypewriter::update() {
    UILabel* l = label();
    if (!l) return;
    if (l->text != typing_) restart();  // new text types out from its first letter
    if (l->visibleCharacters < 0 || restartedInFrame_ == world().time().frameCount) return;
    const TimeState& t = world().time();
    elapsed_ += ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
    // The small addition absorbs rounding: at 20 letters a second, 0.15 s may compute as 2.99999
    // and should still show 3.
    size_t shown = static_cast<size_t>(std::floor(elapsed_ * charsPerSecond + 1e-4f));
    // Reaching the full count switches to -1, which is also what finished() tests for.
    l->visibleCharacters = shown >= letterCount(typing_) ? -1 : static_cast<int>(shown);
}

// ---- UI tweens

void UITweener::bindFields(FieldBinder<UITweener>& b) {
    b.field("from", &UITweener::from)
        .field("to", &UITweener::to)
        .field("duration", &UITweener::duration)
        .field("delay", &UITweener::delay)
        .field("style", &UITweener::style)
        .field("ease", &UITweener::ease)
        .field("ignoreTimeScale", &UITweener::ignoreTimeScale)
        .field("onFinished", &UITweener::onFinished)
        .field("onFinishedTarget", &UITweener::onFinishedTarget);
    // Registered names can be called through invoke, so a UIButton can start a tween by having
    // "PlayForward" as its method.
    b.method("PlayForward", &UITweener::playForward)
        .method("PlayReverse", &UITweener::playReverse)
        .method("ResetToBeginning", &UITweener::resetToBeginning);
}
KV_REGISTER_COMPONENT(UITweener)

void UITweener::sample(float f) {
    factor_ = clamp01(f);
    float e = easeValue(ease, factor_);
    apply(e == 1 ? to : (e == 0 ? from : Vec3::lerp(from, to, e)));  // the ends exactly
}

void UITweener::resetToBeginning() {
    waited_ = 0;
    // The beginning depends on the direction: a tween set to play in reverse starts from `to`.
    sample(direction_ > 0 ? 0 : 1);
}

void UITweener::playForward() {
    // The factor is kept, so turning round midway continues from the current place instead of
    // jumping to an end.
    direction_ = 1;
    setEnabled(true);
}

void UITweener::playReverse() {
    direction_ = -1;
    setEnabled(true);
}

// The delay is waited out again each time the component is enabled, while the progress made so far
// is kept.
void UITweener::onEnable() { waited_ = 0; }

void UITweener::update() {
    const TimeState& t = world().time();
    float dt = ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
    if (waited_ < delay) {
        waited_ += dt;
        if (waited_ < delay) return;
        // With a delay of 0.5, 0.45 already waited and a frame of 0.1, the tween advances by 0.05,
        // so its end time does not depend on where frames fall.
        dt = waited_ - delay;  // the part of this frame after the delay
    }
    // Without a positive duration the step is a full -1 or 1, so a one-shot tween ends in its
    // first frame after the delay.
    float f = factor_ + (duration > 0 ? direction_ * dt / duration : static_cast<float>(direction_));
    bool finished = false;
    switch (style) {
    case TweenLoop::None:
        // The tolerance catches steps that add up to just under 1 (or just over 0), which would
        // otherwise cost one more frame before the callback.
        finished = direction_ > 0 ? f >= 1 - 1e-5f : f <= 1e-5f;
        break;
    case TweenLoop::Restart:
        // Keeps the fraction in both directions: 1.2 becomes 0.2, and in reverse -0.2 becomes 0.8,
        // since floor gives -1.
        f -= std::floor(f);
        break;
    case TweenLoop::PingPong:
        // Bounces off either end; one frame can at most carry it past one end.
        if (f > 1) {
            f = 2 - f;
            direction_ = -direction_;
        } else if (f < 0) {
            f = -f;
            direction_ = -direction_;
        }
        break;
    }
    sample(finished ? (direction_ > 0 ? 1.f : 0.f) : f);
    if (!finished) return;
    // Switched off before the callback, so a method that calls playForward() or playReverse() is
    // not undone when it returns.
    setEnabled(false);
    if (onFinished.empty()) return;
    // As a button's target: none given is this object, one that is gone is nobody.
    GameObject* g = onFinishedTarget.generation == 0 ? &gameObject() : onFinishedTarget.get();
    if (g && !invokeOn(*g, "", onFinished))
        std::fprintf(stderr, "kavro: UI tween on \"%s\": no component on \"%s\" has a method \"%s\"\n",
                     gameObject().name.c_str(), g->name.c_str(), onFinished.c_str());
}

void UITweenPosition::bindFields(FieldBinder<UITweenPosition>& b) { b.field("worldSpace", &UITweenPosition::worldSpace); }
KV_REGISTER_DERIVED(UITweenPosition, UITweener)

void UITweenPosition::apply(const Vec3& v) {
    // The same flag decides how `from` and `to` are read: as world positions or as positions
    // relative to the parent.
    if (worldSpace)
        transform().setPosition(v);
    else
        transform().setLocalPosition(v);
}

KV_REGISTER_DERIVED(UITweenScale, UITweener)

void UITweenScale::apply(const Vec3& v) { transform().setLocalScale(v); }

}  // namespace kv
