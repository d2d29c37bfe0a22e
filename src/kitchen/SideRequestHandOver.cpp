/*
 * Provides the shared steps for carrying a single item to a customer and settling the result. The
 * carrying steps raise the global canDeliverSideRequest flag and the closing steps lower it, so a
 * carry must end in one of those or lower the flag itself.
 */
#include "kitchen/SideRequestHandOver.h"

#include "core/HandOver.h"
#include "kitchen/KitchenInput.h"
#include "kitchen/SideRequestsController.h"

namespace SideRequestHandOver {

void carryStep(kv::GameObject& item, const CarryPose& pose) {
    item.tag = "deliverySideRequest";
    SideRequestsController::canDeliverSideRequest = true;
    const kv::Vec3 p = KitchenInput::pointerPosition();
    item.transform.setPosition({p.x + pose.offset.x, p.y + pose.offset.y, pose.depth});
}

bool carryFrame(kv::GameObject& item, const CarryPose& pose, kv::Vec3& fingerPoint) {
    carryStep(item, pose);
    const kv::Vec3 p = KitchenInput::pointerPosition();
    fingerPoint = {p.x, p.y, -1};
    return KitchenInput::isReleaseFrame();
}

Outcome release(int firstArgument, int productId) {
    bool anyCustomer = false;
    Customer* to = Customer::lastCloseToItem(&anyCustomer);
    if (!anyCustomer) return Outcome::NoCustomer;
    if (!to) return Outcome::NoReceiver;
    to->receiveSideRequest(firstArgument, productId);
    // The answer comes back through a static member of Customer, so it is read straight after the
    // offer, before another offer can overwrite it.
    return Customer::isCorrectSideRequest ? Outcome::Served : Outcome::Refused;
}

void serve(kv::GameObject& item, float delay) {
    SideRequestsController::canDeliverSideRequest = false;
    kv::destroy(item.ref(), delay);
}

void backToRest(kv::GameObject& item) {
    item.tag = "sideRequest";
    SideRequestsController::canDeliverSideRequest = false;
}

}  // namespace SideRequestHandOver
