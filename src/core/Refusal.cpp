#include "core/Refusal.h"

#include <algorithm>
#include <cstdio>

#include "core/MenuSounds.h"
#include "core/Sound.h"
#include "platform/scenario.h"
#include "platform/ui.h"

namespace Refusal {

namespace {

constexpr float kShakeSeconds = 0.35f;
constexpr float kShakePixels = 16;
constexpr float kShakeUnits = 0.12f;
constexpr const char* kMarkTemplate = "RefusalMark";

void shake(kv::GameObject& what) {
    // A second refusal before the first has settled starts again from where the object rests.
    kv::Tween::stop(what, kv::TweenKind::ShakePosition);
    const float amount = what.getComponent<kv::UIWidget>() ? kShakePixels : kShakeUnits;
    kv::Tween::shakePosition(what, {amount, 0, 0}, {.time = kShakeSeconds, .local = true});
}

// The cross goes where the player saw the refusal: the refused widget's centre, or the screen
// point of the refused scene object, as a canvas point under the UI root. Each refusal has its own.
void popCross(kv::GameObject& what) {
    kv::World& world = kv::World::current();
    kv::GameObject* original = world.findTemplate(kMarkTemplate);
    const std::vector<kv::GameObject*> roots = world.objectsWith<kv::UIRoot>();
    if (!original || roots.empty()) {
        std::fprintf(stderr, "refusal: scene \"%s\" has no %s template or no UI root; no cross shown\n",
                     world.activeScene().c_str(), kMarkTemplate);
        return;
    }
    kv::Vec2 point;
    std::string err;
    if (!kv::screenPointOf(what, point, err)) {
        std::fprintf(stderr, "refusal: no screen point for \"%s\": %s\n", what.name.c_str(), err.c_str());
        return;
    }
    kv::ObjectRef cross = world.instantiate(original->ref(), kv::uiWorldPoint(point), {}, roots.front()->ref());
    kv::GameObject* shown = cross.get();
    if (!shown) return;
    // Over a refused widget the cross must be seen above it, whatever that widget's depth.
    auto* sprite = shown->getComponent<kv::UIWidget>();
    if (const auto* refused = what.getComponent<kv::UIWidget>(); sprite && refused)
        sprite->depth = std::max(sprite->depth, refused->depth + 1);
}

}  // namespace

void mark(kv::GameObject& what) {
    shake(what);
    popCross(what);
}

void show(kv::GameObject& what, kv::GameObject& soundOwner, const kv::SoundClip& clip) {
    mark(what);
    playCue(soundOwner, clip);
}

void showInMenu(kv::GameObject& what) {
    mark(what);
    if (ButtonSounds* sounds = MenuSounds::buttons()) sounds->PlayRefusalSound();
}

}  // namespace Refusal

void RefusalMark::bindFields(kv::FieldBinder<RefusalMark>& b) {
    b.field("seconds", &RefusalMark::seconds)
        .field("growSeconds", &RefusalMark::growSeconds)
        .field("startScale", &RefusalMark::startScale);
}

void RefusalMark::start() {
    fullScale_ = transform().localScale();
    if (const auto* sprite = gameObject().getComponent<kv::UIWidget>()) fullAlpha_ = sprite->color.a;
    transform().setLocalScale(fullScale_ * startScale);
}

void RefusalMark::update() {
    elapsed_ += kv::Time::unscaledDeltaTime();
    if (elapsed_ >= seconds) {
        kv::destroy(objectRef());
        return;
    }
    const float grown = growSeconds > 0 ? std::min(1.f, elapsed_ / growSeconds) : 1.f;
    transform().setLocalScale(fullScale_ * (startScale + (1 - startScale) * grown));
    const float fadeSeconds = seconds - growSeconds;
    const float left = elapsed_ <= growSeconds || fadeSeconds <= 0 ? 1.f : 1 - (elapsed_ - growSeconds) / fadeSeconds;
    if (auto* sprite = gameObject().getComponent<kv::UIWidget>()) sprite->color.a = fullAlpha_ * left;
}

KV_REGISTER_COMPONENT(RefusalMark)
