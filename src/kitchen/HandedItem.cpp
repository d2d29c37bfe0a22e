/*
 * Carries a single item from the press that picks it up to its release, as one routine that
 * advances once a frame. The routine shares IngredientsController's in-hand flag with the
 * ingredient pieces, so only one thing is carried at a time. On release the hand-over's outcome
 * decides between serving the item and returning it to rest.
 */
#include "kitchen/HandedItem.h"

#include "kitchen/IngredientsController.h"

KV_REGISTER_COMPONENT(HandedItem)

void HandedItem::bindFields(kv::FieldBinder<HandedItem>& b) {
    b.field("productId", &HandedItem::productId)
        .field("isDragging", &HandedItem::isDragging)
        .field("tmpPos", &HandedItem::tmpPos)
        .field("hitInfo", &HandedItem::press);
    b.method("ManageClicke", &HandedItem::ManageClicke)
        .method("ResetThis", &HandedItem::ResetThis)
        .method("OnCorrectlyServed", &HandedItem::OnCorrectlyServed);
}

void HandedItem::ManageClicke() {
    if (!KitchenInput::pressedOn(gameObject(), "sideRequest", press)) return;
    if (KitchenInput::itemInHand() || !canBePickedUp()) return;
    // The hand is claimed before the routine starts, so a later press finds it occupied.
    KitchenInput::takeIntoHand();
    playPickUpSound();
    startRoutine(FollowDelivery());
}

kv::Routine HandedItem::FollowDelivery() {
    isDragging = true;
    gameObject().tag = "deliverySideRequest";
    while (true) {
        if (!KitchenInput::itemInHand() && !isDragging) co_return;
        SideRequestHandOver::carryStep(gameObject(), carryPose());
        tmpPos = transform().position();
        // Tested after the carry step, so the item has already moved to this frame's finger
        // position when the hand-over is judged.
        if (KitchenInput::isReleaseFrame()) break;
        co_await kv::NextFrame{};
    }
    // The finger is up: whatever becomes of the item, nothing is held any more.
    isDragging = false;
    IngredientsController::itemIsInHand = false;
    // OnCorrectlyServed runs before serve, while the item still exists; serve is given a short
    // delay for its removal.
    if (SideRequestHandOver::release(0, productId) == SideRequestHandOver::Outcome::Served) {
        OnCorrectlyServed();
        SideRequestHandOver::serve(gameObject(), kServedDestroyDelay);
    } else {
        ResetThis();
    }
}

void HandedItem::ResetThis() {
    SideRequestHandOver::backToRest(gameObject());
    transform().setPosition(restingPlace());
}
