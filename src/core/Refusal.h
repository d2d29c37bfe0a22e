// The game's "no", the same for every refusal: a dish or an item a customer does not want, a piece
// a plate does not take, a tap on something locked, a purchase the balance does not cover, the
// pause button while the level is being introduced. What refused (or what was refused) shakes
// from side to side for a moment where it is, and the refusal cue plays, so a refusal is never
// silent and never looks like nothing happened.
#pragma once
#include "platform/engine.h"

namespace Refusal {

// Shakes `what` (a UI widget by a few pixels, a scene object by a fraction of a unit) and plays
// `clip` on `soundOwner`'s audio source by the sound cue rule.
void show(kv::GameObject& what, kv::GameObject& soundOwner, const kv::SoundClip& clip);

// For the menus: shakes `what` and plays the refusal cue of the button sounds that every menu
// scene keeps (core/MenuSounds.h).
void showInMenu(kv::GameObject& what);

}  // namespace Refusal
