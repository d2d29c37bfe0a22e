#include "menus/ModeFlowTaps.h"

#include <algorithm>

#include "core/Sound.h"

KV_REGISTER_COMPONENT(ModeFlowTapScreen)
KV_REGISTER_COMPONENT(BackButton)

namespace {

// The object a press at a screen point lands on; null when it lands on nothing.
kv::GameObject* objectAt(const kv::Vec3& screen, KitchenInput::PressState& state) {
    return KitchenInput::pressAt(screen, state) ? state.hitInfo.object.get() : nullptr;
}

// A tap: the first touch ending this frame, else the left mouse button coming up.
kv::GameObject* objectTapped(KitchenInput::PressState& state) {
    if (kv::Input::touchCount() > 0 && kv::Input::touch(0).phase == kv::TouchPhase::Ended) {
        const kv::Vec2 p = kv::Input::touch(0).position;
        return objectAt({p.x, p.y, 0}, state);
    }
    if (kv::Input::mouseButtonUp()) return objectAt(kv::Input::mousePosition(), state);
    return nullptr;
}

// A press: the first touch beginning this frame, else the left mouse button going down.
kv::GameObject* objectPressed(KitchenInput::PressState& state) {
    if (kv::Input::touchCount() > 0 && kv::Input::touch(0).phase == kv::TouchPhase::Began) {
        const kv::Vec2 p = kv::Input::touch(0).position;
        return objectAt({p.x, p.y, 0}, state);
    }
    if (kv::Input::mouseButtonDown()) return objectAt(kv::Input::mousePosition(), state);
    return nullptr;
}

// Smoothstep of t clamped to [0, 1].
float eased(float t) {
    const float c = std::clamp(t, 0.f, 1.f);
    return 3 * c * c - 2 * c * c * c;
}

}  // namespace

// ---- the tap screens

void ModeFlowTapScreen::bindFields(kv::FieldBinder<ModeFlowTapScreen>& b) {
    using C = ModeFlowTapScreen;
    b.field("buttonAnimationSpeed", &C::buttonAnimationSpeed).field("canTap", &C::canTap).field("hitInfo", &C::hitInfo);
}

// One routine per frame; a tap is a one-frame event and the animation clears canTap at once, so
// no two of them act on the same tap.
void ModeFlowTapScreen::update() {
    if (canTap) startRoutine(tapManager());
}

kv::Routine ModeFlowTapScreen::tapManager() {
    kv::GameObject* hit = objectTapped(hitInfo);
    if (!hit) co_return;
    const std::optional<TapAnswer> answer = answerTap(*hit);
    if (!answer) co_return;
    playSfx(answer->sound);
    startRoutine(animateButton(hit->ref()));
    co_await kv::WaitForSeconds{answer->wait};
    if (answer->scene.empty())
        kv::Scenes::reload();
    else
        kv::Scenes::load(answer->scene);
}

// Grows x and y by 10% and back, each phase eased over 1 / buttonAnimationSpeed seconds; z keeps
// its value.
kv::Routine ModeFlowTapScreen::animateButton(kv::ObjectRef button) {
    if (animationHoldsTaps()) canTap = false;
    kv::GameObject* g = button.get();
    if (!g) {
        canTap = true;
        co_return;
    }
    const kv::Vec3 start = g->transform.localScale();
    const kv::Vec3 target{start.x * kButtonGrowth, start.y * kButtonGrowth, start.z * kButtonGrowth};
    auto scaleTo = [&](const kv::Vec3& from, const kv::Vec3& to, float t) {
        const float s = eased(t);
        g->transform.setLocalScale(
            {from.x + (to.x - from.x) * s, from.y + (to.y - from.y) * s, g->transform.localScale().z});
    };
    for (float t = 0;;) {
        t += kv::Time::deltaTime() * buttonAnimationSpeed;
        scaleTo(start, target, t);
        if (t > 1) break;
        co_await kv::NextFrame{};
        if (!(g = button.get())) break;
    }
    if (g && g->transform.localScale().x == target.x) {
        for (float r = 0;;) {
            co_await kv::NextFrame{};
            if (!(g = button.get())) break;
            r += kv::Time::deltaTime() * buttonAnimationSpeed;
            scaleTo(target, start, r);
            if (r >= 1) break;
        }
    }
    canTap = true;
}

void ModeFlowTapScreen::playSfx(const kv::SoundClip& clip) { playCue(gameObject(), clip); }

// ---- the back button

void BackButton::bindFields(kv::FieldBinder<BackButton>& b) {
    b.field("backTo", &BackButton::backTo).field("menuClickSfx", &BackButton::menuClickSfx).field("hitInfo", &BackButton::hitInfo);
}

void BackButton::update() {
    startRoutine(tapManager());
    // The phone's back key leaves at once, without sound or animation.
    if (kv::Input::keyDown("Escape") && !backTo.empty()) kv::Scenes::load(backTo);
}

kv::Routine BackButton::tapManager() {
    kv::GameObject* hit = objectPressed(hitInfo);
    if (!hit || hit->name != "BackButton" || backTo.empty()) co_return;
    playSFX(menuClickSfx);
    makeButtonBigger(*hit);
    co_await kv::WaitForSeconds{kDelay};
    kv::Scenes::load(backTo);
}

void BackButton::playSFX(const kv::SoundClip& clip) { playCue(gameObject(), clip); }

// A button turned away from the camera (negative z scale) grows the other way along z.
void BackButton::makeButtonBigger(kv::GameObject& button) {
    const kv::Vec3 s = button.transform.localScale();
    button.transform.setLocalScale({s.x + kGrowth, s.y, s.z < 0 ? s.z - kGrowth : s.z + kGrowth});
}
