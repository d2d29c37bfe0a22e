/*
 * Each egg runs as a small state machine in update(): carried raw, frying, then waiting as an
 * omelette that can be picked up. Releasing the raw egg ends the first state, in a frying routine
 * or in the egg's destruction. Pans are shared through isEmpty, which an egg clears when frying
 * begins and sets again once its omelette is served. IngredientsController::itemIsInHand is shared
 * too, and is cleared here whenever the finger lets go of a raw egg or an omelette.
 */
#include "themes/home/Eggs.h"

#include "kitchen/IngredientsController.h"
#include "themes/home/FryPanController.h"
#include "tutorial/HelpHandController.h"

KV_REGISTER_DERIVED(EggFactory, PieceStation)
KV_REGISTER_COMPONENT(EggController)

using SideRequestHandOver::Outcome;

namespace {
// How the omelette lies in its pan, from the pan's centre, and its size there.
constexpr kv::Vec3 kInPan{-0.15f, -0.13f, -0.1f};
constexpr kv::Vec3 kInPanScale{0.25f, 0.25f, 0.25f};
constexpr float kNoPanDestroyDelay = 0.1f;
}  // namespace

// ---- the station

void EggFactory::bindFields(kv::FieldBinder<EggFactory>& b) {
    b.field("egg", &EggFactory::egg);
    b.method("CreateNewEgg", &EggFactory::CreateNewEgg);
}

// The egg appears at the station, but canGetDraged starts true, so its own update() moves it to
// the finger while the same press is held.
void EggFactory::CreateNewEgg() {
    KitchenInput::takeIntoHand();
    PlaySound();
    if (kv::GameObject* e = kv::instantiate(egg, transform().position()).get())
        e->name = KitchenInput::numberedName("Egg_", "_Egg");
}

// ---- the egg

void EggController::bindFields(kv::FieldBinder<EggController>& b) {
    b.field("_Pos", &EggController::_Pos)
        .field("target", &EggController::target)
        .field("fryPan", &EggController::fryPan)
        .field("canGetDraged", &EggController::canGetDraged)
        .field("OmlateSprite", &EggController::OmlateSprite)
        .field("minimumDistance", &EggController::minimumDistance)
        .field("isProcessed", &EggController::isProcessed)
        .field("isProcessing", &EggController::isProcessing)
        .field("hitInfo", &EggController::press)
        .field("prevPos", &EggController::prevPos)
        .field("targetList", &EggController::targetList)
        .field("currentDragPos", &EggController::currentDragPos)
        .field("tmpPos", &EggController::tmpPos)
        .field("frying", &EggController::frying)
        .field("helpingHand", &EggController::helpingHand);
    b.method("ResetThis", &EggController::ResetThis);
}

FryPanController* EggController::pan(kv::ObjectRef o) const {
    kv::GameObject* g = o.get();
    return g ? g->getComponent<FryPanController>() : nullptr;
}

void EggController::awake() { helpingHand = KitchenInput::refOf(kv::find("HelpHand")); }

void EggController::start() {
    targetList.clear();
    for (kv::GameObject* g : kv::findAllWithTag("frypan")) {
        targetList.push_back(g->ref());
        // The first free pan is the default goal, so target is set even if the finger never passes
        // over a pan.
        if (!target)
            if (FryPanController* p = pan(g->ref()); p && p->isEmpty) target = fryPan = g->ref();
    }
    if (!target) kv::destroy(objectRef(), kNoPanDestroyDelay);  // every pan is taken
}

void EggController::update() {
    const bool held = KitchenInput::isHeld();
    if (held && canGetDraged) {
        UpdateTarget();
        FollowFinger();
    }
    // Runs once per egg, since canGetDraged is cleared here and nothing in this class sets it
    // again.
    if (!held && canGetDraged && !isProcessing && !isProcessed) {
        IngredientsController::itemIsInHand = false;
        canGetDraged = false;
        CkeckCorrectPlacement();
        return;
    }
    if (held && isProcessed) FollowAfterProcessed();
}

