// A side-request station: pressing it makes one single item for the customers, either ready (it is
// in the player's hand at once and goes straight to a customer) or raw (it must first be dropped
// into its machine). One station per kind of item; a short cooldown after each item.
#pragma once
#include <vector>

#include "core/HandOver.h"
#include "kitchen/KitchenInput.h"
#include "platform/engine.h"

class SideRequestsController : public kv::Component, public ItemHandOver {
    KV_COMPONENT(SideRequestsController)
public:
    bool needsProcess = false;     // items made here are raw and go to a machine first
    bool isRestaurantTea = false;  // keeps the station's own look instead of beforeAfterMat[0]
    std::string processorTag;      // stamped on each raw item
    std::vector<kv::Material> beforeAfterMat;
    std::vector<kv::ObjectRef> sideRequestsArray;  // item templates; this station uses sideReqID - 1
    int sideReqID = 1;             // 1-based template number, stamped on every item
    int originalId = 0;            // product id the items serve, stamped as originalReqId
    float delayTime = 1;           // cooldown after each item
    bool canCreate = true;
    kv::SoundClip itemPick;
    KitchenInput::PressState press;

    static void bindFields(kv::FieldBinder<SideRequestsController>& b);

    void awake() override;
    void update() override;

    void managePlayerDrag();
    void createSideRequest();
    void createRawSideRequest();
    kv::Routine reactivate();
    void playSfx(const kv::SoundClip& clip);

private:
    // The template for this station, or null when sideReqID lies outside the list.
    kv::ObjectRef itemTemplate() const;
    bool mayCreate() const;
    // Stamps the item, plays the pick sound, takes the lock and starts the cooldown.
    void handOut(kv::GameObject& item, bool raw);
};
