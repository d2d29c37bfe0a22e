// The game's rule for a sound effect: the clip goes on the object's own audio source and plays
// only when that source is idle (a cue never cuts off the one before it) and sound is switched on.
#pragma once
#include "platform/engine.h"

void playSfxOnce(kv::GameObject& owner, const kv::SoundClip& clip);
