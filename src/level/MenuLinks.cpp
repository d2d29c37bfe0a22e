/*
 * Forwards click sounds and music muting to the menus' sound objects, and does nothing where the
 * scene has none.
 */
#include "level/MenuLinks.h"

#include "core/MenuSounds.h"

namespace MenuLinks {

void playButtonSound() {
    if (ButtonSounds* sounds = MenuSounds::buttons()) sounds->PlayButtonSound();
}

void setMusicMuted(bool muted) {
    MusicSwitch* music = MenuSounds::music();
    if (!music) return;
    if (muted)
        music->MuteSound();
    else
        music->UnMuteSound();
}

}  // namespace MenuLinks
