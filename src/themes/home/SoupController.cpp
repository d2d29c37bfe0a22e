/*
 * Turns presses on the pot into bowls: update polls the press, CreateSoupHere fills the lowest
 * free slot and closes the pot, and a timed routine reopens it after the cooldown. emptyPos is the
 * shared record, cleared for a slot when a bowl is made and set again by itemServed. Until it has
 * entries, from SetEmptyPos or the bound field, no bowl can appear.
 */
#include "themes/home/SoupController.h"

#include <algorithm>
#include <string>

#include "core/Sound.h"
#include "kitchen/SideRequestMover.h"
#include "tutorial/HelpHandController.h"

KV_REGISTER_COMPONENT(SoupController)

using SC = SoupController;

void SoupController::bindFields(kv::FieldBinder<SoupController>& b) {
    b.field("soup", &SC::soup)
        .field("hitInfo", &SC::press)
        .field("createPos", &SC::createPos)
        .field("emptyPos", &SC::emptyPos)
        .field("deliveredSoup", &SC::deliveredSoup)
        .field("canCreate", &SC::canCreate)
        .field("cooldown", &SC::cooldown)
        .field("helpingHand", &SC::helpingHand)
        .field("_sound", &SC::_sound);
    b.method("CreateSoupHere", &SC::CreateSoupHere).method("PlaySound", &SC::PlaySound).method("SetEmptyPos", &SC::SetEmptyPos);
}

void SoupController::awake() { helpingHand = KitchenInput::refOf(kv::find("HelpHand")); }

void SoupController::start() {
    if (kv::GameObject* g = helpingHand.get())
        if (auto* h = g->getComponent<HelpHandController>()) h->setSpriteShown(false);
}

void SoupController::update() {
    if (deliveredSoup <= 2) ManageClick();
}

void SoupController::ManageClick() {
    // Runs ahead of the early returns, so the per-press state is updated on frames without a press
    // too.
    perPress.update();
    if (!KitchenInput::pressedOn(gameObject(), "soup", press)) return;
    if (!canCreate || perPress.spent()) return;
    perPress.spend();
    CreateSoupHere();
}

void SoupController::CreateSoupHere() {
    PlaySound();
    // A slot is named by one digit in its bowl's name, so there are at most ten.
    const size_t slots = std::min({emptyPos.size(), createPos.size(), kMaxSlots});
    for (size_t i = 0; i < slots; ++i) {
        if (!emptyPos[i]) continue;
        kv::GameObject* bowl = kv::instantiate(soup, createPos[i]).get();
        // A failed instantiate leaves the slot free and canCreate untouched.
        if (!bowl) break;
        bowl->name = "Soup" + std::to_string(i);
        if (auto* m = bowl->getComponent<SideRequestMover>()) {
            m->originalReqId = kSoupProduct;
            m->sideReqID = 1;
        }
        // With emptyPos {false, true, true}, the loop stops at i = 1: "Soup1" is made and slot 2
        // stays free.
        emptyPos[i] = false;
        canCreate = false;
        HelpHandController::stepDone(helpingHand);
        break;
    }
    startRoutine(reactivate());
}

kv::Routine SoupController::reactivate() {
    co_await kv::WaitForSeconds{cooldown};
    canCreate = true;
}

void SoupController::PlaySound() { playCue(gameObject(), _sound); }

void SoupController::SetEmptyPos() { emptyPos.assign(createPos.size(), true); }

void SoupController::itemServed(SideRequestMover& bowl) {
    const int place = bowl.placeNumber();
    // "Soup1" frees slot 1; a number outside the list changes nothing.
    if (place >= 0 && place < static_cast<int>(emptyPos.size())) emptyPos[place] = true;
}
