/*
 * Looks the sound object up by name at each call, giving null when the object or its component is
 * absent.
 */
#include "core/MenuSounds.h"

#include "platform/engine.h"

namespace MenuSounds {

ButtonSounds* buttons() {
    kv::GameObject* g = kv::find("ButtonSoundObject");
    return g ? g->getComponent<ButtonSounds>() : nullptr;
}

MusicSwitch* music() {
    kv::GameObject* g = kv::find("BG_SoundObject");
    return g ? g->getComponent<MusicSwitch>() : nullptr;
}

}  // namespace MenuSounds
