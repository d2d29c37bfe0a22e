// The game's sound cue rule, used by every component: the clip goes onto the object's own audio
// source, which starts only when it is not already playing and sound is switched on. A cue asked
// for while the source still plays is not heard (a cue never cuts off the one before it), though
// the source's clip is replaced.
#pragma once
#include "platform/engine.h"

void playCue(kv::GameObject& owner, const kv::SoundClip& clip);
