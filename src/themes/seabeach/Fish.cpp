/*
 * Runs two plate ingredients from press to plate: a fish that is fried first and a lemon that goes
 * straight on. A station clones its template into the hand and stamps its own product id on the
 * clone's mover; the mover follows the pointer until the release frame and then tests distance and
 * plate content. A fish passes through raw drag, frying and carrying, steered by isProcessing and
 * isProcessed, while the carry runs in a coroutine. Pan occupancy, the pan and fish colliders and
 * the shared itemIsInHand lock must change together, since they decide what the next press can
 * reach.
 */
#include "themes/seabeach/Fish.h"

#include <algorithm>

#include "kitchen/IngredientsController.h"
#include "kitchen/PlateController.h"
#include "tutorial/HelpHandController.h"

KV_REGISTER_COMPONENT(SeaPanController)
KV_REGISTER_DERIVED(FishController, PressStation)
KV_REGISTER_COMPONENT(FishMover)
KV_REGISTER_DERIVED(LemonController, PressStation)
KV_REGISTER_COMPONENT(LemonMove)

namespace {

PlateController* plateOf(kv::ObjectRef o) {
    kv::GameObject* g = o.get();
    return g ? g->getComponent<PlateController>() : nullptr;
}

// A missing object counts as immensely far away, so every range test fails without a separate null
// check. The distance includes z: with a limit of 2, a fish carried at z -1 reaches a plate at z 0
// only within about 1.73 in x and y.
float distanceTo(kv::ObjectRef o, const kv::Transform& t) {
    kv::GameObject* g = o.get();
    return g ? kv::Vec3::distance(g->transform.position(), t.position()) : 1e30f;
}

bool holds(const PlateController& plate, int ingredientId) {
    return std::find(plate.deliveredProduct.begin(), plate.deliveredProduct.end(), ingredientId) !=
           plate.deliveredProduct.end();
}

// The object under the pointer, if it carries `tag`.
kv::ObjectRef hitUnderPointer(KitchenInput::PressState& press, std::string_view tag) {
    // The hit is read only after the ray reports success, so a result left in press from an
    // earlier frame is not used.
    if (!KitchenInput::rayUnderPointer(press)) return {};
    kv::GameObject* hit = press.hitInfo.object.get();
    return hit && hit->tag == tag ? hit->ref() : kv::ObjectRef{};
}

void hideHand(kv::ObjectRef hand) {
    if (kv::GameObject* g = hand.get())
        if (auto* h = g->getComponent<HelpHandController>()) h->setSpriteShown(false);
}

}  // namespace

// ---- pans

void SeaPanController::bindFields(kv::FieldBinder<SeaPanController>& b) {
    b.field("isEmpty", &SeaPanController::isEmpty)
        .field("smoke", &SeaPanController::smoke)
        .field("fryTime", &SeaPanController::fryTime);
    b.method("ActivateSmoke", &SeaPanController::ActivateSmoke)
        .method("DeActivateSmoke", &SeaPanController::DeActivateSmoke);
}

void SeaPanController::ActivateSmoke() { KitchenInput::setActive(smoke, true); }
void SeaPanController::DeActivateSmoke() { KitchenInput::setActive(smoke, false); }

// ---- fish station

void FishController::bindFields(kv::FieldBinder<FishController>& b) {
    b.field("fish", &FishController::fish).field("productId", &FishController::productId);
}

// Without a template makeHere returns empty before it takes the hand lock, so nothing is left
// held. The station's id overwrites the clone's own, and it is this id that the plate records
// later.
void FishController::CreateNewObject() {
    kv::GameObject* g = makeHere(fish).get();
    if (!g) return;
    g->name = KitchenInput::numberedName("Fish_" + std::to_string(productId) + "_");
    if (auto* mover = g->getComponent<FishMover>()) mover->productId = productId;
}

// ---- the fish

