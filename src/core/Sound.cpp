#include "core/Sound.h"

#include "core/Globals.h"

void playSfxOnce(kv::GameObject& owner, const kv::SoundClip& clip) {
    auto* source = owner.getComponent<kv::AudioSource>();
    if (!source || source->isPlaying() || !Globals::isSoundOn) return;
    source->clip = clip;
    source->play();
}
