/*
 * Turns a press on the station's object into one new item in the player's hand. Each frame the
 * press is checked, and needsProcess picks the ready or the raw path. Both paths pass the same
 * mayCreate test, copy the station's template, tag the copy and end in handOut, which closes
 * canCreate until the reactivate routine opens it again. canDeliverSideRequest is static, so all
 * stations share it.
 */
#include "kitchen/SideRequestsController.h"

#include "core/LevelSession.h"
#include "core/Sound.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/SideRequestMover.h"

KV_REGISTER_COMPONENT(SideRequestsController)


using SRC = SideRequestsController;

void SideRequestsController::bindFields(kv::FieldBinder<SideRequestsController>& b) {
    b.staticField("canDeliverSideRequest", &SRC::canDeliverSideRequest);
    b.field("needsProcess", &SRC::needsProcess)
        .field("isRestaurantTea", &SRC::isRestaurantTea)
        .field("processorTag", &SRC::processorTag)
        .field("beforeAfterMat", &SRC::beforeAfterMat)
        .field("sideRequestsArray", &SRC::sideRequestsArray)
        .field("sideReqID", &SRC::sideReqID)
        .field("originalId", &SRC::originalId)
        .field("delayTime", &SRC::delayTime)
        .field("canCreate", &SRC::canCreate)
        .field("itemPick", &SRC::itemPick);
    b.method("createSideRequest", &SRC::createSideRequest).method("createRawSideRequest", &SRC::createRawSideRequest);
}

void SideRequestsController::awake() {
    delayTime = 1;  // one item a second, whatever the scene says
    // The flag is static and outlives the last level; no item is carried in a new scene.
    canDeliverSideRequest = false;
    // The empty check must come before the read of entry 0, since a raw station may have no
    // materials listed.
    if (needsProcess && !isRestaurantTea && !beforeAfterMat.empty())
        KitchenInput::setMaterial(&gameObject(), beforeAfterMat[0]);
}

void SideRequestsController::update() {
    managePlayerDrag();
    KitchenInput::releaseLockIfReleased();
}

void SideRequestsController::managePlayerDrag() {
    if (!KitchenInput::pressedOn(gameObject(), "sideRequest", press)) return;
    // One item at a time: a press while something is held makes nothing and starts no cooldown.
    if (KitchenInput::itemInHand()) return;
    if (needsProcess)
        createRawSideRequest();
    else
        createSideRequest();
}

kv::ObjectRef SideRequestsController::itemTemplate() const {
    // With three templates, sideReqID 3 gives index 2, the last one; 0 gives -1 and 4 gives 3, and
    // both return null.
    const int index = sideReqID - 1;
    if (index < 0 || index >= static_cast<int>(sideRequestsArray.size())) return {};
    return sideRequestsArray[index];
}

bool SideRequestsController::mayCreate() const {
    // The template test also rejects an empty slot in the list, so the create methods can read
    // tpl->name without checking again.
    return canCreate && !LevelSession::gameIsFinished && itemTemplate();
}

void SideRequestsController::createSideRequest() {
    if (!mayCreate()) return;
    const kv::ObjectRef tpl = itemTemplate();
    const kv::Vec3 p = transform().position();
    kv::GameObject* item = kv::instantiate(tpl, {p.x, p.y, p.z - 0.5f}, {0, 180, 0}).get();
    item->name = tpl->name;
    item->tag = "deliverySideRequest";
    canDeliverSideRequest = true;
    // The ready item is in the hand already: rays pass through it to whatever lies below.
    KitchenInput::setColliderEnabled(item, false);
    handOut(*item, false);
}

void SideRequestsController::createRawSideRequest() {
    if (!mayCreate()) return;
    const kv::ObjectRef tpl = itemTemplate();
    const kv::Vec3 p = transform().position();
    // Upright items (template 5 and on) are made as they stand in the template.
    const kv::Vec3 turn = sideReqID <= 4 ? kv::Vec3{0, 180, 0} : kv::Vec3{};
    kv::GameObject* item = kv::instantiate(tpl, {p.x, p.y, p.z - 2}, turn).get();
    item->name = tpl->name + "-RAW";
    // AutoplaySide looks for items on their way under this tag, and counts them once their mover
    // is processing.
    item->tag = "rawSideRequest";
    handOut(*item, true);
}

void SideRequestsController::handOut(kv::GameObject& item, bool raw) {
    // An item without a mover goes unstamped, but still takes the hand and starts the cooldown.
    if (auto* mover = item.getComponent<SideRequestMover>()) {
        mover->sideReqID = sideReqID;
        mover->originalReqId = originalId;
        if (raw) {
            mover->needsProcess = true;
            mover->processorTag = processorTag;
        }
    }
    playSfx(itemPick);
    canCreate = false;
    KitchenInput::takeIntoHand();
    startRoutine(reactivate());
}

kv::Routine SideRequestsController::reactivate() {
    // The wait runs from the hand-out, not from the delivery, so the station can be ready again
    // while its last item is still carried.
    co_await kv::WaitForSeconds{delayTime};
    canCreate = true;
}

void SideRequestsController::playSfx(const kv::SoundClip& clip) { playCue(gameObject(), clip); }
