// The sea beach's ice-cream machines and their glasses (the machine-and-glass pattern of
// kitchen/ItemMachine.h): a finished glass moves from inside the machine to its waiting place.
#pragma once
#include "kitchen/ItemMachine.h"

class IceCreamMaker : public ItemMachine {
    KV_COMPONENT(IceCreamMaker)
public:
    kv::ObjectRef switchOn;  // shown while the machine works, with gfx
    static void bindFields(kv::FieldBinder<IceCreamMaker>& b);

protected:
    const char* glassPrefix() const override { return "IceCream_"; }
    void showWorking(bool on) override;
};

class IceCreamGlass : public MachineGlass {
    KV_COMPONENT(IceCreamGlass)
public:
    kv::Vec3 initPos;       // waiting place once finished, and where it returns when not served
    kv::SoundClip _sound;   // played on every pick-up
    static void bindFields(kv::FieldBinder<IceCreamGlass>& b);

    void becomeReady() override;

protected:
    SideRequestHandOver::CarryPose carryPose() const override { return {{-0.8f, 0.8f}, -1.1f}; }
    void playPickUpSound() override;
    kv::Vec3 restingPlace() const override { return initPos; }
    const char* machineClass() const override { return "IceCreamMaker"; }
};
