/*
 * Turns the four state flags of a grill or pan into a status light, and offers the smoke and sound
 * calls that go with them. The light is polled: update picks a material from the flags every
 * frame, so code that changes a flag need not refresh it. Smoke is not polled and changes just
 * when one of the smoke methods runs, which is why becomeEmpty clears the flags and the smoke
 * together.
 */
#include "kitchen/CookingDevice.h"

#include "core/Sound.h"

KV_REGISTER_COMPONENT(CookingDevice)
KV_REGISTER_DERIVED(GrillController, CookingDevice)
KV_REGISTER_DERIVED(HotDogPanController, CookingDevice)

kv::PerWorld<float> GrillController::grillTimer{3};
kv::PerWorld<float> GrillController::grillKeepWarmTimer{5};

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
    constexpr size_t kIdle = 0, kCooking = 1, kBurnt = 2, kDone = 3;
    // The order is the priority: isOn stays true under a cooked or burnt piece, so testing it
    // earlier would hide both of those looks.
    if (isOverburned)
        showLight(kBurnt);
    else if (isWarm)
        showLight(statusMat.size() > kDone ? kDone : kCooking);
    else if (isOn)
        showLight(kCooking);
    else
        showLight(kIdle);
}

void CookingDevice::showLight(size_t look) {
    // A look without a material leaves the light as it is; with three materials, look 3 would
    // change nothing, hence the fallback to cooking in update.
    if (look < statusMat.size()) KitchenInput::setMaterial(lightGO.get(), statusMat[look]);
}

// Hiding the smoke does not reset its tint, so the light colour is set again here; otherwise smoke
// after a burnt piece would stay dark.
void CookingDevice::ActivateSmoke() { showSmoke({1, 1, 1, 0.9f}); }
void CookingDevice::DeActivateSmoke() { KitchenInput::setActive(smoke, false); }

void CookingDevice::smokeBurnt() { showSmoke({0.25f, 0.22f, 0.2f, 0.95f}); }

void CookingDevice::showSmoke(kv::Color tint) {
    KitchenInput::setActive(smoke, true);
    KitchenInput::setMaterialColor(smoke.get(), tint);
}
void CookingDevice::playSfx(const kv::SoundClip& clip) { playCue(gameObject(), clip); }

void CookingDevice::becomeEmpty() {
    DeActivateSmoke();  // the smoke goes with the piece
    isEmpty = true;
    isWarm = false;
    isOn = false;
    isOverburned = false;
}

void CookingDevice::handCookedPieceToPlate(CookingDevice* device, kv::GameObject& piece, kv::ObjectRef plate) {
    if (device) device->becomeEmpty();
    piece.tag = "deliveryQueueItem";
    KitchenInput::setColliderEnabled(&piece, false);
    // Must come before setParent: until then the parent is still the device, afterwards it would
    // be the plate.
    KitchenInput::setColliderEnabled(piece.transform.parent().get(), true);
    piece.transform.setParent(plate, true);
}
