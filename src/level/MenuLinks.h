// What the level's screens ask of the menu side of the game: the click sound, the music switch and
// the flags that the menus read later (a theme just unlocked, an advert about to take the player
// out of the app). The menu components are reached by their scene-object and class names, as the
// scenes wire them, so a level scene opened on its own (tests, a direct start) simply has none.
#pragma once
#include <string_view>

namespace MenuLinks {

// ButtonSoundController.PlayButtonSound on the object "ButtonSoundObject".
void playButtonSound();
// BgSoundController.MuteSound / UnMuteSound on the object "BG_SoundObject".
void setMusicMuted(bool muted);
// Sets a bool static of a menu class (e.g. ThemeSelectionController.isNewThemeUnlocked).
void setFlag(std::string_view className, std::string_view field, bool value);

}  // namespace MenuLinks
