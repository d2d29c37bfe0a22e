/*
 * Drives a drink machine's light, pour and sound from two flags, and plays numbered clips for
 * scene events. The item's callbacks only set isOn and isEmpty, and update redraws the machine
 * from isOn. After processing isOn is false while isEmpty stays false, so the machine remains busy
 * until its item is served or destroyed.
 */
#include "kitchen/KitchenStations.h"

#include "core/Sound.h"

KV_REGISTER_COMPONENT(CoffeeMakerController)
KV_REGISTER_COMPONENT(SfxPlayer)

// ---- coffee maker

kv::PerWorld<float> CoffeeMakerController::processTimer{5};

void CoffeeMakerController::bindFields(kv::FieldBinder<CoffeeMakerController>& b) {
    b.staticField("processTimer", &CoffeeMakerController::processTimer);
    b.field("isOn", &CoffeeMakerController::isOn)
        .field("isEmpty", &CoffeeMakerController::isEmpty)
        .field("processSfx", &CoffeeMakerController::processSfx)
        .field("lightGO", &CoffeeMakerController::lightGO)
        .field("pourGO", &CoffeeMakerController::pourGO)
        .field("statusMat", &CoffeeMakerController::statusMat);
    b.method("playSfx", &CoffeeMakerController::playSfx);
}

// Starts with the idle look even if isOn is already true; the next update corrects it.
void CoffeeMakerController::start() { showWorking(false); }
void CoffeeMakerController::update() { showWorking(isOn); }

void CoffeeMakerController::showWorking(bool working) {
    const size_t look = working ? 1 : 0;
    // A list with one material keeps the idle look while working; the pour still switches.
    if (look < statusMat.size()) KitchenInput::setMaterial(lightGO.get(), statusMat[look]);
    KitchenInput::setActive(pourGO, working);
}

void CoffeeMakerController::playSfx() { playCue(gameObject(), processSfx); }

void CoffeeMakerController::itemStarted(SideRequestMover&) {
    isOn = true;
    isEmpty = false;
    playSfx();
}

// Clears both flags, because an item can go away in the middle of processing.
void CoffeeMakerController::itemDestroyed(SideRequestMover&) {
    isOn = false;
    isEmpty = true;
}

// ---- scene-event sounds

void SfxPlayer::bindFields(kv::FieldBinder<SfxPlayer>& b) { b.field("Sfx", &SfxPlayer::Sfx); }

void SfxPlayer::playSfx(int index) {
    // An index outside the list is ignored: with two clips, only 0 and 1 play.
    if (index >= 0 && index < static_cast<int>(Sfx.size())) playCue(gameObject(), Sfx[index]);
}
