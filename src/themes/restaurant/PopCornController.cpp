/*
 * Runs the machine as a cycle: a press sets isProcessing, a routine waits burningTime and lays out
 * the boxes, and update clears the flag once the served count reaches two. ServedPopCornCount
 * links the two ends, raised by itemServed and zeroed by update. Each box carries its place in its
 * name, which itemPutBack uses to return it.
 */
#include "themes/restaurant/PopCornController.h"

#include <string>

#include "core/Sound.h"
#include "kitchen/SideRequestMover.h"
#include "tutorial/HelpHandController.h"

KV_REGISTER_COMPONENT(PopCornController)

kv::PerWorld<int> PopCornController::ServedPopCornCount{0};

using PCC = PopCornController;

namespace {
// The popcorn product of the restaurant, and the box's template number.
constexpr int kPopcornProductId = 3;
constexpr int kPopcornSideReqId = 1;
}  // namespace

void PopCornController::bindFields(kv::FieldBinder<PopCornController>& b) {
    b.staticField("ServedPopCornCount", &PCC::ServedPopCornCount);
    b.field("PopCorn", &PCC::PopCorn)
        .field("smoke", &PCC::smoke)
        .field("burningTime", &PCC::burningTime)
        .field("createPos", &PCC::createPos)
        .field("isProcessing", &PCC::isProcessing)
        .field("door", &PCC::door)
        .field("HelpingHand", &PCC::HelpingHand)
        .field("_popcornSound", &PCC::_popcornSound);
    b.method("ProcessPopcornCreation", &PCC::ProcessPopcornCreation).method("playSound", &PCC::playSound);
}

void PopCornController::start() {
    // The count is static: a box served as the last level ended would otherwise count toward this
    // machine's first batch and free it after a single box.
    ServedPopCornCount = 0;
    KitchenInput::setActive(door, true);
    HelpingHand = KitchenInput::refOf(kv::find("HelpHand"));
}

void PopCornController::update() {
    // Presses are handled before the count, so a press in the very frame that frees the machine is
    // still refused.
    ManageClick();
    if (ServedPopCornCount > 1) {
        ServedPopCornCount = 0;
        isProcessing = false;
    }
}

void PopCornController::ManageClick() {
    if (!KitchenInput::pressedOn(gameObject(), "popcornmaker", press)) return;
    // A press made while an item is in hand starts nothing.
    if (!isProcessing && !KitchenInput::itemInHand()) ProcessPopcornCreation();
}

void PopCornController::ProcessPopcornCreation() {
    if (kv::GameObject* g = HelpingHand.get())
        if (auto* h = g->getComponent<HelpHandController>()) h->setSpriteShown(false);
    playSound();
    KitchenInput::setActive(smoke, true);
    KitchenInput::setActive(door, true);
    // Set before the routine starts, so a press during the wait cannot begin a second batch. It
    // stays set after the popping, until the served count clears it.
    isProcessing = true;
    startRoutine(AddPopcornToStage());
}

kv::Routine PopCornController::AddPopcornToStage() {
    co_await kv::WaitForSeconds{burningTime};
    KitchenInput::setActive(smoke, false);
    for (size_t i = 0; i < createPos.size(); ++i) {
        kv::GameObject* box = kv::instantiate(PopCorn, createPos[i], {0, 180, 0}).get();
        // A failed instantiate ends the batch early; boxes already made stay.
        if (!box) break;
        box->name = "popcorn" + std::to_string(i);
        box->tag = "sideRequest";
        if (auto* mover = box->getComponent<SideRequestMover>()) {
            // Marked as needing processing and already processed, because the popping took place
            // during the wait above.
            mover->needsProcess = true;
            mover->isProcessed = true;
            mover->originalReqId = kPopcornProductId;
            mover->sideReqID = kPopcornSideReqId;
            mover->station = objectRef();
        }
    }
    // Reached after the wait, so the step is reported when the boxes are out rather than at the
    // press.
    HelpHandController::stepDone(HelpingHand);
}

void PopCornController::playSound() { playCue(gameObject(), _popcornSound); }

void PopCornController::itemPutBack(SideRequestMover& box) {
    // Boxes are named after their place in createPos.
    const int place = box.placeNumber();
    // "popcorn2" returns to createPos[2]; a number outside the list leaves the box where it is.
    if (place >= 0 && place < static_cast<int>(createPos.size())) box.transform().setPosition(createPos[place]);
}
