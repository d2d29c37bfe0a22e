/*
 * Turns a press on the jar into a carried candy, and a press on the buy button into a new pack
 * paid with the level's money. Each frame update handles the press first and then redraws the
 * count and the jar's dimming, so both show what that press changed. The customers read the static
 * canDeliverCandy and measure their distance to a candy only while it is true. Taking a candy
 * raises that flag and the hand lock but leaves the count as it is.
 */
#include "customers/CandyController.h"

#include <string>

#include "core/HandOver.h"
#include "core/LevelSession.h"
#include "core/Sound.h"
#include "customers/TextMeshController.h"

kv::PerWorld<bool> CandyController::canDeliverCandy{false};
kv::PerWorld<int> CandyController::availableCandy{5};

void CandyController::bindFields(kv::FieldBinder<CandyController>& b) {
    b.field("candyPrice", &CandyController::candyPrice)
        .field("candyGO", &CandyController::candyGO)
        .field("ingameCandyIcon", &CandyController::ingameCandyIcon)
        .field("availableCandyText", &CandyController::availableCandyText)
        .field("buyMoreCandyBtn", &CandyController::buyMoreCandyBtn)
        .field("moneyText", &CandyController::moneyText)
        .field("delayTime", &CandyController::delayTime)
        .field("canCreate", &CandyController::canCreate)
        .field("canBuyCandy", &CandyController::canBuyCandy)
        .field("itemPick", &CandyController::itemPick)
        .field("checkout", &CandyController::checkout)
        .field("hitInfo", &CandyController::hitInfo)
        .field("rayOrigin", &CandyController::rayOrigin)
        .field("rayDirection", &CandyController::rayDirection);
    b.staticField("canDeliverCandy", &CandyController::canDeliverCandy)
        .staticField("availableCandy", &CandyController::availableCandy);
}

void CandyController::awake() {
    // The statics do not belong to one jar object, so each new jar resets them; otherwise it would
    // begin with the values the last one left.
    canDeliverCandy = false;
    canCreate = true;
    canBuyCandy = false;
    availableCandy = kCandiesPerPack;
}

void CandyController::start() {
    // The level driver has decided by now whether this level allows candy.
    if (!LevelSession::canUseCandy) gameObject().setActive(false);
}

void CandyController::update() {
    managePlayerDrag();
    updateAvailableCandies();

    if (auto* icon = ingameCandyIcon.get())
        if (auto* r = icon->getComponent<kv::Renderer>()) r->material.color.a = availableCandy >= 1 ? 1.f : 0.5f;
    // Set after updateAvailableCandies has read it, so the buy button appears or goes one frame
    // after the count changes.
    canBuyCandy = availableCandy < 1;
}

// A press is the first touch moving, else the mouse button going down this frame.
bool CandyController::pressPoint(kv::Vec3& screen) const {
    if (kv::Input::touchCount() > 0 && kv::Input::touch(0).phase == kv::TouchPhase::Moved) {
        kv::Vec2 p = kv::Input::touch(0).position;
        screen = {p.x, p.y, 0};
        return true;
    }
    if (kv::Input::mouseButtonDown()) {
        screen = kv::Input::mousePosition();
        return true;
    }
    return false;
}

void CandyController::managePlayerDrag() {
    kv::Camera* camera = kv::Camera::main();
    kv::Vec3 screen;
    if (!camera || !pressPoint(screen)) return;
    kv::Ray ray;
    kv::RaycastHit hit;
    const bool landed = kv::Physics::pressPick(*camera, screen, kv::Input::touchCount() > 0, ray, hit);
    // The ray is kept even when the press hits nothing, while hitInfo keeps the last object that
    // was hit.
    rayOrigin = ray.origin;
    rayDirection = ray.direction;
    if (!landed) return;
    hitInfo = hit.object;
    kv::GameObject* hitObject = hit.object.get();
    if (hitObject->compareTag("candy") && !HeldItemLock::itemIsInHand && availableCandy >= 1) {
        createCandy();
    } else if (hitObject->compareTag("buyMoreCandy") && LevelSession::totalMoneyMade >= kBuyThreshold) {
        buyCandies();
    }
}

void CandyController::buyCandies() {
    // At the default price a pack costs 5 x 20 = 100, exactly kBuyThreshold, so the purchase
    // cannot push the level money below zero. A higher candyPrice needs a higher threshold to keep
    // that true.
    const int cost = kCandiesPerPack * candyPrice;
    availableCandy += kCandiesPerPack;
    LevelSession::totalMoneyMade -= static_cast<float>(cost);
    playSfx(checkout);
    if (!moneyText) return;
    kv::ObjectRef text = kv::instantiate(moneyText, transform().position() + kv::Vec3{3, 0, 0});
    if (auto* rising = text->getComponent<TextMeshController>()) rising->myText = "-$" + std::to_string(cost);
}

void CandyController::updateAvailableCandies() {
    if (auto* display = availableCandyText.get())
        if (auto* mesh = display->getComponent<kv::TextMesh>()) mesh->text = "x" + std::to_string(availableCandy);
    if (auto* button = buyMoreCandyBtn.get()) button->setActive(canBuyCandy);
}

void CandyController::createCandy() {
    if (!canCreate || LevelSession::gameIsFinished || !candyGO) return;
    kv::ObjectRef candy = kv::instantiate(candyGO, transform().position() + kv::Vec3{0, 0, -1}, {180, 180, 0});
    candy->name = "DeliveryCandy";
    // CustomerController finds the carried candy by this tag.
    candy->tag = "deliveryCandy";
    canDeliverCandy = true;
    if (auto* collider = candy->getComponent<kv::BoxCollider>()) collider->setEnabled(false);
    candy->transform.setLocalScale({1.3f, 1.3f, 0.001f});
    playSfx(itemPick);
    canCreate = false;
    // Two locks work together: this one refuses another candy while something is held, and
    // canCreate refuses one until delayTime has passed, however soon the hand is free again.
    HeldItemLock::itemIsInHand = true;
    startRoutine(reactivate());
}

kv::Routine CandyController::reactivate() {
    co_await kv::WaitForSeconds{delayTime};
    canCreate = true;
}

void CandyController::playSfx(const kv::SoundClip& sfx) { playCue(gameObject(), sfx); }

KV_REGISTER_COMPONENT(CandyController)
