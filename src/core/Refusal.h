// The game's "no", the same for every refusal: a dish or an item a customer does not want, a piece
// a plate does not take, a tap on something locked, a purchase the balance does not cover, the
// pause button while the level is being introduced. What refused (or what was refused) shakes
// from side to side for a moment where it is, a red cross pops over that place (the scene's
// "RefusalMark" template under its UI root), and the refusal cue plays, so a refusal is never
// silent and never looks like nothing happened.
#pragma once
#include "platform/engine.h"

namespace Refusal {

// Shakes `what` (a UI widget by some pixels, a scene object by a fraction of a unit), pops the
// cross over it and plays `clip` on `soundOwner`'s audio source by the sound cue rule.
void show(kv::GameObject& what, kv::GameObject& soundOwner, const kv::SoundClip& clip);

// For the menus: shakes and marks `what` and plays the refusal cue of the button sounds that
// every menu scene keeps (core/MenuSounds.h).
void showInMenu(kv::GameObject& what);

// Shakes and marks `what` without a cue, for a refusal that has a sound of its own (the lock).
void mark(kv::GameObject& what);

}  // namespace Refusal

// The cross itself: grows from `startScale` to its full size over `growSeconds`, fades out over
// the rest of `seconds`, then removes its object. It counts real time, so a paused level or an
// introduction never leaves it standing; its sprite takes no presses.
class RefusalMark : public kv::Component {
    KV_COMPONENT(RefusalMark)
public:
    float seconds = 0.6f;
    float growSeconds = 0.15f;
    float startScale = 0.3f;
    static void bindFields(kv::FieldBinder<RefusalMark>& b);

    void start() override;
    void update() override;

private:
    float elapsed_ = 0;
    kv::Vec3 fullScale_{1, 1, 1};
    float fullAlpha_ = 1;
};