void FishMover::bindFields(kv::FieldBinder<FishMover>& b) {
    // The bound names need not match the members: "hitInfo" is bound to press.
    b.field("productId", &FishMover::productId)
        .field("isProcessed", &FishMover::isProcessed)
        .field("isDragging", &FishMover::isDragging)
        .field("isProcessing", &FishMover::isProcessing)
        .field("afterProcess", &FishMover::afterProcess)
        .field("minDeliveryDistance", &FishMover::minDeliveryDistance)
        .field("grill", &FishMover::grill)
        .field("target", &FishMover::target)
        .field("serverPlate", &FishMover::serverPlate)
        .field("helpingHand", &FishMover::helpingHand)
        .field("hitInfo", &FishMover::press)
        .field("tmpPos", &FishMover::tmpPos)
        .field("_Pos", &FishMover::_Pos);
    b.method("UpDateTarget", &FishMover::UpDateTarget)
        .method("FollowFinger", &FishMover::FollowFinger)
        .method("CheckForCorrectPlacementOnProcessor", &FishMover::CheckForCorrectPlacementOnProcessor)
        .method("OnProcessCompleted", &FishMover::OnProcessCompleted)
        .method("FollowToPlate", &FishMover::FollowToPlate)
        .method("SecondGragTarget", &FishMover::SecondGragTarget);
}

void FishMover::awake() { helpingHand = KitchenInput::refOf(kv::find("HelpHand")); }

// These are only starting guesses found by tag; the pointer replaces them once it passes over a
// particular pan or plate.
void FishMover::start() {
    grill = target = KitchenInput::refOf(kv::findWithTag("grill"));
    serverPlate = KitchenInput::refOf(kv::findWithTag("serverPlate"));
}

// One press serves one phase. A raw fish follows the finger while held, and its release frees the
// hand lock before the landing is judged, whatever the outcome. A fried fish can be picked up only
// with an empty hand, which also keeps a long press from starting a second carry routine.
void FishMover::update() {
    const bool held = KitchenInput::isHeld();
    if (held && !isProcessed && !isProcessing) {
        KitchenInput::takeIntoHand();
        UpDateTarget();
        FollowFinger();
    }
    if (KitchenInput::isReleaseFrame() && isDragging && !isProcessing && !isProcessed) {
        IngredientsController::itemIsInHand = false;
        CheckForCorrectPlacementOnProcessor();
        return;
    }
    if (held && isProcessed && !isProcessing && !KitchenInput::itemInHand()) FollowToPlate();
}

void FishMover::UpDateTarget() {
    // The last pan crossed stays selected after the pointer leaves it, so a release beside that
    // pan still counts if the fish is near enough.
    if (kv::ObjectRef pan = hitUnderPointer(press, "grill")) grill = target = pan;
}

void FishMover::FollowFinger() {
    isDragging = true;
    const kv::Vec3 p = KitchenInput::pointerPosition();
    // The fish hangs up and left of the finger: a pointer at (1, 1) puts it at (0.2, 1.8). Landing
    // is measured from the fish, not from the finger.
    _Pos = {p.x - 0.8f, p.y + 0.8f, -0.5f};
    transform().setPosition(_Pos);
}

SeaPanController* FishMover::pan() const {
    kv::GameObject* g = grill.get();
    return g ? g->getComponent<SeaPanController>() : nullptr;
}

// A raw fish let go off a pan, or over an occupied one, is destroyed. Only a fried fish goes back
// to its pan.
void FishMover::CheckForCorrectPlacementOnProcessor() {
    isDragging = false;
    isProcessing = false;
    SeaPanController* p = pan();
    if (p && p->isEmpty && distanceTo(grill, transform()) < minDeliveryDistance)
        startRoutine(processThis());
    else
        kv::destroy(objectRef());
}

kv::Routine FishMover::processThis() {
    hideHand(helpingHand);
    // Parent first: the scale and position that follow are meant in the pan's space.
    transform().setParent(grill);
    transform().setLocalScale(kv::Vec3::one() * 0.8f);
    transform().setLocalPosition({0, 0.45f, -0.5f});
    if (SeaPanController* p = pan()) {
        // Claims the pan, so that another raw fish dropped here fails the isEmpty test. It stays
        // claimed after frying, until a plate accepts this fish.
        p->isEmpty = false;
        p->ActivateSmoke();
    }
    isProcessing = true;
    const SeaPanController* p = pan();
    // Read once, so changing the pan's time during frying has no effect on this fish. A missing
    // pan falls back to 3 s.
    const float fryTime = p ? p->fryTime : 3;
    float t = 0;
    while (t < 1) {
        // t is the fraction done: with fryTime 3, a frame of 0.03 s adds 0.01, so about a hundred
        // such frames finish the fish.
        t += kv::Time::deltaTime() / fryTime;
        co_await kv::NextFrame{};
    }
    OnProcessCompleted();
}

