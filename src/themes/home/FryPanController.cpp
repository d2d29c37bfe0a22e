/*
 * Switches a pan's smoke object on and off and exposes the pan's state by name; it runs no timer,
 * as the egg counts the frying with processTime.
 */
#include "themes/home/FryPanController.h"

#include "kitchen/KitchenInput.h"

KV_REGISTER_COMPONENT(FryPanController)

void FryPanController::bindFields(kv::FieldBinder<FryPanController>& b) {
    b.field("isEmpty", &FryPanController::isEmpty)
        .field("processTime", &FryPanController::processTime)
        .field("smoke", &FryPanController::smoke);
    b.method("SetSmokeOn", &FryPanController::SetSmokeOn).method("SetSmokeOff", &FryPanController::SetSmokeOff);
}

// Smoke starts hidden, whatever state the scene gave it.
void FryPanController::start() { SetSmokeOff(); }
void FryPanController::SetSmokeOn() { KitchenInput::setActive(smoke, true); }
void FryPanController::SetSmokeOff() { KitchenInput::setActive(smoke, false); }
