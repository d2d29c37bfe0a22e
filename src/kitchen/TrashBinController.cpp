#include "kitchen/TrashBinController.h"

#include "core/Sound.h"
#include "kitchen/PlateController.h"

KV_REGISTER_COMPONENT(TrashBinController)

void TrashBinController::bindFields(kv::FieldBinder<TrashBinController>& b) {
    b.field("deleteSfx", &TrashBinController::deleteSfx)
        .field("deliveryPlate", &TrashBinController::deliveryPlate)
        .field("state", &TrashBinController::state)
        .field("isCloseEnoughToTrashbin", &TrashBinController::isCloseEnoughToTrashbin);
}

void TrashBinController::start() {
    deliveryPlate = KitchenInput::refOf(kv::findWithTag("serverPlate"));
    isCloseEnoughToTrashbin = false;
    updateDoorState(false);
}

void TrashBinController::update() {
    if (PlateController::canDeliverOrder) checkDistanceToDelivery();
}

void TrashBinController::checkDistanceToDelivery() {
    kv::GameObject* plate = deliveryPlate.get();
    isCloseEnoughToTrashbin =
        plate && kv::Vec3::distance(plate->transform.position(), transform().position()) < 2;
    updateDoorState(isCloseEnoughToTrashbin);
}

void TrashBinController::updateDoorState(bool open) {
    const size_t look = open ? 1 : 0;
    if (look >= state.size()) return;
    if (auto* r = gameObject().getComponent<kv::Renderer>()) r->material.mainTexture = state[look];
}

void TrashBinController::playSfx(const kv::SoundClip& clip) { playCue(gameObject(), clip); }
