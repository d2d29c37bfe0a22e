// A single item that rests somewhere in the kitchen until the player picks it up and carries it
// to a customer (the side-request hand-over, SideRequestHandOver.h): a fruit on a shelf, a glass
// from a machine, a full juice glass. The pick-up and the carrying are the same for all of them;
// each kind says whether it may be picked up now, where it is carried, what it frees when served
// and where it rests again when not.
#pragma once
#include "kitchen/KitchenInput.h"
#include "kitchen/SideRequestHandOver.h"
#include "platform/engine.h"

class HandedItem : public kv::Component {
    KV_COMPONENT(HandedItem)
public:
    int productId = 0;       // theme product id served
    bool isDragging = true;  // true at construction; true while carried
    kv::Vec3 tmpPos;         // last carried position
    KitchenInput::PressState press;

    static constexpr float kServedDestroyDelay = 0.1f;

    static void bindFields(kv::FieldBinder<HandedItem>& b);

    // The pick-up check: a press on the item while nothing is held starts the carrying.
    void ManageClicke();
    kv::Routine FollowDelivery();
    // Not served: the resting tag, and back to the resting place.
    void ResetThis();
    // Served: frees what the item held (a shelf place, a machine).
    virtual void OnCorrectlyServed() {}

protected:
    virtual bool canBePickedUp() const { return true; }
    virtual void playPickUpSound() {}
    // Where the item sits relative to the finger while carried.
    virtual SideRequestHandOver::CarryPose carryPose() const = 0;
    virtual kv::Vec3 restingPlace() const = 0;
};