// Turns the fish from something frying into something that can be picked up. The new tag is the
// one FollowToPlate asks for, so without it a press on the fried fish would be ignored.
void FishMover::OnProcessCompleted() {
    if (SeaPanController* p = pan()) p->DeActivateSmoke();
    isProcessing = false;
    isProcessed = true;
    KitchenInput::setLook(&gameObject(), afterProcess);
    KitchenInput::setColliderEnabled(grill.get(), false);  // presses reach the fish now
    gameObject().tag = "ingredient";
    HelpHandController::stepDone(helpingHand);
}

void FishMover::FollowToPlate() {
    if (!KitchenInput::pressedOn(gameObject(), "ingredient", press)) return;
    KitchenInput::takeIntoHand();
    target = serverPlate;
    // With its own collider off, the carried fish does not block the ray that looks for a plate
    // beneath it.
    KitchenInput::setColliderEnabled(&gameObject(), false);
    if (kv::ObjectRef pan = hitUnderPointer(press, "grill")) grill = pan;
    startRoutine(followInputTimeIndependent());
}

// The target is chosen afresh each frame: away from any plate it falls back to the one found by
// tag, not to the last one crossed. Afterwards target equals serverPlate.
void FishMover::SecondGragTarget() {
    serverPlate = target = KitchenInput::refOf(kv::findWithTag("serverPlate"));
    if (kv::ObjectRef plate = hitUnderPointer(press, "serverPlate")) serverPlate = target = plate;
}

// Fish 1 is accepted on a plate holding only 3, but refused on one holding 2. A target without a
// plate gives false.
bool FishMover::CheckForAcceptance() const {
    const PlateController* plate = plateOf(target);
    return plate && !holds(*plate, 1) && !holds(*plate, 2);
}

// Each pass handles one frame of the carry. On release the fish is either recorded by the plate,
// which ends the routine, or put back on its pan.
kv::Routine FishMover::followInputTimeIndependent() {
    while (true) {
        // Ends the routine after a refusal: target is then the pan and the hand is empty, and the
        // next press on the fish starts a new routine.
        if (!KitchenInput::itemInHand() && target != serverPlate) co_return;
        SecondGragTarget();
        const kv::Vec3 p = KitchenInput::pointerPosition();
        tmpPos = {p.x - 0.5f, p.y + 0.5f, -1.0f};
        transform().setPosition(tmpPos);
        if (!KitchenInput::isReleaseFrame()) {
            co_await kv::NextFrame{};
            continue;
        }
        IngredientsController::itemIsInHand = false;
        PlateController* plate = plateOf(target);
        if (plate && distanceTo(target, transform()) <= minDeliveryDistance && !holds(*plate, productId) &&
            CheckForAcceptance()) {
            // The pan is freed only here, on acceptance. Its collider comes back too, since a raw
            // fish finds its pan by a ray.
            if (SeaPanController* pn = pan()) {
                pn->DeActivateSmoke();
                pn->isEmpty = true;
            }
            KitchenInput::setColliderEnabled(&gameObject(), false);
            KitchenInput::setColliderEnabled(grill.get(), true);
            transform().setParent(target);
            // The height comes from the plate's count as it stands before this piece is recorded:
            // a count of 2 puts the fish at y 0.4.
            transform().setLocalPosition({0, 0.2f * static_cast<float>(plate->itemOnPlate), -0.05f});
            plate->recordPiece(objectRef(), productId);
            HelpHandController::stepDone(helpingHand);
            // Stops update, so the fish on the plate no longer reacts to presses.
            setEnabled(false);
            co_return;
        }
        // Refused: back onto its pan, which it keeps, ready to be picked up again.
        if (plate && distanceTo(target, transform()) <= minDeliveryDistance) plate->refusePiece();
        target = grill;
        transform().setParent(grill);
        transform().setLocalPosition({0.1f, 0.45f, -0.5f});
        // Restores the state after frying, with the fish collider on and the pan's off, so that
        // the next press reaches the fish. The pan's isEmpty remains false.
        KitchenInput::setColliderEnabled(&gameObject(), true);
        KitchenInput::setColliderEnabled(grill.get(), false);
        co_await kv::NextFrame{};
    }
}

