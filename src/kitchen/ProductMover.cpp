/*
 * Drives an ingredient piece from the player's hand to a plate or the trash bin. update() handles
 * the first drag and its single release, which records the piece on a plate, destroys it, or seats
 * a raw piece on its device and starts the cooking routine. That routine changes look, tag and
 * target as the piece cooks and burns, while update() watches for the press that starts a second
 * drag or a discard. The routines share `target`, the device's state and the held-item lock, and
 * isFinished, isProcessed and isOverburned tell which step may run next.
 */
#include "kitchen/ProductMover.h"

#include <algorithm>

#include "core/ThemeDescription.h"
#include "core/TutorialHand.h"
#include "kitchen/CookingDevice.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/PlateController.h"
#include "kitchen/TrashBinController.h"
#include "platform/tween.h"

KV_REGISTER_COMPONENT(ProductMover)

using PM = ProductMover;

void ProductMover::bindFields(kv::FieldBinder<ProductMover>& b) {
    b.field("factoryID", &PM::factoryID)
        .field("spreadScale", &PM::spreadScale)
        .field("needsProcess", &PM::needsProcess)
        .field("isHotDog", &PM::isHotDog)
        .field("isEgg", &PM::isEgg)
        .field("isProcessed", &PM::isProcessed)
        .field("isOverburned", &PM::isOverburned)
        .field("beforeAfterMat", &PM::beforeAfterMat)
        .field("target", &PM::target)
        .field("canGetDragged", &PM::canGetDragged)
        .field("serverPlate", &PM::serverPlate)
        .field("grill", &PM::grill)
        .field("trashBin", &PM::trashBin)
        .field("HotDogGrill", &PM::HotDogGrill)
        .field("isFinished", &PM::isFinished)
        .field("minDeliveryDistance", &PM::minDeliveryDistance)
        .field("tmpPos", &PM::tmpPos)
        .field("initScale", &PM::initScale)
        .field("helpingHand", &PM::helpingHand)
        .field("_Pos", &PM::_Pos)
        .field("hitInfo", &PM::press)  // the last ray and its hit
        .field("processTime", &PM::processTime)
        .field("keepWarmTime", &PM::keepWarmTime)
        .field("cookProgress", &PM::cookProgress)
        .field("keepWarmProgress", &PM::keepWarmProgress);
}

namespace {
using KitchenInput::distanceBetween;
using KitchenInput::refOf;

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Where a piece lies on its device, relative to it.
kv::Vec3 restOnDevice(bool hotDog, bool egg) {
    if (hotDog) return {0, 0, -0.1f};
    if (egg) return {-0.084f, -0.106f, -0.01f};
    return {-0.181f, 0.112f, -0.01f};
}
}  // namespace

CookingDevice* ProductMover::deviceController() const {
    kv::GameObject* d = device().get();
    return d ? d->getComponent<CookingDevice>() : nullptr;
}

PlateController* ProductMover::plate() const {
    kv::GameObject* p = serverPlate.get();
    return p ? p->getComponent<PlateController>() : nullptr;
}

void ProductMover::setLook(size_t index) {
    // An index past the end of the list is ignored, so a piece with fewer materials keeps the look
    // it has.
    if (index < beforeAfterMat.size()) KitchenInput::setMaterial(&gameObject(), beforeAfterMat[index]);
}

void ProductMover::start() {
    initScale = transform().localScale();
    isFinished = false;
    canGetDragged = true;
    minDeliveryDistance = 2;
    isProcessed = false;
    isOverburned = false;
    serverPlate = refOf(kv::findWithTag("serverPlate"));
    grill = refOf(kv::findWithTag("grill"));
    trashBin = refOf(kv::findWithTag("trashbin"));
    HotDogGrill = refOf(kv::findWithTag("hotdoggrill"));
    helpingHand = refOf(kv::find("HelpHand"));
    // Must follow the tag lookups above, because device() reads HotDogGrill or grill.
    target = needsProcess ? device() : serverPlate;
}

void ProductMover::update() {
    if (KitchenInput::isHeld() && canGetDragged) {
        followInputPosition();
        UpDateTarget();
    }
    KitchenInput::releaseLockIfReleased();
    // Both placement methods set isFinished whatever they decide, so this block runs once per
    // piece.
    if (KitchenInput::isReleaseFrame() && !isFinished) {
        canGetDragged = false;
        // Undoes the enlargement of the carry before placing, so that the piece lands at its own
        // size.
        transform().setLocalScale(initScale);
        if (needsProcess)
            checkCorrectPlacementOnProcessor();
        else
            checkCorrectPlacement();
        if (!enabled()) return;  // placed on a plate: the piece is done
    }
    // Both calls return at once while the piece is still cooking, since each checks isProcessed
    // first.
    if (needsProcess && isFinished) {
        manageSecondDrag();
        manageDiscard();
    }
}

