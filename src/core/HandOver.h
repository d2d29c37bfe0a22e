// What the player carries, as the kitchen and the customers share it: the held-item lock, the
// flags of a plate or a single item on its way, and a customer's side of the hand-over. The
// kitchen's pieces (kitchen/) set the flags and let go; the customers (customers/CustomerController
// implements Customer) measure their distance to what is carried and take it.
#pragma once
#include <vector>

#include "platform/engine.h"

// The held-item lock: set by whatever puts something into the player's hand, cleared in every
// frame without a touch or a held mouse button. Registered as IngredientsController.itemIsInHand.
struct HeldItemLock {
    static inline kv::PerWorld<bool> itemIsInHand{false};
};

// A plate may be dragged; customers and the bin measure the plate. PlateController.canDeliverOrder.
struct PlateHandOver {
    static inline kv::PerWorld<bool> canDeliverOrder{false};
};

// A single item is carried; customers measure it. SideRequestsController.canDeliverSideRequest.
struct ItemHandOver {
    static inline kv::PerWorld<bool> canDeliverSideRequest{false};
};

// A single item the player can carry (kitchen/SideRequestMover). A copy of one that shows as a
// wish's picture is only a picture: the customers switch its carrying off.
class CarriedItem {
public:
    virtual ~CarriedItem() = default;
    virtual void switchCarryingOff() = 0;
};

// A customer as the hand-over sees it.
class Customer {
public:
    // Results of the last hand-over, read by the plate and the single-item movers.
    static inline kv::PerWorld<bool> isCorrectProduct{false};
    static inline kv::PerWorld<bool> isCorrectSideRequest{false};

    virtual ~Customer() = default;
    virtual bool closeToCarriedPlate() const = 0;
    virtual bool closeToCarriedItem() const = 0;
    // The plate being carried, for the customer to measure.
    virtual void watchPlate(kv::ObjectRef plate) = 0;
    // The player let go close to this customer (the answer is in isCorrectProduct / isCorrectSideRequest).
    virtual void receiveOrder(const std::vector<int>& ingredients) = 0;
    virtual void receiveSideRequest(int itemId, int productId) = 0;

    // The last close one among the seated and walking customers (tag "customer") in scene order.
    // anyCustomer, when given, says whether there was any customer at all.
    static Customer* lastCloseToPlate();
    static Customer* lastCloseToItem(bool* anyCustomer = nullptr);
};
