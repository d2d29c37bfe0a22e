/*
 * Turns a press into at most one createPiece call. The flag canCreate is cleared by that call and
 * set again once nothing is held.
 */
#include "kitchen/PieceStation.h"

#include "core/Sound.h"

KV_REGISTER_COMPONENT(PieceStation)

void PieceStation::bindFields(kv::FieldBinder<PieceStation>& b) {
    b.field("canCreate", &PieceStation::canCreate).field("hitInfo", &PieceStation::press).field("_sound", &PieceStation::_sound);
    b.method("PlaySound", &PieceStation::PlaySound);
}

void PieceStation::update() {
    // The press is tested before the flag is restored, so a finger still down cannot make a second
    // piece.
    ManageClick();
    if (!KitchenInput::isHeld()) canCreate = true;  // one piece per press
}

void PieceStation::ManageClick() {
    if (!KitchenInput::pressedOn(gameObject(), pressTag(), press)) return;
    if (!canCreate || KitchenInput::itemInHand()) return;
    canCreate = false;
    createPiece();
}

void PieceStation::PlaySound() { playCue(gameObject(), _sound); }
