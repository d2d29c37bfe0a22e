// The sea beach's fruit juices (orange, apple, pomegranate): a press on a fruit basket gives an
// empty glass, which fills on its own juice machine (a CoffeeMakerController, busy from the
// start of filling until the full glass is served) and is then carried to a customer.
#pragma once
#include <string>

#include "kitchen/HandedItem.h"
#include "themes/seabeach/PressStation.h"

class CoffeeMakerController;

class JuiceHandler : public PressStation {
    KV_COMPONENT(JuiceHandler)
public:
    kv::ObjectRef myObject;  // the glass, carrying a JuiceMover
    static void bindFields(kv::FieldBinder<JuiceHandler>& b);
    void CreateNewObject() override;
};

class JuiceMover : public HandedItem {
    KV_COMPONENT(JuiceMover)
public:
    bool isOrangeJuice = false, isAppleJuice = false, isPomgranadeJuice = false;
    kv::ObjectRef processorMachine;  // its juice machine, found by the juice's tag
    bool isProcessed = false;        // full
    bool isProcessing = false;       // filling
    std::string beforeProcess, afterProcess;
    float minDeliveryDistance = 2;
    kv::Vec3 finalPosition;          // waiting place of the full glass
    kv::Vec3 initScale;
    kv::SoundClip _sound;            // played when the full glass is picked up
    kv::ObjectRef helpingHand;
    kv::Vec3 currentDragPos;         // screen point of the last press
    kv::Vec3 _Pos;

    static void bindFields(kv::FieldBinder<JuiceMover>& b);

    // The tag of the machine each juice fills on.
    const char* machineTag() const;

    void awake() override;
    void start() override;
    void update() override;

    void FollowFinger();
    void CheckForCorrectPlacementOnProcessor();
    kv::Routine processThis();
    void OnProcessCompleted();
    void OnCorrectlyServed() override;

protected:
    bool canBePickedUp() const override { return isProcessed; }
    void playPickUpSound() override;
    SideRequestHandOver::CarryPose carryPose() const override { return {{-0.8f, 0.8f}, -1.1f}; }
    kv::Vec3 restingPlace() const override { return finalPosition; }

private:
    CoffeeMakerController* machine() const;
    void setMachineTween(bool on);
};
