/*
 * Runs a piece of pasta from the station press to a plate or the bin. The station puts a raw piece
 * into the hand; after that the piece's own update() chooses the phase from its flags, and
 * routines carry the longer stretches: cooking, the drag to a plate, the drag to the bin. The
 * phases share the piece's target and grill refs, the grill's isEmpty and isOn flags, and the hand
 * flag in IngredientsController. Start() must run before the first drag, since it sets
 * canGetDragged and the resting scale.
 */
#include "themes/home/Pasta.h"

#include <algorithm>

#include "kitchen/CookingDevice.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/PlateController.h"
#include "kitchen/TrashBinController.h"
#include "tutorial/HelpHandController.h"

KV_REGISTER_DERIVED(PastaController, PieceStation)
KV_REGISTER_COMPONENT(PastaMover)

using KitchenInput::distanceBetween;
using KitchenInput::refOf;

namespace {
// How the pasta lies: on its grill (flipped, as it is tossed into the pan), and on a plate.
constexpr kv::Vec3 kOnGrill{-0.1f, -0.07f, 0};
// The negative y mirrors the picture top to bottom; its size stays 0.24 on each axis.
constexpr kv::Vec3 kOnGrillScale{0.24f, -0.24f, 0.24f};
constexpr kv::Vec3 kBackOnGrill{0, -0.07f, 0};
constexpr kv::Vec3 kOnPlate{0, 0.1f, -0.05f};

std::string numbered(const char* prefix) { return KitchenInput::numberedName(prefix); }
}  // namespace

// ---- the station

void PastaController::bindFields(kv::FieldBinder<PastaController>& b) {
    b.field("pasta", &PastaController::pasta).field("factoryId", &PastaController::factoryId);
    b.method("CreateNewPasta", &PastaController::CreateNewPasta);
}

// Hands the station's factoryId to the new piece, which later checks and records itself on the
// plate under that id; a piece left alone would keep its default of 0.
void PastaController::CreateNewPasta() {
    KitchenInput::takeIntoHand();
    PlaySound();
    kv::GameObject* piece = kv::instantiate(pasta, transform().position()).get();
    if (!piece) return;
    piece->name = numbered("Pasta_");
    if (auto* m = piece->getComponent<PastaMover>()) m->factoryId = factoryId;
    // Rays pass through the carried piece, so the finger finds the grill below it.
    KitchenInput::setColliderEnabled(piece, false);
}

// ---- the piece

void PastaMover::bindFields(kv::FieldBinder<PastaMover>& b) {
    b.field("canGetDragged", &PastaMover::canGetDragged)
        .field("initScale", &PastaMover::initScale)
        .field("target", &PastaMover::target)
        .field("grill", &PastaMover::grill)
        .field("serverPlate", &PastaMover::serverPlate)
        .field("hitInfo", &PastaMover::press)
        .field("afterProcessed", &PastaMover::afterProcessed)
        .field("burntSprite", &PastaMover::burntSprite)
        .field("isProcessing", &PastaMover::isProcessing)
        .field("isProcessed", &PastaMover::isProcessed)
        .field("isOverburned", &PastaMover::isOverburned)
        .field("minDeliveryDistance", &PastaMover::minDeliveryDistance)
        .field("factoryId", &PastaMover::factoryId)
        .field("helpingHand", &PastaMover::helpingHand)
        .field("trashBin", &PastaMover::trashBin)
        .field("tmpPos", &PastaMover::tmpPos)
        .field("_Pos", &PastaMover::_Pos)
        .field("processTime", &PastaMover::processTime)
        .field("cookProgress", &PastaMover::cookProgress)
        .field("keepWarmProgress", &PastaMover::keepWarmProgress);
}

// Null when the ref is empty or its object has no GrillController, so callers test the result
// before using it.
GrillController* PastaMover::grillController() const {
    kv::GameObject* g = grill.get();
    return g ? g->getComponent<GrillController>() : nullptr;
}

PlateController* PastaMover::plate() const {
    kv::GameObject* p = serverPlate.get();
    return p ? p->getComponent<PlateController>() : nullptr;
}

void PastaMover::setSprite(const std::string& look) {
    if (auto* r = gameObject().getComponent<kv::SpriteRenderer>()) r->sprite = look;
}

void PastaMover::awake() { helpingHand = refOf(kv::find("HelpHand")); }

