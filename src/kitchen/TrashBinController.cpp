/*
 * Swaps the bin's texture by comparing a distance with a reach of 2 units. Two paths drive it:
 * update() measures deliveryPlate while PlateController::canDeliverOrder is set, and
 * carryBurntPiece() measures a carried piece once per call. Both end in updateDoorState().
 */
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
    // A missing plate counts as far away and closes the lid. A distance of exactly 2 is too far
    // here, but near enough in carryBurntPiece().
    isCloseEnoughToTrashbin =
        plate && kv::Vec3::distance(plate->transform.position(), transform().position()) < 2;
    updateDoorState(isCloseEnoughToTrashbin);
}

void TrashBinController::updateDoorState(bool open) {
    const size_t look = open ? 1 : 0;
    // With a single look listed, opening asks for index 1 and leaves the texture unchanged.
    if (look >= state.size()) return;
    if (auto* r = gameObject().getComponent<kv::Renderer>()) r->material.mainTexture = state[look];
}

void TrashBinController::playSfx(const kv::SoundClip& clip) { playCue(gameObject(), clip); }

TrashBinController::Discard TrashBinController::carryBurntPiece(kv::ObjectRef bin, kv::GameObject& piece,
                                                                kv::Vec3& fingerPoint) {
    constexpr float kReach = 2;
    const kv::Vec3 p = KitchenInput::pointerPosition();
    fingerPoint = {p.x, p.y, -0.5f};
    piece.transform.setPosition({p.x, p.y, -1.0f});
    kv::GameObject* b = bin.get();
    TrashBinController* controller = b ? b->getComponent<TrashBinController>() : nullptr;
    // Measured after the move and in 3D, so depth counts: with the piece at z -1 and a bin at z 0,
    // about 1.73 units across are left.
    const bool near = b && kv::Vec3::distance(b->transform.position(), piece.transform.position()) <= kReach;
    if (controller) controller->updateDoorState(near);
    if (!KitchenInput::isReleaseFrame()) return Discard::Carrying;
    // A miss leaves the piece alive and its parent's collider untouched; the caller decides what
    // follows.
    if (!near) return Discard::Missed;
    if (controller) controller->playSfx(controller->deleteSfx);
    // The parent is reached through the piece, so this comes before the destroy.
    KitchenInput::setColliderEnabled(piece.transform.parent().get(), true);
    kv::destroy(piece.ref());
    return Discard::ThrownAway;
}