// ---- lemon

void LemonController::bindFields(kv::FieldBinder<LemonController>& b) {
    b.field("lemon", &LemonController::lemon).field("productId", &LemonController::productId);
}

void LemonController::CreateNewObject() {
    kv::GameObject* g = makeHere(lemon).get();
    if (!g) return;
    g->name = KitchenInput::numberedName("Lemon_");
    if (auto* mover = g->getComponent<LemonMove>()) mover->productId = productId;
}

void LemonMove::bindFields(kv::FieldBinder<LemonMove>& b) {
    b.field("productId", &LemonMove::productId)
        .field("canGetDragged", &LemonMove::canGetDragged)
        .field("initScale", &LemonMove::initScale)
        .field("target", &LemonMove::target)
        .field("serverPlate", &LemonMove::serverPlate)
        .field("minDeliveryDistance", &LemonMove::minDeliveryDistance)
        .field("helpingHand", &LemonMove::helpingHand)
        .field("hitInfo", &LemonMove::press)
        .field("_Pos", &LemonMove::_Pos);
    b.method("followInputPosition", &LemonMove::followInputPosition)
        .method("UpDateTarget", &LemonMove::UpDateTarget)
        .method("checkCorrectPlacement", &LemonMove::checkCorrectPlacement);
}

void LemonMove::awake() {
    canGetDragged = true;
    helpingHand = KitchenInput::refOf(kv::find("HelpHand"));
}

void LemonMove::start() {
    // Taken before the first drag enlarges the slice, so it holds the true size.
    initScale = transform().localScale();
    target = serverPlate = KitchenInput::refOf(kv::findWithTag("serverPlate"));
    // Overrides whatever distance was set through the bound field.
    minDeliveryDistance = 2;
}

// A lemon gets a single drag: the release clears canGetDragged, and the placement check then
// either fixes it to the plate or destroys it.
void LemonMove::update() {
    if (KitchenInput::isHeld() && canGetDragged) {
        KitchenInput::takeIntoHand();
        followInputPosition();
        UpDateTarget();
    } else if (KitchenInput::isReleaseFrame()) {
        IngredientsController::itemIsInHand = false;
        canGetDragged = false;
        transform().setLocalScale(initScale);
        checkCorrectPlacement();
    }
}

void LemonMove::followInputPosition() {
    const kv::Vec3 p = KitchenInput::pointerPosition();
    _Pos = {p.x - 0.2f, p.y + 0.2f, -0.9f};
    transform().setPosition(_Pos);
    // Scaled from initScale, not from the current scale, so the enlargement does not grow from
    // frame to frame.
    transform().setLocalScale(initScale * 1.5f);
}

void LemonMove::UpDateTarget() {
    // Unlike the fish, the lemon keeps the last plate crossed when the pointer moves off it.
    if (kv::ObjectRef plate = hitUnderPointer(press, "serverPlate")) target = serverPlate = plate;
}

void LemonMove::checkCorrectPlacement() {
    PlateController* plate = plateOf(serverPlate);
    // The plate is tested first because holds dereferences it. A distance of exactly the limit is
    // a miss here.
    if (!plate || distanceTo(serverPlate, transform()) >= minDeliveryDistance || holds(*plate, productId)) {
        // Only a plate within reach that already holds this id shows a refusal; a lemon dropped
        // elsewhere just disappears.
        if (plate && distanceTo(serverPlate, transform()) < minDeliveryDistance) plate->refusePiece();
        kv::destroy(objectRef());
        return;
    }
    transform().setParent(serverPlate);
    transform().setLocalPosition({-0.2f, 0, -0.2f});
    transform().setLocalScale(kv::Vec3::one() * 0.15f);
    plate->recordPiece(objectRef(), productId);
    HelpHandController::stepDone(helpingHand);
    setEnabled(false);
}