void PastaMover::start() {
    isProcessing = isProcessed = isOverburned = false;
    canGetDragged = true;
    // Kept before any drag enlarges the piece: followInputPosition scales from this value, not
    // from the current scale, so the 1.5 does not multiply up frame after frame.
    initScale = transform().localScale();
    serverPlate = refOf(kv::findWithTag("serverPlate"));
    // A starting grill found by tag; UpDateTarget replaces it once the pointer's ray meets
    // another.
    grill = target = refOf(kv::findWithTag("grill"));
    trashBin = refOf(kv::findWithTag("trashbin"));
}

// Raw pieces use the first two blocks, cooked or burnt ones the last two lines. Clearing
// canGetDragged at the first release ends the raw drag for good, so while the pasta cooks neither
// part runs.
void PastaMover::update() {
    if (KitchenInput::isHeld() && canGetDragged && !isProcessed) {
        KitchenInput::takeIntoHand();
        followInputPosition();
        UpDateTarget();
    }
    if (KitchenInput::isReleaseFrame() && canGetDragged && !isProcessed && !isProcessing) {
        canGetDragged = false;
        IngredientsController::itemIsInHand = false;
        transform().setLocalScale(initScale);
        checkCorrectPlacementOnProcessor();
        return;
    }
    if (!isProcessed) return;
    if (isOverburned && !KitchenInput::itemInHand()) manageDiscard();
    // The hand is asked again because manageDiscard may just have filled it, and one press must
    // not start both drags.
    if (!KitchenInput::itemInHand()) manageSecondDrag();
}

// ---- first drag: onto a grill

void PastaMover::followInputPosition() {
    const kv::Vec3 p = KitchenInput::pointerPosition();
    _Pos = {p.x, p.y, -0.5f};
    // Up and to the left of the finger: a pointer at (1, 2) puts the piece at (0.8, 2.2).
    transform().setPosition({p.x - 0.2f, p.y + 0.2f, -0.9f});
    transform().setLocalScale(initScale * 1.5f);
}

// When the ray meets no grill the last one stays chosen, so the drop is measured against the grill
// passed over most recently.
void PastaMover::UpDateTarget() {
    if (!KitchenInput::rayUnderPointer(press)) return;
    if (kv::GameObject* x = press.hitInfo.object.get(); x && x->tag == "grill") target = grill = x->ref();
}

// A raw piece that finds its grill missing, occupied or too far away is destroyed, not returned to
// the station. With minDeliveryDistance at 2, a distance of 1.9 is taken and exactly 2 is refused.
void PastaMover::checkCorrectPlacementOnProcessor() {
    GrillController* g = grillController();
    if (!g || !g->isEmpty || distanceBetween(grill, gameObject()) >= minDeliveryDistance) {
        kv::destroy(objectRef());
        return;
    }
    // Parent first: the position and scale that follow are local, so they must be read relative to
    // the grill.
    transform().setParent(grill, true);
    transform().setLocalPosition(kOnGrill);
    transform().setLocalScale(kOnGrillScale);
    startRoutine(processRawIngredient());
}

// Cooks the piece, then keeps it warm until it burns. Marking the grill not empty makes
// checkCorrectPlacementOnProcessor refuse another raw piece there meanwhile.
kv::Routine PastaMover::processRawIngredient() {
    isProcessing = true;
    isProcessed = false;
    const kv::ObjectRef onGrill = grill;
    if (GrillController* g = grillController()) {
        g->isOn = true;
        g->isEmpty = false;
        g->playSfx(g->frySfx);
        g->ActivateSmoke();
    }
    processTime = GrillController::grillTimer;
    HelpHandController::hideWhileWaiting(helpingHand);

    cookProgress = 0;
    while (cookProgress < 1) {
        // Progress is a share of the cook time: with a processTime of 4 s, a frame of 0.02 s adds
        // 0.005, so 200 such frames finish it.
        cookProgress += kv::Time::deltaTime() / processTime;
        co_await kv::NextFrame{};
    }

    HelpHandController::stepDone(helpingHand);
    setSprite(afterProcessed);
    isProcessing = false;
    isProcessed = true;
    if (GrillController* g = grillController()) {
        g->isWarm = true;
        g->playSfx(g->readySfx);
        g->DeActivateSmoke();
    }
    // The cooked pasta is pressed through the grill's box: the grill lets the ray through.
    KitchenInput::setColliderEnabled(onGrill.get(), false);
    KitchenInput::setColliderEnabled(&gameObject(), true);
    gameObject().tag = "ingredient";
    gameObject().name = numbered("Cooked_Pasta_");
    target = serverPlate;
    if (HelpHandController::isThisTutorial) co_return;  // a tutorial pasta never burns

    // Keeping warm: the time stands still while the player holds anything.
    keepWarmProgress = 0;
    // Three seconds with an empty hand bring this to 0.6; a fourth spent holding something adds
    // nothing.
    while (keepWarmProgress < 1) {
        if (!IngredientsController::itemIsInHand) keepWarmProgress += kv::Time::deltaTime() * kKeepWarmRate;
        co_await kv::NextFrame{};
    }
    // The pasta stays good if it is already tagged as part of a delivery, or if something is in
    // the hand just as the time runs out; the routine ends here and does not start the count
    // again.
    if (gameObject().tag == "deliveryQueueItem" || IngredientsController::itemIsInHand) co_return;
    if (GrillController* g = grillController()) g->playSfx(g->overburnSfx);
    isProcessing = false;
    isProcessed = true;
    isOverburned = true;
    gameObject().tag = "overburnedIngredient";
    target = trashBin;
    // Unlike other pieces, burnt pasta frees its grill at once (the grill still looks busy).
    if (GrillController* g = grillController()) {
        // From here checkCorrectPlacementOnProcessor accepts a new raw piece on this grill, even
        // before the burnt one is thrown away.
        g->isOn = false;
        g->isEmpty = true;
    }
    setSprite(burntSprite);
}

