// What screens below the menus ask of the menus' sound objects: the click and the "no" of a button,
// the music switched off and on. The menus' ButtonSoundController and BgSoundController are these;
// the scenes keep one of each on the objects "ButtonSoundObject" and "BG_SoundObject", so a level
// opened on its own (tests, a direct start) simply has none.
#pragma once

class ButtonSounds {
public:
    virtual ~ButtonSounds() = default;
    virtual void PlayButtonSound() = 0;
    virtual void PlayRefusalSound() = 0;
};

class MusicSwitch {
public:
    virtual ~MusicSwitch() = default;
    virtual void MuteSound() = 0;
    virtual void UnMuteSound() = 0;
};

namespace MenuSounds {

// The scene's button sounds and music, when it has them.
ButtonSounds* buttons();
MusicSwitch* music();

}  // namespace MenuSounds
