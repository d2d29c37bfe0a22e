// The side-request hand-over: how a single item carried by the player reaches a customer. Every
// single-item mover of the game uses these steps in its carrying routine, each with its own
// offset, depth, delay and what it frees:
//
//   1. pick-up        the mover's own press test; it takes the held-item lock and starts carrying
//   2. carrying       carryStep() each frame: tag "deliverySideRequest", the hand-over flag set,
//                     the item under the finger plus the mover's offset at the mover's depth
//   3. release        the first release frame ends the carrying
//   4-6. receiver     release(): the last close customer in scene order gets receiveSideRequest
//   7. outcome        served: serve() clears the flag and destroys the item after the delay;
//                     otherwise backToRest() gives the item back its resting tag, and the mover
//                     puts it where it rests
#pragma once
#include "platform/engine.h"


namespace SideRequestHandOver {

// Where a carried item sits relative to the finger.
struct CarryPose {
    kv::Vec2 offset;
    float depth = 0;
};

enum class Outcome {
    NoCustomer,  // the scene holds no customer at all
    NoReceiver,  // customers, but none close enough to take the item
    Refused,     // the close customer has no need for this product
    Served,      // the close customer took it
};

// Step 2, once per carried frame.
void carryStep(kv::GameObject& item, const CarryPose& pose);
// Steps 2 and 3 of one frame: carries the item and keeps the finger's point (at depth -1); true
// when the finger has come up, so the carrying ends.
bool carryFrame(kv::GameObject& item, const CarryPose& pose, kv::Vec3& fingerPoint);

// Steps 4 to 6: finds the receiver (Customer::lastCloseToItem, core/HandOver.h) and offers it the product. `firstArgument` is passed on as the
// first argument of receiveSideRequest (the movers other than SideRequestMover pass 0).
Outcome release(int firstArgument, int productId);

// Step 7, served: no item is carried any more, and this one goes after `delay` seconds.
void serve(kv::GameObject& item, float delay);

// Step 7, not served: the item may be picked up again from its resting place.
void backToRest(kv::GameObject& item);

}  // namespace SideRequestHandOver
