#include "core/Refusal.h"

#include "core/MenuSounds.h"
#include "core/Sound.h"
#include "platform/ui.h"

namespace Refusal {

namespace {

constexpr float kShakeSeconds = 0.35f;
constexpr float kShakePixels = 7;
constexpr float kShakeUnits = 0.12f;

void shake(kv::GameObject& what) {
    // A second refusal before the first has settled starts again from where the object rests.
    kv::Tween::stop(what, kv::TweenKind::ShakePosition);
    const float amount = what.getComponent<kv::UIWidget>() ? kShakePixels : kShakeUnits;
    kv::Tween::shakePosition(what, {amount, 0, 0}, {.time = kShakeSeconds, .local = true});
}

}  // namespace

void show(kv::GameObject& what, kv::GameObject& soundOwner, const kv::SoundClip& clip) {
    shake(what);
    playCue(soundOwner, clip);
}

void showInMenu(kv::GameObject& what) {
    shake(what);
    if (ButtonSounds* sounds = MenuSounds::buttons()) sounds->PlayRefusalSound();
}

}  // namespace Refusal