// ---- second drag: onto an empty plate

void PastaMover::manageSecondDrag() {
    if (!KitchenInput::pickUpCookedPiece(gameObject(), press, grill)) return;
    target = serverPlate;
    startRoutine(followInputTimeIndependent());
}

// Both refs change together, so the drop is judged against the plate under the pointer in that
// frame, and the loop's comparison of the two keeps holding during the drag.
void PastaMover::SecondGragTarget() { serverPlate = target = KitchenInput::plateUnderPointer(press); }

// Pasta shares its plate with nothing: one piece already there is enough to refuse it.
bool PastaMover::CheckForAcceptance() {
    const PlateController* p = plate();
    return p && p->itemOnPlate <= 0;
}

kv::Routine PastaMover::followInputTimeIndependent() {
    while (true) {
        if (!IngredientsController::itemIsInHand && target != serverPlate) co_return;
        SecondGragTarget();
        KitchenInput::carryCookedPiece(gameObject(), tmpPos);
        // Tested after the target and position are brought up to date, so the release frame itself
        // counts in the judgement below.
        if (KitchenInput::isReleaseFrame()) break;
        co_await kv::NextFrame{};
    }
    PlateController* pl = plate();
    // The null test stands first because the later conditions read through pl. Here a distance of
    // exactly minDeliveryDistance is still accepted, unlike the drop on the grill.
    const bool accepted = pl && distanceBetween(target, gameObject()) <= minDeliveryDistance &&
                          std::find(pl->deliveredProduct.begin(), pl->deliveredProduct.end(), factoryId) ==
                              pl->deliveredProduct.end() &&
                          CheckForAcceptance();
    if (!accepted) {
        backOnGrill();
        co_return;
    }
    CookingDevice::handCookedPieceToPlate(grillController(), gameObject(), serverPlate);
    transform().setLocalPosition(kOnPlate);
    pl->recordPiece(objectRef(), factoryId);
    HelpHandController::stepDone(helpingHand);
    // With update() stopped, the piece on the plate starts no further drag of its own.
    setEnabled(false);
}

// Shared by a refused plate drop and a missed bin. The piece's collider goes on and the grill's
// off, as after cooking, so the next press reaches the pasta. The parent is read after setParent,
// so it is the grill's box that is switched off.
void PastaMover::backOnGrill() {
    target = grill;
    transform().setLocalPosition(kBackOnGrill);
    transform().setParent(grill, true);
    KitchenInput::setColliderEnabled(&gameObject(), true);
    KitchenInput::setColliderEnabled(transform().parent().get(), false);
}

// ---- burnt pasta into the bin

void PastaMover::manageDiscard() {
    if (!KitchenInput::pressedOn(gameObject(), "overburnedIngredient", press)) return;
    KitchenInput::takeIntoHand();
    target = trashBin;
    startRoutine(discardIngredient());
}

// Carries the burnt piece frame by frame until the bin reports an outcome. After a miss
// isOverburned is still set, so update() can offer the discard again on a later press.
kv::Routine PastaMover::discardIngredient() {
    using Discard = TrashBinController::Discard;
    while (IngredientsController::itemIsInHand || target == trashBin) {
        // The grill was freed when the pasta burnt: into the bin, nothing more is owed it.
        switch (TrashBinController::carryBurntPiece(trashBin, gameObject(), tmpPos)) {
        case Discard::Carrying: break;
        case Discard::ThrownAway: co_return;
        case Discard::Missed:
            backOnGrill();
            co_return;
        }
        co_await kv::NextFrame{};
    }
}