// A raw piece let go over a plate is lost like any raw piece off its grill, but the player meant it
// for the plate: the plate says no, as it does to any piece its dish does not take.
void ProductMover::refuseRawOnPlate() {
    // The ray starts from the pointer, not from the piece, which is drawn a little up and left of
    // it.
    if (!KitchenInput::rayUnderPointer(press)) return;
    kv::GameObject* x = press.hitInfo.object.get();
    if (x && x->tag == "serverPlate")
        if (PlateController* p = x->getComponent<PlateController>()) p->refusePiece();
}

// ---- first drag

void ProductMover::followInputPosition() {
    const kv::Vec3 p = KitchenInput::pointerPosition();
    _Pos = {p.x, p.y, -0.5f};
    // A little up and left of the finger, and larger, so the player sees what is carried.
    transform().setPosition(_Pos + kv::Vec3{-0.2f, 0.2f, -0.4f});
    // Scales from the stored initScale rather than the current scale, so repeating this each frame
    // does not make the piece grow further.
    transform().setLocalScale(initScale * 1.5f);
}

// Aims the piece at the matching object under the pointer. The reference found by tag in start()
// is replaced as well, so device() and plate() follow the finger when the scene has several. Over
// anything else the last target stays, and the release is then judged by the distance to it.
void ProductMover::UpDateTarget() {
    if (!KitchenInput::rayUnderPointer(press)) return;
    kv::GameObject* x = press.hitInfo.object.get();
    if (!x) return;
    if (needsProcess) {
        // The device must suit the piece: a hot dog passing over a grill keeps its earlier target,
        // and so does any other raw piece passing over a hot-dog pan.
        if (x->tag == "grill" && !isHotDog) target = grill = x->ref();
        else if (x->tag == "hotdoggrill" && isHotDog) target = HotDogGrill = x->ref();
    } else if (x->tag == "serverPlate") {
        target = serverPlate = x->ref();
    }
}

void ProductMover::checkCorrectPlacement() {
    PlateController* p = plate();
    const bool onPlate = p && distanceBetween(serverPlate, gameObject()) < minDeliveryDistance;
    // A second piece with the same id is turned down, except for id 6. CheckForAcceptance() comes
    // last because on an empty plate it also chooses the dish, which must not happen for a piece
    // already ruled out by distance.
    const bool accepted =
        onPlate && (factoryID == 6 || !contains(p->deliveredProduct, factoryID)) && CheckForAcceptance();
    isFinished = true;
    if (!accepted) {
        if (onPlate) p->refusePiece();  // dropped on the plate, not merely let go somewhere
        kv::destroy(objectRef());
        return;
    }
    // Read before recordPiece(), so the offsets below do not depend on what that call does to the
    // count.
    const int n = p->itemOnPlate;
    transform().setParent(serverPlate, true);
    // Stacks by the count: with n = 2 the piece lies 0.14 above the theme's base and at z -0.12,
    // so each later piece goes 0.07 higher and 0.04 further along negative z.
    const float y = ThemeDescription::current().plateStackBase + n * 0.07f;
    transform().setLocalPosition({0, y, (n + 1) * -0.04f});
    p->recordPiece(objectRef(), factoryID);
    TutorialHand::plateStepDone(helpingHand);
    KitchenInput::setMaterialColor(&p->gameObject(), {1, 1, 1, 1});
    const std::string& name = gameObject().name;
    if (name == "Sauce" || name == "WhiteSauce") {
        // Sauce lies spread over the dish, no longer at the bottle's slant.
        setLook(1);
        // With n = 2 this gives z -0.2, further along negative z than the -0.12 of an ordinary
        // piece at the same count.
        transform().setLocalPosition({0, 0, (n + 2) * -0.05f});
        transform().setLocalEulerAngles({0, 0, 0});
        if (spreadScale.x > 0) transform().setLocalScale(spreadScale);
    }
    // Has to come after the sauce's change of scale, because the squash starts from the scale the
    // piece has at this moment.
    squashOnLanding();
    // Ends the piece's own updates; update() also reads enabled() right after placement to leave
    // early.
    setEnabled(false);
    p->CheckForFinalProcess();
}

void ProductMover::squashOnLanding() {
    // A piece lands on the plate with a small squash: wide and flat, springing back in a moment.
    const kv::Vec3 s = transform().localScale();
    // A piece of scale (1, 1, 1) starts at (1.3, 0.65, 1) and returns over 0.18 seconds.
    kv::Tween::scaleFrom(gameObject(), {s.x * 1.3f, s.y * 0.65f, s.z}, {.time = 0.18f, .ease = kv::Ease::OutBack});
}

