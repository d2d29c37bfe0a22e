/*
 * Runs a machine that makes one glass at a time, and the glass's side of that exchange. A press
 * leads through CreateNewGlass to ProcessMaking, which counts the work time over many frames and
 * then calls becomeReady on the glass. isEmpty turns false when the glass is made and true again
 * only when it is served, so a finished glass left standing still blocks the machine. The glass
 * finds its machine through its parent, so that link must hold until OnCorrectlyServed has run.
 */
#include "kitchen/ItemMachine.h"

#include "core/Sound.h"
#include "core/TutorialHand.h"

KV_REGISTER_COMPONENT(ItemMachine)
KV_REGISTER_DERIVED(MachineGlass, HandedItem)

// ---- the machine

void ItemMachine::bindFields(kv::FieldBinder<ItemMachine>& b) {
    b.field("processTime", &ItemMachine::processTime)
        .field("gfx", &ItemMachine::gfx)
        .field("isEmpty", &ItemMachine::isEmpty)
        .field("processSfx", &ItemMachine::processSfx)
        .field("helpingHand", &ItemMachine::helpingHand)
        .field("hitInfo", &ItemMachine::press);
    b.method("ManageClick", &ItemMachine::ManageClick).method("playSfx", &ItemMachine::playSfx);
}

void ItemMachine::awake() {
    isEmpty = true;
    helpingHand = KitchenInput::refOf(kv::find("HelpHand"));
}

void ItemMachine::start() { showWorking(false); }
void ItemMachine::update() { ManageClick(); }

void ItemMachine::ManageClick() {
    if (!KitchenInput::pressedOn(gameObject(), "sideRequest", press)) return;
    if (KitchenInput::itemInHand() || !isEmpty) return;
    CreateNewGlass();
}

void ItemMachine::CreateNewGlass() {
    // Leaving before isEmpty changes keeps a machine without a template free instead of blocked by
    // a glass that does not exist.
    if (!glassTemplate) return;
    isEmpty = false;
    newGlass = kv::instantiate(glassTemplate, makePosition);
    if (kv::GameObject* g = newGlass.get()) {
        g->name = KitchenInput::numberedName(glassPrefix());
        g->transform.setParent(objectRef());
    }
    startRoutine(ProcessMaking());
}

kv::Routine ItemMachine::ProcessMaking() {
    showWorking(true);
    playSfx();
    hideHandWhileWorking(true);
    // Progress is added before it is compared: the glass is ready in the frame after the one in
    // which the work time is reached.
    float t = 0;
    while (t < 1) {
        // t is the share of work done: with processTime 4, a frame of 0.02 seconds adds 0.005, so
        // about 200 frames are needed. A time of zero or less adds 1 at once, which also avoids
        // the division.
        t += processTime > 0 ? kv::Time::deltaTime() / processTime : 1;
        co_await kv::NextFrame{};
        // Not called once the work is complete, so an override that hides the hand each frame does
        // not act again just before the tutorial step.
        if (t < 1) hideHandWhileWorking(false);
    }
    showWorking(false);
    // The reference is resolved again after the wait, since the glass may be gone by now; the
    // tutorial step counts either way.
    if (kv::GameObject* g = newGlass.get())
        if (auto* glass = g->getComponent<MachineGlass>()) glass->becomeReady();
    tutorialStepDone();
}

void ItemMachine::hideHandWhileWorking(bool first) {
    // This version acts on the first call only; the later calls, one per working frame, are there
    // for machine classes that override it.
    if (first) TutorialHand::hideWhileWaiting(helpingHand);
}

void ItemMachine::tutorialStepDone() { TutorialHand::stepDone(helpingHand); }

void ItemMachine::playSfx() { playCue(gameObject(), processSfx); }

// ---- the glass

void MachineGlass::bindFields(kv::FieldBinder<MachineGlass>& b) {
    b.field("isReadyToServe", &MachineGlass::isReadyToServe).field("afterSprite", &MachineGlass::afterSprite);
}

void MachineGlass::update() {
    if (KitchenInput::isHeld()) ManageClicke();
}

void MachineGlass::becomeReady() {
    KitchenInput::setLook(&gameObject(), afterSprite);
    // This flag is what canBePickedUp returns, so until now a press on the glass could not start
    // the carrying.
    isReadyToServe = true;
}

void MachineGlass::OnCorrectlyServed() {
    // A parent that is missing or has no ItemMachine of the named class leaves everything
    // unchanged.
    kv::GameObject* machine = transform().parent().get();
    if (auto* m = machine ? dynamic_cast<ItemMachine*>(machine->getComponent(machineClass())) : nullptr)
        m->isEmpty = true;
}
