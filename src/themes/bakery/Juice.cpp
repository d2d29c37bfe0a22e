/*
 * Connects the shared machine and glass to the bakery: the machine's bound names lead to inherited
 * members, and a glass asks its parent machine where to rest.
 */
#include "themes/bakery/Juice.h"

#include "tutorial/HelpHandController.h"

KV_REGISTER_DERIVED(JuiceController, ItemMachine)
KV_REGISTER_DERIVED(BakeryJuiceMover, MachineGlass)

void JuiceController::bindFields(kv::FieldBinder<JuiceController>& b) {
    b.field<kv::ObjectRef>("JuiceGlass", &JuiceController::glassTemplate)
        .field<kv::Vec3>("InitPos", &JuiceController::makePosition)
        .field<kv::ObjectRef>("newJuice", &JuiceController::newGlass);
    b.method("CreateNewJuiceGlass", &JuiceController::CreateNewJuiceGlass);
}

void JuiceController::hideHandWhileWorking(bool) {
    if (kv::GameObject* g = helpingHand.get())
        if (auto* hand = g->getComponent<HelpHandController>()) hand->setSpriteShown(false);
}

// A glass with no parent, or whose parent has no JuiceController, stays where it is.
kv::Vec3 BakeryJuiceMover::restingPlace() const {
    kv::GameObject* machine = transform().parent().get();
    auto* m = machine ? machine->getComponent<JuiceController>() : nullptr;
    return m ? m->makePosition : transform().position();
}
