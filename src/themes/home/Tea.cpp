/*
 * Joins the pot and the cups through the cup's fill state. On each frame that the dragged pot's
 * pointer ray finds a cup dummy, TeaPotController calls pourStep on the matching TeaCupMover,
 * which counts the steps and finally sets isReady. From then on the cup accepts a press, and its
 * own coroutine carries it until the hand-over is decided. Both components check the in-hand state
 * before they claim it, so a press on one is ignored while an item is held.
 */
#include "themes/home/Tea.h"

#include "core/Sound.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/SideRequestsController.h"
#include "tutorial/HelpHandController.h"

KV_REGISTER_COMPONENT(TeaCupMover)
KV_REGISTER_COMPONENT(TeaPotController)

using SideRequestHandOver::Outcome;

namespace {
// Where the pot hangs while carried, relative to the finger, and how far it tilts to pour.
constexpr kv::Vec3 kPotOffset{-0.1f, 0.1f, 0};
constexpr float kPotDepth = -0.4f;
constexpr float kPourTilt = 60;

// Gives null both for an empty reference and for an object without the component, so callers need
// one test.
HelpHandController* handOf(kv::ObjectRef hand) {
    kv::GameObject* g = hand.get();
    return g ? g->getComponent<HelpHandController>() : nullptr;
}
}  // namespace

// ---- the cup

void TeaCupMover::bindFields(kv::FieldBinder<TeaCupMover>& b) {
    // The bound name can differ from the member, as "hitInfo" does for press, so renaming a member
    // must leave its string alone.
    b.field("initPos", &TeaCupMover::initPos)
        .field("isReady", &TeaCupMover::isReady)
        .field("lable", &TeaCupMover::lable)
        .field("productId", &TeaCupMover::productId)
        .field("hitInfo", &TeaCupMover::press)
        .field("fillingCount", &TeaCupMover::fillingCount)
        .field("isThisReady", &TeaCupMover::isThisReady)
        .field("tmpPos", &TeaCupMover::tmpPos)
        .field("isDragging", &TeaCupMover::isDragging);
    b.method("ResetThis", &TeaCupMover::ResetThis).method("OnCorrectlyServed", &TeaCupMover::OnCorrectlyServed);
}

void TeaCupMover::start() {
    initPos = transform().position();
    KitchenInput::setActive(lable, false);
}

void TeaCupMover::update() { ManageClicke(); }

void TeaCupMover::ManageClicke() {
    if (!KitchenInput::pressedOn(gameObject(), "teacup", press)) return;
    if (!isReady || KitchenInput::itemInHand()) return;
    KitchenInput::takeIntoHand();
    startRoutine(FollowDelivery());
}

// Runs one carry step per frame until carryFrame reports the end of the carry, then clears the
// hand flag before the outcome is handled. Anything but Served keeps the fill state, so a refused
// cup can be lifted again at once.
kv::Routine TeaCupMover::FollowDelivery() {
    isDragging = true;
    while (!SideRequestHandOver::carryFrame(gameObject(), kCarryPose, tmpPos)) co_await kv::NextFrame{};
    isDragging = false;
    IngredientsController::itemIsInHand = false;
    if (SideRequestHandOver::release(0, productId) == Outcome::Served)
        OnCorrectlyServed();
    else
        ResetThis();
}

void TeaCupMover::ResetThis() {
    SideRequestHandOver::backToRest(gameObject());
    // This is the string ManageClicke passes to pressedOn, so the cup must bear it again to be
    // picked up.
    gameObject().tag = "teacup";
    transform().setPosition(initPos);
}

void TeaCupMover::OnCorrectlyServed() {
    // The count and both flags must be cleared together: with isThisReady left true, pourStep
    // would count up to 150 again but never set isReady.
    fillingCount = 0;
    isReady = false;
    isThisReady = false;
    KitchenInput::setActive(lable, false);
    ResetThis();
}

// Filling and marking are separate calls: calls 1 to 150 raise the count and return false, call
// 151 marks the cup and returns true. Later calls change nothing and return false, so the full
// state is reported once per filling.
bool TeaCupMover::pourStep() {
    if (!isThisReady && fillingCount >= kFullCount) {
        isThisReady = true;
        isReady = true;
        KitchenInput::setActive(lable, true);
        return true;
    }
    if (fillingCount < kFullCount) fillingCount += 1;
    return false;
}

