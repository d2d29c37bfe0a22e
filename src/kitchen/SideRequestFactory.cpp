/*
 * Each frame the dispenser looks for a press and, when the hand is empty, makes a piece from the
 * template at id - 1 at its own position. The piece is named, tagged and stamped with the
 * dispenser's id before the hand is marked as holding something, which turns away further presses.
 */
#include "kitchen/SideRequestFactory.h"

#include "core/Sound.h"
#include "kitchen/ProductMover.h"

KV_REGISTER_COMPONENT(SideRequestFactory)

void SideRequestFactory::bindFields(kv::FieldBinder<SideRequestFactory>& b) {
    b.field("ingredientList", &SideRequestFactory::ingredientList)
        .field("id", &SideRequestFactory::id)
        .field("_sound", &SideRequestFactory::_sound);
    b.method("CreateHere", &SideRequestFactory::CreateHere).method("PlaySound", &SideRequestFactory::PlaySound);
}

void SideRequestFactory::update() { ManageClicke(); }

void SideRequestFactory::ManageClicke() {
    if (!KitchenInput::pressedOn(gameObject(), "ingredient", press)) return;
    if (KitchenInput::itemInHand()) return;
    CreateHere();
}

void SideRequestFactory::CreateHere() {
    // With two templates, id 2 gives index 1. An id of 0 gives -1 and an id of 3 gives 2, and both
    // return before the sound plays or the hand is taken.
    const int index = id - 1;
    if (index < 0 || index >= static_cast<int>(ingredientList.size()) || !ingredientList[index]) return;
    PlaySound();
    const kv::ObjectRef tpl = ingredientList[index];
    kv::GameObject* piece = kv::instantiate(tpl, transform().position()).get();
    piece->name = tpl->name;
    piece->tag = "deliveryQueueItem";
    // The piece is in the hand: rays pass through it to the plate below.
    KitchenInput::setColliderEnabled(piece, false);
    if (auto* mover = piece->getComponent<ProductMover>()) {
        mover->factoryID = id;
        mover->needsProcess = false;
    }
    KitchenInput::takeIntoHand();
}

void SideRequestFactory::PlaySound() { playCue(gameObject(), _sound); }