// The egg lies under the finger, so its collider is off during the ray and must come back on
// afterwards. Leaving a pan doesn't clear target: the last free pan hit stays chosen.
void EggController::UpdateTarget() {
    KitchenInput::setColliderEnabled(&gameObject(), false);
    if (KitchenInput::rayUnderPointer(press))
        if (kv::GameObject* x = press.hitInfo.object.get(); x && x->tag == "frypan")
            if (FryPanController* p = pan(x->ref()); p && p->isEmpty) target = x->ref();
    fryPan = target;
    KitchenInput::setColliderEnabled(&gameObject(), true);
}

void EggController::FollowFinger() {
    const kv::Vec3 p = KitchenInput::pointerPosition();
    _Pos = {p.x, p.y, -0.5f};
    transform().setPosition(_Pos);
}

void EggController::CkeckCorrectPlacement() {
    FryPanController* p = pan(fryPan);
    if (!p || !p->isEmpty) {
        kv::destroy(objectRef());
        return;
    }
    // The distance includes depth. With the default reach of 1 and a pan at z 0, the egg at z -0.5
    // fries when 0.8 to the side (distance 0.94) but not at 0.9 (1.03).
    kv::GameObject* t = target.get();
    if (t && kv::Vec3::distance(t->transform.position(), transform().position()) < minimumDistance)
        startRoutine(ProcessThis());
    else
        kv::destroy(objectRef(), kNoPanDestroyDelay);
}

kv::Routine EggController::ProcessThis() {
    const kv::ObjectRef inPan = target;
    FryPanController* p = pan(inPan);
    // The pan is claimed before the first wait, so no other egg can choose it while this one
    // fries.
    p->isEmpty = false;
    const float processTime = p->processTime;
    if (auto* r = gameObject().getComponent<kv::SpriteRenderer>()) r->sprite = OmlateSprite;
    transform().setLocalScale(kInPanScale);
    transform().setParent(inPan, true);
    transform().setPosition(inPan->transform.position() + kInPan);
    p->SetSmokeOn();
    HelpHandController::hideWhileWaiting(helpingHand);

    frying = 0;
    while (frying < 1) {
        isProcessing = true;
        // Progress is a fraction of the frying time: at 3 seconds, a 0.02 second frame adds about
        // 0.0067, so frying takes about 150 frames.
        frying += kv::Time::deltaTime() / processTime;
        co_await kv::NextFrame{};
    }
    prevPos = transform().position();
    isProcessing = false;
    // The pan is looked up again because it may have gone during the wait.
    if (FryPanController* still = pan(inPan)) still->SetSmokeOff();
    isProcessed = true;
    // Only target is dropped; fryPan is kept so that serving can free the right pan.
    target = {};
    gameObject().tag = "sideRequest";
    // The tutorial moves on from the pan to the customer (the hand would otherwise keep pointing
    // at the egg station for the rest of the tutorial).
    HelpHandController::stepDone(helpingHand);
}

// ---- the omelette to a customer

void EggController::FollowAfterProcessed() {
    const bool pressed = KitchenInput::pressedOn(gameObject(), "sideRequest", press);
    KitchenInput::pressPoint(currentDragPos);
    // update() calls this in every held frame, so the in-hand check also keeps a running carry
    // from starting twice.
    if (!pressed || KitchenInput::itemInHand()) return;
    KitchenInput::takeIntoHand();
    target = {};
    startRoutine(FollowFingerForDelivered());
}

kv::Routine EggController::FollowFingerForDelivered() {
    while (!SideRequestHandOver::carryFrame(gameObject(), kCarryPose, tmpPos)) co_await kv::NextFrame{};
    IngredientsController::itemIsInHand = false;
    if (SideRequestHandOver::release(1, kOmeletteProduct) == Outcome::Served) {
        if (FryPanController* p = pan(fryPan)) p->isEmpty = true;
        SideRequestHandOver::serve(gameObject(), kServedDestroyDelay);
        // With the component off, update() can't start another carry before the delayed
        // destruction.
        setEnabled(false);
        co_return;
    }
    // Any outcome but Served puts the omelette back at prevPos, and its pan stays taken.
    ResetThis();
}

void EggController::ResetThis() {
    SideRequestHandOver::backToRest(gameObject());
    transform().setPosition(prevPos);
}
