/*
 * Keeps the menus' music and tap sounds in line with the sound switch, Globals::isSoundOn. Each
 * controller claims its class's shared instance in awake; the music controller then takes the
 * stored switch in start and mutes or unmutes its source to match. The button controller stores
 * nothing about the switch and reads it at each play, so a change holds from the next tap.
 */
#include "menus/SoundControllers.h"

#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "services/SharedInstance.h"

kv::PerWorld<kv::CompRef<BgSoundController>> BgSoundController::_instance;
kv::PerWorld<kv::CompRef<ButtonSoundController>> ButtonSoundController::_instance;

void BgSoundController::bindFields(kv::FieldBinder<BgSoundController>& b) {
    b.staticField("_instance", &BgSoundController::_instance);
    b.field("bgAudioSource", &BgSoundController::bgAudioSource);
    b.method("MuteSound", &BgSoundController::MuteSound).method("UnMuteSound", &BgSoundController::UnMuteSound);
}

void BgSoundController::awake() { claimSharedInstance(*this, _instance.get()); }

void BgSoundController::start() {
    // With nothing stored, both the switch and the music source stay as they are.
    if (!kv::Store::hasKey(StoreKeys::soundState)) return;
    // A stored 1 means off and any other number, such as 0, means on.
    Globals::isSoundOn = kv::Store::getInt(StoreKeys::soundState) != 1;
    if (Globals::isSoundOn)
        UnMuteSound();
    else
        MuteSound();
}

// A muted loop is stopped, and started again when unmuted, so nothing is heard meanwhile.
void BgSoundController::MuteSound() {
    kv::AudioSource* music = bgAudioSource.get();
    if (!music || music->mute) return;
    music->mute = true;
    music->stop();
}

void BgSoundController::UnMuteSound() {
    kv::AudioSource* music = bgAudioSource.get();
    if (!music) return;
    // Read before the flag is cleared: a source that was muted has been stopped and must be
    // started again. One that is unmuted and playing is left alone, so a second call does not
    // restart the tune.
    const bool wasMuted = music->mute;
    music->mute = false;
    if (wasMuted || !music->isPlaying()) music->play();
}

void ButtonSoundController::bindFields(kv::FieldBinder<ButtonSoundController>& b) {
    b.staticField("_instance", &ButtonSoundController::_instance);
    b.field("buttonAudioSource", &ButtonSoundController::buttonAudioSource)
        .field("buttonSound", &ButtonSoundController::buttonSound)
        .field("levelLockSound", &ButtonSoundController::levelLockSound)
        .field("refusalSound", &ButtonSoundController::refusalSound);
    b.method("PlayButtonSound", &ButtonSoundController::PlayButtonSound)
        .method("PlayLevelUnlockSOund", &ButtonSoundController::PlayLevelUnlockSOund)
        .method("PlayRefusalSound", &ButtonSoundController::PlayRefusalSound);
}

void ButtonSoundController::awake() { claimSharedInstance(*this, _instance.get()); }

void ButtonSoundController::PlayButtonSound() {
    // The switch is tested here because a one-shot does not pass through the music's mute. Without
    // a source the call does nothing.
    if (auto* source = buttonAudioSource.get(); source && Globals::isSoundOn) source->playOneShot(buttonSound);
}

void ButtonSoundController::PlayLevelUnlockSOund() {
    if (auto* source = buttonAudioSource.get(); source && Globals::isSoundOn) source->playOneShot(levelLockSound);
}

void ButtonSoundController::PlayRefusalSound() {
    if (auto* source = buttonAudioSource.get(); source && Globals::isSoundOn) source->playOneShot(refusalSound);
}

KV_REGISTER_COMPONENT(BgSoundController)
KV_REGISTER_COMPONENT(ButtonSoundController)
