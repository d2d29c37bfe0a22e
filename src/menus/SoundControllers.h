// The music and the click sound of every menu: one of each for the whole run, kept across scene
// loads (every menu scene holds a copy; a later copy removes itself). Both obey the one sound
// switch, Globals.isSoundOn, mirrored in the store as "soundstate" (1 = off).
#pragma once
#include "core/MenuSounds.h"
#include "platform/engine.h"

class BgSoundController : public kv::Component, public MusicSwitch {
    KV_COMPONENT(BgSoundController)
public:
    static kv::PerWorld<kv::CompRef<BgSoundController>> _instance;
    kv::CompRef<kv::AudioSource> bgAudioSource;  // plays the music, looping
    static void bindFields(kv::FieldBinder<BgSoundController>& b);

    void awake() override;
    void start() override;
    void MuteSound() override;
    void UnMuteSound() override;
};

class ButtonSoundController : public kv::Component, public ButtonSounds {
    KV_COMPONENT(ButtonSoundController)
public:
    static kv::PerWorld<kv::CompRef<ButtonSoundController>> _instance;
    kv::CompRef<kv::AudioSource> buttonAudioSource;
    kv::SoundClip buttonSound, levelLockSound;
    kv::SoundClip refusalSound;  // the menus' "no" (Refusal::showInMenu)
    static void bindFields(kv::FieldBinder<ButtonSoundController>& b);

    void awake() override;
    void PlayButtonSound() override;
    void PlayLevelUnlockSOund();
    void PlayRefusalSound() override;
};
