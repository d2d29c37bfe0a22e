// The machine-and-glass pattern: a tap on a free machine makes one glass inside it, the machine
// works on it for its processing time and the finished glass is then carried to a customer
// through the side-request hand-over. A machine holds one glass at a time and is free again once
// its glass has been served.
//
// What a kitchen gives: a machine class deriving from ItemMachine (its template, making place and
// newest-glass fields under its own names, the prefix of its glasses' names, and whatever more it
// shows while working), and a glass class deriving from MachineGlass (its resting place, its
// pick-up sound, where it is carried, and which machine class it frees). docs/kitchens.md shows both.
#pragma once
#include <string>

#include "kitchen/HandedItem.h"
#include "kitchen/KitchenInput.h"
#include "platform/engine.h"

class MachineGlass;

class ItemMachine : public kv::Component {
    KV_COMPONENT(ItemMachine)
public:
    float processTime = 4;      // seconds of work on a glass
    kv::ObjectRef gfx;          // shown while the machine works
    bool isEmpty = true;        // the machine holds no glass
    kv::SoundClip processSfx;   // played when work starts
    kv::ObjectRef helpingHand;  // the tutorial hand, found by name on creation
    KitchenInput::PressState press;

    // Bound by each machine class under its own names.
    kv::ObjectRef glassTemplate;  // the glass, carrying a MachineGlass
    kv::Vec3 makePosition;        // world position at which a glass is made
    kv::ObjectRef newGlass;       // the glass most recently made

    static void bindFields(kv::FieldBinder<ItemMachine>& b);

    void awake() override;
    void start() override;
    void update() override;

    void ManageClick();
    void CreateNewGlass();
    kv::Routine ProcessMaking();
    void playSfx();

protected:
    virtual const char* glassPrefix() const = 0;
    // Shows or hides what tells the player the machine works (gfx, and more in a machine class).
    virtual void showWorking(bool on) { KitchenInput::setActive(gfx, on); }
    // Hides the tutorial hand while the machine works; `first` in the frame the work starts.
    virtual void hideHandWhileWorking(bool first);
    // The glass is finished: the tutorial counts a step.
    virtual void tutorialStepDone();
};

class MachineGlass : public HandedItem {
    KV_COMPONENT(MachineGlass)
public:
    bool isReadyToServe = false;
    std::string afterSprite;  // the finished look

    static void bindFields(kv::FieldBinder<MachineGlass>& b);

    void update() override;
    // The machine has finished the glass: it shows its finished look and may be picked up.
    virtual void becomeReady();
    void OnCorrectlyServed() override;

protected:
    bool canBePickedUp() const override { return isReadyToServe; }
    // The class of the machine (the glass's parent) that a served glass frees.
    virtual const char* machineClass() const = 0;
};
