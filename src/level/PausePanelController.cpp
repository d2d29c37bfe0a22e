/*
 * Runs the level's pause panel from the moment it appears until a button closes it or leaves the
 * scene. Enabling it reads the stored sound setting into Globals, applies it to the music and
 * picks the button's picture; the sound button later flips the same setting and writes it back.
 * Resume and home go through closePanel, while replay and the level page only reset the time scale
 * and let the scene change remove the panel.
 */
#include "level/PausePanelController.h"

#include "core/AdRequests.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "core/ThemeDescription.h"
#include "level/MenuLinks.h"
#include "platform/ui.h"

void PausePanelController::bindFields(kv::FieldBinder<PausePanelController>& b) {
    using C = PausePanelController;
    b.field("BlackShadow", &C::BlackShadow)
        .field("soundOn", &C::soundOn)
        .field("soundOff", &C::soundOff)
        .field("soundButton", &C::soundButton)
        .field("Scorepanel", &C::Scorepanel)
        .field("vicocom", &C::vicocom)
        .field("pause", &C::pause)
        .field("addational", &C::addational)
        .field("Glass", &C::Glass)
        .field("Cup", &C::Cup);
    b.method("OnResumeClicked", &C::OnResumeClicked)
        .method("OnHomeClicked", &C::OnHomeClicked)
        .method("OnReplayClicked", &C::OnReplayClicked)
        .method("Levelpage", &C::Levelpage)
        .method("OnSoundButtonClicked", &C::OnSoundButtonClicked);
}

void PausePanelController::start() {
    // At 0.00001 one second of game time takes 100,000 real seconds, so scaled timers practically
    // stand still without the scale being 0.
    kv::Time::setTimeScale(kPausedTimeScale);
    if (BlackShadow) BlackShadow->setActive(true);
}

void PausePanelController::onEnable() {
    if (BlackShadow) BlackShadow->setActive(true);
    // Only a stored 1 means off; 0 or another value counts as on.
    Globals::isSoundOn = kv::Store::getInt(StoreKeys::soundState) != 1;
    MenuLinks::setMusicMuted(!Globals::isSoundOn);
    updateSoundSprite();
}

// Set again each frame, so a change of Globals::isSoundOn made elsewhere also shows on the button.
void PausePanelController::update() { updateSoundSprite(); }

void PausePanelController::onDisable() {
    if (BlackShadow) BlackShadow->setActive(false);
}

void PausePanelController::closePanel() {
    kv::Time::setTimeScale(1);
    if (BlackShadow) BlackShadow->setActive(false);
    gameObject().setActive(false);
}

void PausePanelController::OnResumeClicked() {
    MenuLinks::playButtonSound();
    closePanel();
    // The list copies the references, and an unset one is skipped, so a scene may leave out some
    // of the six.
    for (kv::ObjectRef hud : {Scorepanel, vicocom, pause, addational, Glass, Cup})
        if (hud) hud->setActive(true);
}

void PausePanelController::OnHomeClicked() {
    MenuLinks::playButtonSound();
    closePanel();
    kv::Scenes::load("MainScene");
    AdRequests::showInterstitial();
}

// The replay button has no click sound.
void PausePanelController::OnReplayClicked() {
    kv::Time::setTimeScale(1);
    kv::Scenes::reload();
    AdRequests::showInterstitial();
}

void PausePanelController::Levelpage() {
    MenuLinks::playButtonSound();
    kv::Time::setTimeScale(1);
    kv::Scenes::load(ThemeDescription::first().mapScene);
}

void PausePanelController::OnSoundButtonClicked() {
    Globals::isSoundOn = !Globals::isSoundOn;
    // Stored the other way round from the flag, 0 for on and 1 for off, to match the test in
    // onEnable.
    kv::Store::setInt(StoreKeys::soundState, Globals::isSoundOn ? 0 : 1);
    MenuLinks::setMusicMuted(!Globals::isSoundOn);
    MenuLinks::playButtonSound();
    updateSoundSprite();
}

void PausePanelController::updateSoundSprite() {
    kv::GameObject* button = soundButton.get();
    if (auto* sprite = button ? button->getComponent<kv::UISprite>() : nullptr)
        sprite->sprite = Globals::isSoundOn ? soundOn : soundOff;
}

KV_REGISTER_COMPONENT(PausePanelController)
