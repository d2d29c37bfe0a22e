/*
 * Gives the menu scenes their small moving parts, each a component that works alone on its own
 * object. ButtonAnimator keeps itself going through tween callbacks, PlaneScroller and Sot
 * recompute a position each frame, and the camera aspect and sorting layer are set once as their
 * components come up.
 */
#include "menus/MenuHelpers.h"

#include <algorithm>
#include <cmath>

#include "platform/tween.h"

void ButtonAnimator::bindFields(kv::FieldBinder<ButtonAnimator>& b) {
    // RepeatAnim has to be bound, because the tweens below name it as text in onComplete.
    b.method("AnimateThis", &ButtonAnimator::AnimateThis).method("RepeatAnim", &ButtonAnimator::RepeatAnim);
}

// The first activation is followed by start(), which animates: one shake chain, not two.
void ButtonAnimator::onEnable() {
    if (started_) AnimateThis();
}

void ButtonAnimator::AnimateThis() {
    started_ = true;
    kv::Tween::shakeScale(gameObject(), {0.5f, 0.5f, 0.5f}, {.time = 0.5f, .delay = 1, .onComplete = "RepeatAnim", .target = this});
}

// Names itself as the callback, which keeps the chain running. The first shake starts after 1 s
// and ends at 1.5 s; the next start at 4.5 s and 8 s, one every 3.5 s.
void ButtonAnimator::RepeatAnim() {
    kv::Tween::shakeScale(gameObject(), {0.5f, 0.5f, 0.5f}, {.time = 0.5f, .delay = 3, .onComplete = "RepeatAnim", .target = this});
}

void AdJustScreen::start() {
    if (kv::Camera* cam = kv::Camera::main()) cam->aspect = kAspect;
}

void PlaneScroller::bindFields(kv::FieldBinder<PlaneScroller>& b) {
    using C = PlaneScroller;
    b.field("scrollSpeed", &C::scrollSpeed)
        .field("isMouseClicked", &C::isMouseClicked)
        .field("initPos", &C::initPos)
        .field("newPos", &C::newPos)
        .field("targetPos", &C::targetPos)
        .field("offSet", &C::offSet);
}

kv::Vec2 PlaneScroller::pointer() {
    const kv::Vec3 screen = kv::Input::mousePosition();
    const kv::Camera* cam = kv::Camera::main();
    // Without a main camera the raw screen point is used, so drags are then measured in screen
    // units.
    const kv::Vec3 p = cam ? cam->screenToWorldPoint(screen) : screen;
    return {p.x, p.y};
}

void PlaneScroller::update() {
    if (kv::Input::mouseButtonDown()) {
        isMouseClicked = true;
        initPos = pointer();
    }
    // A frame with almost no horizontal movement is skipped and leaves initPos alone, so the next
    // moving frame measures from the last point used.
    if (isMouseClicked && std::fabs(kv::Input::horizontalAxis()) > 0.01f) {
        newPos = pointer();
        // A fifth of the drag, of which the move below takes half: dragging 5 units from x = 2
        // gives offSet 1, a target of 3 and a new x of 2.5.
        offSet = (newPos.x - initPos.x) * 0.2f;
        const kv::Vec3 own = transform().position();
        targetPos = {own.x + offSet, own.y};
        // The bound is tested before the move, so the plane may come to rest just outside it.
        if (own.x >= -kBound && own.x <= kBound)
            transform().setPosition({(own.x + targetPos.x) / 2, (own.y + targetPos.y) / 2, 0});
        // Restarts the measurement here; otherwise the next frame would count this distance again.
        initPos = newPos;
    }
    if (kv::Input::mouseButtonUp()) isMouseClicked = false;
}

void Sot::bindFields(kv::FieldBinder<Sot>& b) { b.field("ScrollView", &Sot::ScrollView).field("scrollPosX", &Sot::scrollPosX); }

void Sot::update() {
    kv::GameObject* view = ScrollView.get();
    if (!view) return;
    // Content at 0 gives -148.1, at -1000 gives -48.1, and from -3381 onwards x stays at 190.
    // Content pulled to positive x is held at -148.1.
    scrollPosX = std::clamp(view->transform.localPosition().x / -10 - 148.1f, -148.1f, 190.f);
    const kv::Vec3 p = transform().localPosition();
    transform().setLocalPosition({scrollPosX, p.y, p.z});
}

void path_layer::bindFields(kv::FieldBinder<path_layer>& b) {
    b.field("SortingLayerName", &path_layer::SortingLayerName).field("SortingOrder", &path_layer::SortingOrder);
}

void path_layer::awake() {
    // Applied once on waking, so later changes to the two fields do not reach the renderer; an
    // object without one is left as it is.
    if (auto* r = gameObject().getComponent<kv::Renderer>()) {
        r->sortingLayer = SortingLayerName;
        r->sortingOrder = SortingOrder;
    }
}

KV_REGISTER_COMPONENT(ButtonAnimator)
KV_REGISTER_COMPONENT(GameBackGroundScript)
KV_REGISTER_COMPONENT(AdJustScreen)
KV_REGISTER_COMPONENT(PlaneScroller)
KV_REGISTER_COMPONENT(Sot)
KV_REGISTER_COMPONENT(path_layer)
