/*
 * Sets a cue's clip on the owner's audio source, starting only an idle one.
 */
#include "core/Sound.h"

#include "core/Globals.h"

void playCue(kv::GameObject& owner, const kv::SoundClip& clip) {
    auto* source = owner.getComponent<kv::AudioSource>();
    if (!source) return;
    source->clip = clip;
    if (!source->isPlaying() && Globals::isSoundOn) source->play();
}
