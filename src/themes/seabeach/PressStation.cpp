#include "themes/seabeach/PressStation.h"

#include "core/Sound.h"

KV_REGISTER_COMPONENT(PressStation)

void PressStation::bindFields(kv::FieldBinder<PressStation>& b) {
    b.field("_sound", &PressStation::_sound).field("hitInfo", &PressStation::press);
    b.method("ManageClick", &PressStation::ManageClick)
        .method("CreateNewObject", &PressStation::CreateNewObject)
        .method("playSfx", &PressStation::playSfx);
}

void PressStation::ManageClick() {
    if (!KitchenInput::pressedOn(gameObject(), "sideRequest", press)) return;
    if (KitchenInput::itemInHand()) return;
    CreateNewObject();
}

kv::ObjectRef PressStation::makeHere(kv::ObjectRef original) {
    if (!original) return {};
    playSfx();
    // The item is in the hand from now: a touch moving over the station in the next frame, before
    // the item's own first update, must not make a second one.
    KitchenInput::takeIntoHand();
    return kv::instantiate(original, transform().position());
}

void PressStation::playSfx() { playCue(gameObject(), _sound); }