// ---- the teapot

void TeaPotController::bindFields(kv::FieldBinder<TeaPotController>& b) {
    b.field("hitInfo", &TeaPotController::press)
        .field("initPos", &TeaPotController::initPos)
        .field("pourGo", &TeaPotController::pourGo)
        .field("cup1", &TeaPotController::cup1)
        .field("cup2", &TeaPotController::cup2)
        .field("_sound", &TeaPotController::_sound)
        .field("isDraging", &TeaPotController::isDraging)
        .field("helpingHand", &TeaPotController::helpingHand)
        .field("_Pos", &TeaPotController::_Pos);
    b.method("ResetPosition", &TeaPotController::ResetPosition).method("PlaySound", &TeaPotController::PlaySound);
}

void TeaPotController::awake() { helpingHand = KitchenInput::refOf(kv::find("HelpHand")); }

void TeaPotController::start() {
    // The tutorial teaches one cup.
    if (HelpHandController::isThisTutorial)
        if (TeaCupMover* c = cup2.get()) c->gameObject().setActive(false);
    initPos = transform().position();
    showStream(false);
    if (HelpHandController* h = handOf(helpingHand)) h->setSpriteShown(false);
}

void TeaPotController::update() {
    ManageClicke();
    // The pot still follows, and may pour, on the release frame. The reset has to come after that,
    // because following turns the collider off and can turn the stream on.
    if (isDraging) FollowInputPosition();
    if (KitchenInput::isReleaseFrame() && isDraging) {
        isDraging = false;
        ResetPosition();
    }
}

void TeaPotController::ManageClicke() {
    if (!KitchenInput::pressedOn(gameObject(), "teapot", press)) return;
    if (KitchenInput::itemInHand()) return;
    KitchenInput::takeIntoHand();
    CreateHere();
}

void TeaPotController::CreateHere() {
    PlaySound();
    transform().setEulerAngles({0, 0, kPourTilt});
    isDraging = true;
    if (HelpHandController::isThisTutorial)
        if (HelpHandController* h = handOf(helpingHand)) h->setSpriteShown(false);
}

void TeaPotController::FollowInputPosition() {
    KitchenInput::setColliderEnabled(&gameObject(), false);  // the pour ray looks past the pot
    const kv::Vec3 p = KitchenInput::pointerPosition();
    _Pos = {p.x, p.y, -0.2f};
    transform().setPosition({p.x + kPotOffset.x, p.y + kPotOffset.y, kPotDepth});
    CheckForCollision();
}

// Reuses press for the ray result, overwriting what the press test stored. Every path without a
// usable cup hides the stream, so it stops as soon as the pointer leaves the cup.
void TeaPotController::CheckForCollision() {
    if (!KitchenInput::rayUnderPointer(press)) {
        showStream(false);
        return;
    }
    const kv::GameObject* hit = press.hitInfo.object.get();
    if (hit && hit->name == "DummyCup1")
        StartMakingTea1();
    else if (hit && hit->name == "DummyCup2" && !HelpHandController::isThisTutorial)
        StartMakingTea2();
    else
        showStream(false);
}

void TeaPotController::StartMakingTea1() { pourInto(cup1.get()); }
void TeaPotController::StartMakingTea2() { pourInto(cup2.get()); }

void TeaPotController::pourInto(TeaCupMover* cup) {
    if (!cup) return;
    // Read before pourStep changes the count. At 149 this is true, the step makes it 150 and the
    // stream stays on; the next call gets false here and true from pourStep, which ends the stream
    // and the tutorial step.
    const bool pouring = !cup->isThisReady && cup->fillingCount < TeaCupMover::kFullCount;
    if (cup->pourStep()) {
        showStream(false);
        HelpHandController::stepDone(helpingHand);
        return;
    }
    showStream(pouring);
}

void TeaPotController::ResetPosition() {
    showStream(false);
    // Undoes the switch-off that FollowInputPosition repeats on every dragged frame.
    KitchenInput::setColliderEnabled(&gameObject(), true);
    transform().setPosition(initPos);
    transform().setEulerAngles({});
}

void TeaPotController::PlaySound() { playCue(gameObject(), _sound); }

void TeaPotController::showStream(bool on) {
    if (kv::GameObject* g = pourGo.get())
        if (auto* r = g->getComponent<kv::Renderer>()) r->setEnabled(on);
}
