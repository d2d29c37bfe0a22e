/*
 * Makes an empty glass at a basket, fills it on a machine and leaves it ready to be handed over.
 * JuiceMover's update drives the first drag itself; a release close to a free machine starts
 * processThis, which waits out the filling and calls OnProcessCompleted. From then on presses go
 * to the inherited ManageClicke. The machine's isEmpty links the stages: it turns false when
 * filling starts and true again in OnCorrectlyServed.
 */
#include "themes/seabeach/Juices.h"

#include "core/Sound.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/KitchenStations.h"
#include "platform/ui.h"
#include "tutorial/HelpHandController.h"

KV_REGISTER_DERIVED(JuiceHandler, PressStation)
KV_REGISTER_DERIVED(JuiceMover, HandedItem)

void JuiceHandler::bindFields(kv::FieldBinder<JuiceHandler>& b) { b.field("myObject", &JuiceHandler::myObject); }

void JuiceHandler::CreateNewObject() {
    kv::GameObject* g = makeHere(myObject).get();
    if (!g) return;
    if (auto* glass = g->getComponent<JuiceMover>()) KitchenInput::setLook(g, glass->beforeProcess);
}

// ---- the glass

void JuiceMover::bindFields(kv::FieldBinder<JuiceMover>& b) {
    b.field("isOrangeJuice", &JuiceMover::isOrangeJuice)
        .field("isAppleJuice", &JuiceMover::isAppleJuice)
        .field("isPomgranadeJuice", &JuiceMover::isPomgranadeJuice)
        .field("processorMachine", &JuiceMover::processorMachine)
        .field("isProcessed", &JuiceMover::isProcessed)
        .field("isProcessing", &JuiceMover::isProcessing)
        .field("beforeProcess", &JuiceMover::beforeProcess)
        .field("afterProcess", &JuiceMover::afterProcess)
        .field("minDeliveryDistance", &JuiceMover::minDeliveryDistance)
        .field("finalPosition", &JuiceMover::finalPosition)
        .field("initScale", &JuiceMover::initScale)
        .field("_sound", &JuiceMover::_sound)
        .field("helpingHand", &JuiceMover::helpingHand)
        .field("currentDragPos", &JuiceMover::currentDragPos)
        .field("_Pos", &JuiceMover::_Pos);
    b.method("FollowFinger", &JuiceMover::FollowFinger)
        .method("CheckForCorrectPlacementOnProcessor", &JuiceMover::CheckForCorrectPlacementOnProcessor)
        .method("OnProcessCompleted", &JuiceMover::OnProcessCompleted);
}

// The flags are tested in order, so orange wins if several are set. The tags are matched as
// written, and the autoplayer finds the machine through this method too.
const char* JuiceMover::machineTag() const {
    if (isOrangeJuice) return "orangeJuiceMaker";
    if (isAppleJuice) return "appleJuiceMaker";
    if (isPomgranadeJuice) return "pomgrnateJuiceMaker";
    return "";
}

void JuiceMover::awake() {
    isDragging = false;
    helpingHand = KitchenInput::refOf(kv::find("HelpHand"));
}

void JuiceMover::start() {
    processorMachine = KitchenInput::refOf(kv::findWithTag(machineTag()));
    transform().setParent(processorMachine);
    // Read after setParent, because a local scale is relative to the parent. The drag enlarges
    // from this value and the release restores it.
    initScale = transform().localScale();
}

void JuiceMover::update() {
    const bool held = KitchenInput::isHeld();
    if (held && !isProcessed && !isProcessing) {
        KitchenInput::takeIntoHand();
        FollowFinger();
    }
    // A full glass being carried has its own release (the hand-over); only the empty glass's
    // first drag ends here.
    if (KitchenInput::isReleaseFrame() && isDragging && !isProcessing && !isProcessed) {
        CheckForCorrectPlacementOnProcessor();
        return;
    }
    // currentDragPos changes only when there is a press point, so it keeps the last press in
    // between. The whole step is skipped while an item is in the hand.
    if (isProcessed && !KitchenInput::itemInHand()) {
        kv::Vec3 screen;
        if (KitchenInput::pressPoint(screen)) currentDragPos = screen;
        ManageClicke();
    }
}