// Does more than answer: the first piece on a plate looks itself up among the theme's starters and
// writes the matching dish into itemToMake. Later pieces are checked against that dish. Call it
// only when a true result leads to placing the piece, or the plate is left bound to a dish with
// nothing on it.
bool ProductMover::CheckForAcceptance() {
    PlateController* p = plate();
    if (!p) return false;
    if (p->itemOnPlate == 0) {
        for (const PlateStarter& s : ThemeDescription::current().plateStarters)
            if (s.ingredientId == factoryID) {
                p->itemToMake = s.dish;
                return true;
            }
        return false;
    }
    return p->dishTakes(p->itemToMake, factoryID);
}

// ---- cooking

void ProductMover::checkCorrectPlacementOnProcessor() {
    isFinished = true;
    CookingDevice* d = deviceController();
    // A raw piece has nowhere to go back to, so a missing or occupied device means it is
    // destroyed.
    if (!d || !d->isEmpty) {
        if (d) KitchenInput::setMaterialColor(&d->gameObject(), {1, 1, 1, 1});
        refuseRawOnPlate();
        kv::destroy(objectRef());
        return;
    }
    // The limit itself counts as too far: at a distance of exactly 2 the piece is lost.
    if (distanceBetween(device(), gameObject()) >= minDeliveryDistance) {
        refuseRawOnPlate();
        kv::destroy(objectRef());
        return;
    }
    // Parented first, so that the local positions below are relative to the device.
    transform().setParent(device(), true);
    // An egg changes to look 1 and takes its own scale as soon as it lands; other pieces keep
    // their look until cooking ends.
    if (isEgg) {
        transform().setLocalPosition({-0.084f, -0.048f, -0.01f});
        transform().setLocalScale({0.6f, 0.4f, 0.55f});
        setLook(1);
    } else {
        transform().setLocalPosition(restOnDevice(isHotDog, false));
    }
    KitchenInput::setMaterialColor(&d->gameObject(), {1, 1, 1, 1});
    startRoutine(processRawIngredient());
}

// Runs cooking and then keeping warm, one step per frame, from the moment the piece is seated. The
// device is looked up anew at each stage, so no pointer to it is held across a wait. The end of
// cooking opens the second drag, and the end of keeping warm closes it and opens the discard,
// unless the piece is on a plate or in the hand by then.
kv::Routine ProductMover::processRawIngredient() {
    TutorialHand::hideWhileWaiting(helpingHand);
    processTime = GrillController::grillTimer;
    keepWarmTime = GrillController::grillKeepWarmTimer;
    KitchenInput::setColliderEnabled(&gameObject(), true);  // so that it can be pressed once cooked
    if (CookingDevice* d = deviceController()) {
        d->isOn = true;
        d->isEmpty = false;
        d->playSfx(d->frySfx);
        d->ActivateSmoke();
    }

    cookProgress = 0;
    do {
        // Progress is a fraction of processTime: with 5 seconds and frames of 0.02, each frame
        // adds 0.004 and cooking takes about 250 frames.
        cookProgress += kv::Time::deltaTime() / processTime;
        co_await kv::NextFrame{};
    } while (cookProgress < 1);

    isProcessed = true;
    isOverburned = false;
    TutorialHand::stepDone(helpingHand);
    setLook(1);
    if (CookingDevice* d = deviceController()) {
        d->isWarm = true;
        d->playSfx(d->readySfx);
        d->DeActivateSmoke();
        // A cooked patty is pressed through the grill's box, so the grill lets the ray through.
        if (!isHotDog) KitchenInput::setColliderEnabled(&d->gameObject(), false);
    }
    gameObject().tag = "ingredient";
    kv::ObjectName& name = gameObject().name;
    // The cut goes by length: "Bun-RAW" has seven characters and keeps the first three.
    if (name.size() >= 4) name = name.substr(0, name.size() - 4);  // drop "-RAW"
    target = serverPlate;
    if (TutorialHand::isThisTutorial) co_return;  // a tutorial piece never burns

    // Keeping warm: the time stands still while the player holds anything.
    keepWarmProgress = 0;
    do {
        if (!IngredientsController::itemIsInHand) keepWarmProgress += kv::Time::deltaTime() / keepWarmTime;
        co_await kv::NextFrame{};
    } while (keepWarmProgress < 1);

    if (gameObject().tag == "deliveryQueueItem") co_return;  // already on a plate
    if (IngredientsController::itemIsInHand) co_return;      // being carried: stays cooked
    isProcessed = true;
    isOverburned = true;
    if (CookingDevice* d = deviceController()) {
        d->playSfx(d->overburnSfx);
        d->smokeBurnt();
        // The burnt piece still occupies its device; discardIngredient() calls becomeEmpty() once
        // the piece has been thrown away.
        d->isEmpty = false;
        d->isWarm = false;
        d->isOn = true;
        d->isOverburned = true;
    }
    setLook(2);
    // manageDiscard() tests the press with this same tag, so the two strings must stay equal.
    gameObject().tag = "overburnedIngredient";
    target = trashBin;
}

