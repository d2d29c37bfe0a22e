/*
 * Adds to the shared machine and glass classes a switch-on object that follows the working state,
 * and a move to the waiting place when a glass is ready.
 */
#include "themes/seabeach/IceCream.h"

#include "core/Sound.h"

KV_REGISTER_DERIVED(IceCreamMaker, ItemMachine)
KV_REGISTER_DERIVED(IceCreamGlass, MachineGlass)

void IceCreamMaker::bindFields(kv::FieldBinder<IceCreamMaker>& b) {
    // The field types are spelt out because these members are inherited, so their member pointers
    // have the base class's type.
    b.field<kv::ObjectRef>("iceCreamGlass", &IceCreamMaker::glassTemplate)
        .field<kv::Vec3>("initPos", &IceCreamMaker::makePosition)
        .field<kv::ObjectRef>("newIceCream", &IceCreamMaker::newGlass)
        .field("switchOn", &IceCreamMaker::switchOn);
}

void IceCreamMaker::showWorking(bool on) {
    ItemMachine::showWorking(on);
    KitchenInput::setActive(switchOn, on);
}

void IceCreamGlass::bindFields(kv::FieldBinder<IceCreamGlass>& b) {
    b.field("initPos", &IceCreamGlass::initPos).field("_sound", &IceCreamGlass::_sound);
}

void IceCreamGlass::becomeReady() {
    MachineGlass::becomeReady();
    transform().setPosition(initPos);
}

void IceCreamGlass::playPickUpSound() { playCue(gameObject(), _sound); }