void JuiceMover::FollowFinger() {
    isDragging = true;
    const kv::Vec3 p = KitchenInput::pointerPosition();
    _Pos = {p.x - 0.8f, p.y + 0.8f, -0.5f};
    transform().setPosition(_Pos);
    transform().setLocalScale(initScale * 1.5f);
}

CoffeeMakerController* JuiceMover::machine() const {
    kv::GameObject* g = processorMachine.get();
    return g ? g->getComponent<CoffeeMakerController>() : nullptr;
}

void JuiceMover::CheckForCorrectPlacementOnProcessor() {
    isDragging = false;
    isProcessing = false;
    transform().setLocalScale(initScale);
    // Freed before the outcome is known, since the drag is over whether the glass fills or is
    // destroyed.
    IngredientsController::itemIsInHand = false;
    CoffeeMakerController* m = machine();
    // m is tested first, so processorMachine is not followed when the machine is gone; near is
    // then false and the glass is destroyed.
    const bool near = m && kv::Vec3::distance(processorMachine->transform.position(), transform().position()) <
                               minDeliveryDistance;
    if (m && m->isEmpty && near)
        startRoutine(processThis());
    else
        kv::destroy(objectRef());
}

kv::Routine JuiceMover::processThis() {
    if (CoffeeMakerController* m = machine()) {
        // isOn covers the filling alone, while isEmpty stays false until the full glass is served,
        // so no other glass can start here meanwhile.
        m->isOn = true;
        m->isEmpty = false;
        m->playSfx();
    }
    if (kv::GameObject* hand = helpingHand.get())
        if (auto* h = hand->getComponent<HelpHandController>()) h->setSpriteShown(false);
    // Hides the glass during filling by its renderer alone; the object itself stays active.
    if (auto* r = gameObject().getComponent<kv::Renderer>()) r->setEnabled(false);
    isProcessing = true;
    setMachineTween(true);
    // Read once, so a later change of processTimer does not affect a glass already filling.
    const float duration = CoffeeMakerController::processTimer;
    float t = 0;
    while (t < 1) {
        // A duration of 0 or less adds 1 at once and ends the loop after one frame instead of
        // dividing by zero. With a duration of 4 and frames of 0.02 s each step adds 0.005, about
        // 200 frames.
        t += duration > 0 ? kv::Time::deltaTime() / duration : 1;
        co_await kv::NextFrame{};
    }
    if (CoffeeMakerController* m = machine()) m->isOn = false;
    OnProcessCompleted();
}

void JuiceMover::OnProcessCompleted() {
    // Comes before the glass is placed: the glass is the machine's child, so resetting the
    // machine's scale afterwards would shift and resize it.
    setMachineTween(false);
    KitchenInput::setLook(&gameObject(), afterProcess);
    if (auto* r = gameObject().getComponent<kv::Renderer>()) r->setEnabled(true);
    transform().setLocalScale(kv::Vec3::one() * 1.3f);
    transform().setPosition(finalPosition);
    gameObject().tag = "sideRequest";
    isProcessing = false;
    // canBePickedUp returns this flag, so the glass can be taken from here on.
    isProcessed = true;
    HelpHandController::stepDone(helpingHand);
}

void JuiceMover::OnCorrectlyServed() {
    if (CoffeeMakerController* m = machine()) m->isEmpty = true;
}

void JuiceMover::playPickUpSound() { playCue(gameObject(), _sound); }

// Works on the glass's parent, which start made the machine; without a parent or a tween nothing
// happens.
void JuiceMover::setMachineTween(bool on) {
    kv::GameObject* m = transform().parent().get();
    auto* tween = m ? m->getComponent<kv::UITweenScale>() : nullptr;
    if (!tween) return;
    tween->setEnabled(on);
    if (!on) tween->sample(0);  // the machine stands at its own size again
}
