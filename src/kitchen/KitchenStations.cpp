#include "kitchen/KitchenStations.h"

#include "core/Globals.h"
#include "core/Sound.h"

KV_REGISTER_COMPONENT(PanController)
KV_REGISTER_COMPONENT(FryPanController)
KV_REGISTER_COMPONENT(CoffeeMakerController)
KV_REGISTER_COMPONENT(SfxPlayer)

// ---- pan station

void PanController::bindFields(kv::FieldBinder<PanController>& b) {
    b.field("maxChild", &PanController::maxChild);
    b.method("ShowHidePan", &PanController::ShowHidePan);
}

void PanController::awake() { ShowHidePan(); }

void PanController::ShowHidePan() {
    const int children = transform().childCount();
    for (int i = 0; i < maxChild && i < children; ++i) transform().child(i)->setActive(false);
    kv::Store::setInt("frypanunlock", 1);
    kv::Store::setInt("hotdogpanunlock", 1);
    const int level = Globals::currentLavel;
    const int shown = level < 10 ? 1 : (level > 20 ? 3 : 2);
    for (int i = 0; i < shown && i < children; ++i) transform().child(i)->setActive(true);
}

// ---- frying pan

void FryPanController::bindFields(kv::FieldBinder<FryPanController>& b) {
    b.field("isEmpty", &FryPanController::isEmpty)
        .field("processTime", &FryPanController::processTime)
        .field("smoke", &FryPanController::smoke);
    b.method("SetSmokeOn", &FryPanController::SetSmokeOn).method("SetSmokeOff", &FryPanController::SetSmokeOff);
}

void FryPanController::start() { SetSmokeOff(); }
void FryPanController::SetSmokeOn() { KitchenInput::setActive(smoke, true); }
void FryPanController::SetSmokeOff() { KitchenInput::setActive(smoke, false); }

// ---- coffee maker

float CoffeeMakerController::processTimer = 5;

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

void CoffeeMakerController::start() { showWorking(false); }
void CoffeeMakerController::update() { showWorking(isOn); }

void CoffeeMakerController::showWorking(bool working) {
    const size_t look = working ? 1 : 0;
    if (look < statusMat.size()) KitchenInput::setMaterial(lightGO.get(), statusMat[look]);
    KitchenInput::setActive(pourGO, working);
}

void CoffeeMakerController::playSfx() { playCue(gameObject(), processSfx); }

// ---- scene-event sounds

void SfxPlayer::bindFields(kv::FieldBinder<SfxPlayer>& b) { b.field("Sfx", &SfxPlayer::Sfx); }

void SfxPlayer::playSfx(int index) {
    if (index >= 0 && index < static_cast<int>(Sfx.size())) playCue(gameObject(), Sfx[index]);
}
