// What the level's screens ask of the menu side of the game: the click sound and the music switch,
// through the menus' sound objects of the scene (core/MenuSounds.h); a scene without them is quiet.
#pragma once

namespace MenuLinks {

void playButtonSound();
void setMusicMuted(bool muted);

}  // namespace MenuLinks
