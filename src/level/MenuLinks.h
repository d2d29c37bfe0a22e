// What the level's screens ask of the menu side of the game: the click sound and the music switch.
// The menu components are reached by their scene-object and class names, as the scenes wire them,
// so a level scene opened on its own (tests, a direct start) simply has none.
#pragma once
#include <string_view>

namespace MenuLinks {

// ButtonSoundController.PlayButtonSound on the object "ButtonSoundObject".
void playButtonSound();
// BgSoundController.MuteSound / UnMuteSound on the object "BG_SoundObject".
void setMusicMuted(bool muted);

}  // namespace MenuLinks
