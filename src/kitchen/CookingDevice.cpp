#include "kitchen/CookingDevice.h"

#include "core/Sound.h"

KV_REGISTER_COMPONENT(CookingDevice)
KV_REGISTER_DERIVED(GrillController, CookingDevice)
KV_REGISTER_DERIVED(HotDogPanController, CookingDevice)

float GrillController::grillTimer = 3;
float GrillController::grillKeepWarmTimer = 5;

void CookingDevice::bindFields(kv::FieldBinder<CookingDevice>& b) {
    b.field("isOn", &CookingDevice::isOn)
        .field("isEmpty", &CookingDevice::isEmpty)
        .field("isWarm", &CookingDevice::isWarm)
        .field("isOverburned", &CookingDevice::isOverburned)
        .field("frySfx", &CookingDevice::frySfx)
        .field("readySfx", &CookingDevice::readySfx)
        .field("overburnSfx", &CookingDevice::overburnSfx)
        .field("lightGO", &CookingDevice::lightGO)
        .field("statusMat", &CookingDevice::statusMat)
        .field("smoke", &CookingDevice::smoke);
    b.method("ActivateSmoke", &CookingDevice::ActivateSmoke).method("DeActivateSmoke", &CookingDevice::DeActivateSmoke);
}

void GrillController::bindFields(kv::FieldBinder<GrillController>& b) {
    b.staticField("grillTimer", &GrillController::grillTimer)
        .staticField("grillKeepWarmTimer", &GrillController::grillKeepWarmTimer);
    b.field("isEggBoiler", &GrillController::isEggBoiler);
}

void CookingDevice::awake() { DeActivateSmoke(); }

void CookingDevice::start() { showLight(0); }

void CookingDevice::update() {
    if ((isOn && !isOverburned) || isWarm)
        showLight(1);
    else if (isOverburned)
        showLight(2);
    else
        showLight(0);
}

void CookingDevice::showLight(size_t look) {
    if (look < statusMat.size()) KitchenInput::setMaterial(lightGO.get(), statusMat[look]);
}

void CookingDevice::ActivateSmoke() { KitchenInput::setActive(smoke, true); }
void CookingDevice::DeActivateSmoke() { KitchenInput::setActive(smoke, false); }
void CookingDevice::playSfx(const kv::SoundClip& clip) { playCue(gameObject(), clip); }

void CookingDevice::becomeEmpty() {
    isEmpty = true;
    isWarm = false;
    isOn = false;
    isOverburned = false;
}
