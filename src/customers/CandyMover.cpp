/*
 * Moves the carried candy with the pointer and, on release, hands it to a customer through the
 * proximity flag that each customer has set on itself, then destroys it.
 */
#include "customers/CandyMover.h"

#include "customers/CandyController.h"
#include "customers/CustomerController.h"

void CandyMover::bindFields(kv::FieldBinder<CandyMover>& b) {
    b.field("canGetDragged", &CandyMover::canGetDragged).field("_Pos", &CandyMover::_Pos);
}

void CandyMover::awake() { canGetDragged = true; }

void CandyMover::update() {
    if (!canGetDragged) return;
    if (kv::Input::mouseButton()) {
        followInputPosition();
    } else if (kv::Input::touchCount() == 0) {
        // Lowered first, so that one release is handled once. Clearing canDeliverCandy stops
        // further measuring but leaves each customer's last isCloseEnoughToCandy in place for the
        // check that follows.
        canGetDragged = false;
        CandyController::canDeliverCandy = false;
        checkCorrectPlacement();
        kv::destroy(objectRef());
    }
}

void CandyMover::followInputPosition() {
    kv::Camera* camera = kv::Camera::main();
    if (!camera) return;
    _Pos = camera->screenToWorldPoint(kv::Input::mousePosition());
    _Pos.z = -0.5f;
    transform().setPosition(_Pos);
}

// The customers measured their distance to the candy after the last frame's updates.
void CandyMover::checkCorrectPlacement() {
    CustomerController* receiver = nullptr;
    for (kv::GameObject* go : kv::findAllWithTag("customer"))
        if (auto* customer = go->getComponent<CustomerController>(); customer && customer->isCloseEnoughToCandy)
            receiver = customer;
    // Dropped away from everyone, the candy costs nothing: the stock is reduced below, after a
    // receiver is found.
    if (!receiver) return;
    receiver->receiveCandy();
    CandyController::availableCandy -= 1;
}

KV_REGISTER_COMPONENT(CandyMover)
