// The sea beach's plated dish: a fish fried in a pan and laid on a serving plate, with a lemon if
// the customer wants one. A fish goes through three drags: from its station onto a free pan,
// where it fries for 3 s; from the pan onto the plate; and, if the plate refuses it, back onto
// its pan, which it keeps occupied until a plate takes it.
#pragma once
#include <string>

#include "kitchen/KitchenInput.h"
#include "platform/engine.h"
#include "themes/seabeach/PressStation.h"

// A frying pan; the pan object is tagged "grill" and has a box collider.
class SeaPanController : public kv::Component {
    KV_COMPONENT(SeaPanController)
public:
    bool isEmpty = true;  // no fish lies on the pan
    kv::ObjectRef smoke;  // frying smoke
    float fryTime = 3;    // seconds a fish fries on this pan
    static void bindFields(kv::FieldBinder<SeaPanController>& b);
    void start() override { DeActivateSmoke(); }
    void ActivateSmoke();
    void DeActivateSmoke();
};

// One station per kind of fish: a press makes a raw fish in the hand.
class FishController : public PressStation {
    KV_COMPONENT(FishController)
public:
    kv::ObjectRef fish;  // the raw fish, carrying a FishMover
    int productId = 1;   // the ingredient id its fish put on a plate
    static void bindFields(kv::FieldBinder<FishController>& b);
    void CreateNewObject() override;
};

class FishMover : public kv::Component {
    KV_COMPONENT(FishMover)
public:
    int productId = 0;
    bool isProcessed = false;   // fried
    bool isDragging = false;    // the raw fish follows the finger
    bool isProcessing = false;  // frying
    std::string afterProcess;   // the fried look
    float minDeliveryDistance = 2;
    kv::ObjectRef grill;        // the pan it is aimed at or lies on
    kv::ObjectRef target;       // the pan during the first drag, the plate while carried
    kv::ObjectRef serverPlate;
    kv::ObjectRef helpingHand;
    KitchenInput::PressState press;
    kv::Vec3 tmpPos, _Pos;      // last carried position / last first-drag position


    static void bindFields(kv::FieldBinder<FishMover>& b);

    void awake() override;
    void start() override;
    void update() override;

    void UpDateTarget();
    void FollowFinger();
    void CheckForCorrectPlacementOnProcessor();
    kv::Routine processThis();
    void OnProcessCompleted();
    void FollowToPlate();
    kv::Routine followInputTimeIndependent();
    void SecondGragTarget();
    // A plate takes no fish while a fish (ingredient 1 or 2) lies on it already.
    bool CheckForAcceptance() const;

private:
    SeaPanController* pan() const;
};

class LemonController : public PressStation {
    KV_COMPONENT(LemonController)
public:
    kv::ObjectRef lemon;  // carrying a LemonMove
    int productId = 3;
    static void bindFields(kv::FieldBinder<LemonController>& b);
    void CreateNewObject() override;
};

// A lemon slice: one drag, from its station onto a plate that has no lemon yet.
class LemonMove : public kv::Component {
    KV_COMPONENT(LemonMove)
public:
    int productId = 0;
    bool canGetDragged = true;
    kv::Vec3 initScale;
    kv::ObjectRef target, serverPlate;
    float minDeliveryDistance = 2;
    kv::ObjectRef helpingHand;
    KitchenInput::PressState press;
    kv::Vec3 _Pos;

    static void bindFields(kv::FieldBinder<LemonMove>& b);

    void awake() override;
    void start() override;
    void update() override;

    void followInputPosition();
    void UpDateTarget();
    void checkCorrectPlacement();
};
