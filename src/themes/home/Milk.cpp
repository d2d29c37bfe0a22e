#include "themes/home/Milk.h"

#include "core/Sound.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/SideRequestsController.h"

KV_REGISTER_COMPONENT(MilkController)
KV_REGISTER_COMPONENT(MilkMover)

namespace {
// The packet template stands upright once turned the way the station hands it out.
constexpr kv::Vec3 kPacketTurn{90, 180, 0};
}  // namespace

void MilkController::bindFields(kv::FieldBinder<MilkController>& b) {
    b.field("hitInfo", &MilkController::press)
        .field("milkPacket", &MilkController::milkPacket)
        .field("_sound", &MilkController::_sound);
    b.method("CreateHere", &MilkController::CreateHere).method("PlaySound", &MilkController::PlaySound);
}

void MilkController::update() { ManageClicke(); }

void MilkController::ManageClicke() {
    if (!KitchenInput::pressedOn(gameObject(), "milk", press)) return;
    if (KitchenInput::itemInHand()) return;
    CreateHere();
}

void MilkController::CreateHere() {
    PlaySound();
    // In the hand from now, not from the packet's first update: a touch moving over the station
    // meanwhile must not make a second packet.
    if (kv::instantiate(milkPacket, transform().position(), kPacketTurn)) KitchenInput::takeIntoHand();
}

void MilkController::PlaySound() { playCue(gameObject(), _sound); }

// ---- the packet

void MilkMover::bindFields(kv::FieldBinder<MilkMover>& b) {
    b.field("isDragging", &MilkMover::isDragging)
        .field("productId", &MilkMover::productId)
        .field("tmpPos", &MilkMover::tmpPos);
    b.method("ResetThis", &MilkMover::ResetThis);
}

void MilkMover::update() {
    if (KitchenInput::isHeld()) {
        isDragging = true;
        KitchenInput::takeIntoHand();
        FollowDelivery();
    }
    if (KitchenInput::isReleaseFrame() && isDragging) CheckForDelivery();
}

void MilkMover::FollowDelivery() {
    const kv::Vec3 p = KitchenInput::pointerPosition();
    tmpPos = {p.x, p.y, -1};
    transform().setPosition({p.x + kCarryPose.offset.x, p.y + kCarryPose.offset.y, kCarryPose.depth});
    SideRequestsController::canDeliverSideRequest = true;
}

void MilkMover::CheckForDelivery() {
    IngredientsController::itemIsInHand = false;
    isDragging = false;
    SideRequestHandOver::release(0, productId);
    ResetThis();
}

void MilkMover::ResetThis() {
    // Served or not, a packet is used once: the flag goes with it so no customer waits for it, and
    // the packet takes no further press in its last moments (a second release would serve twice).
    SideRequestsController::canDeliverSideRequest = false;
    setEnabled(false);
    kv::destroy(objectRef(), kGoneAfter);
}