// ---- second drag

void ProductMover::manageSecondDrag() {
    if (!needsProcess || !isProcessed || isOverburned || IngredientsController::itemIsInHand) return;
    if (!KitchenInput::pickUpCookedPiece(gameObject(), press, grill)) return;
    // Set before the routine starts, whose first test ends it when nothing is in hand and the
    // target is not the plate.
    target = serverPlate;
    startRoutine(followInputTimeIndependent());
}

// Both references get the same result, so plate() and the distance check on release concern the
// plate under the pointer and not an earlier one.
void ProductMover::SecondGragTarget() { serverPlate = target = KitchenInput::plateUnderPointer(press); }

kv::Routine ProductMover::followInputTimeIndependent() {
    while (true) {
        // Ends a leftover carry once the lock is free and the target has moved elsewhere, for
        // example to the device or the trash bin.
        if (!IngredientsController::itemIsInHand && target != serverPlate) co_return;
        SecondGragTarget();
        KitchenInput::carryCookedPiece(gameObject(), tmpPos);
        if (KitchenInput::isReleaseFrame()) {
            PlateController* pl = plate();
            // Stricter than the first drag on repeats, as id 6 has no exemption here, but a
            // distance of exactly 2 is still accepted. CheckForAcceptance() is last again because
            // it can set the plate's dish.
            if (pl && distanceBetween(target, gameObject()) <= 2 && !contains(pl->deliveredProduct, factoryID) &&
                CheckForAcceptance()) {
                const int n = pl->itemOnPlate;
                CookingDevice::handCookedPieceToPlate(deviceController(), gameObject(), serverPlate);
                // Each sort has its own depth on the plate: with n = 1 a hot dog lies at z -0.15,
                // an egg at -0.3 whatever the count, and any other piece at -0.1.
                if (isHotDog)
                    transform().setLocalPosition({0, 0, n / -10.f - 0.05f});
                else if (isEgg)
                    transform().setLocalPosition({0, 0, -0.3f});
                else
                    transform().setLocalPosition({0, 0.1f, (n + 1) * -0.05f});
                pl->recordPiece(objectRef(), factoryID);
                TutorialHand::plateStepDone(helpingHand);
                KitchenInput::setMaterialColor(&pl->gameObject(), {1, 1, 1, 1});
                squashOnLanding();
                setEnabled(false);
                pl->CheckForFinalProcess();
                co_return;
            }
            returnToDevice();
            // Must follow returnToDevice(), which makes the device the parent again. With the
            // device's collider off, the next press can reach the piece lying on it.
            KitchenInput::setColliderEnabled(transform().parent().get(), false);
            // Done with this drag now: a press on the piece in the next frame starts a new one,
            // and this one must not also place (or take back) the piece at that drag's release.
            co_return;
        }
        co_await kv::NextFrame{};
    }
}

void ProductMover::returnToDevice() {
    target = device();
    transform().setLocalPosition(restOnDevice(isHotDog, isEgg));
    transform().setParent(target, true);
    KitchenInput::setColliderEnabled(&gameObject(), true);
}

// ---- burnt pieces

void ProductMover::manageDiscard() {
    if (!needsProcess || !isProcessed || !isOverburned || IngredientsController::itemIsInHand) return;
    if (!KitchenInput::pressedOn(gameObject(), "overburnedIngredient", press)) return;
    // Taking the lock before the routine starts keeps other pieces from answering the same press,
    // since their pick-ups require an empty hand.
    KitchenInput::takeIntoHand();
    target = trashBin;
    startRoutine(discardIngredient());
}

kv::Routine ProductMover::discardIngredient() {
    using Discard = TrashBinController::Discard;
    // The test on `target` keeps the loop alive in the release frame, when update() may already
    // have given up the lock, so carryBurntPiece() can still decide where the piece went.
    while (IngredientsController::itemIsInHand || target == trashBin) {
        switch (TrashBinController::carryBurntPiece(trashBin, gameObject(), tmpPos)) {
        case Discard::Carrying: break;
        case Discard::ThrownAway:
            // Only a throw frees the device; after a miss the piece lies on it again and goes on
            // blocking it.
            if (CookingDevice* dev = deviceController()) dev->becomeEmpty();
            co_return;
        case Discard::Missed:
            returnToDevice();  // still burnt; it can be picked up again, by a new drag
            co_return;
        }
        co_await kv::NextFrame{};
    }
}
