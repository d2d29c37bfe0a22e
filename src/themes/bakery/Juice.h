// The bakery's juice machines (the machine-and-glass pattern of kitchen/ItemMachine.h): the glass
// is made inside the machine, waits there once full and goes back there when nobody takes it.
#pragma once
#include "kitchen/ItemMachine.h"

class JuiceController : public ItemMachine {
    KV_COMPONENT(JuiceController)
public:
    static void bindFields(kv::FieldBinder<JuiceController>& b);
    void CreateNewJuiceGlass() { CreateNewGlass(); }

protected:
    const char* glassPrefix() const override { return "Juice_"; }
    // The hand is hidden in every frame of the work, tutorial or not: it would point at a glass
    // the player cannot take yet.
    void hideHandWhileWorking(bool first) override;
};

class BakeryJuiceMover : public MachineGlass {
    KV_COMPONENT(BakeryJuiceMover)
public:
    static void bindFields(kv::FieldBinder<BakeryJuiceMover>&) {}

protected:
    SideRequestHandOver::CarryPose carryPose() const override { return {{-0.8f, 0.8f}, -1.1f}; }
    kv::Vec3 restingPlace() const override;
    const char* machineClass() const override { return "JuiceController"; }
};
