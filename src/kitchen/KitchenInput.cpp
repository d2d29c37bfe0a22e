/*
 * Turns touch and mouse state into the press, hold and release answers that kitchen objects ask
 * for, and finds the object under the finger through the main camera. A press runs from
 * pressPoint, which picks the screen point, through pressAt, which picks the object, to pressedOn,
 * which compares its tag and name. The ray and hit stay in the caller's PressState, so
 * pickUpCookedPiece can cast the same ray a second time. The held-item lock is a single flag on
 * IngredientsController, shared by everything that calls in here.
 */
#include "kitchen/KitchenInput.h"

#include "core/Globals.h"
#include "kitchen/IngredientsController.h"
#include "platform/json.h"

namespace kv {

void FieldCodec<KitchenInput::PressState>::save(const KitchenInput::PressState& s, Json& out) {
    Json ray{{"origin", toJson(s.ray.origin)}, {"direction", toJson(s.ray.direction)}};
    out = Json{{"ray", ray}, {"hit", toJson(s.hitInfo.object)}, {"point", toJson(s.hitInfo.point)}};
}

// Only null loads, and it resets the state to an empty ray and hit. Any other value fails before
// `s` is touched.
bool FieldCodec<KitchenInput::PressState>::load(KitchenInput::PressState& s, const Json& j, LoadContext&,
                                                 std::string& err) {
    if (!j.is_null()) {
        err = "the last press is the game's own state; leave it out or null";
        return false;
    }
    s = {};
    return true;
}

}  // namespace kv

namespace KitchenInput {

bool pressPoint(kv::Vec3& screen) {
    // Only the Moved phase counts, so a finger that has just landed or rests still falls through
    // to the mouse test below.
    if (kv::Input::touchCount() > 0 && kv::Input::touch(0).phase == kv::TouchPhase::Moved) {
        const kv::Vec2 p = kv::Input::touch(0).position;
        screen = {p.x, p.y, 0};
        return true;
    }
    if (kv::Input::mouseButtonDown()) {
        screen = kv::Input::mousePosition();
        return true;
    }
    return false;
}

bool pressedOn(const kv::GameObject& self, std::string_view tag, PressState& state, bool* anyPress) {
    kv::Vec3 screen;
    const bool pressed = pressPoint(screen);
    // Set before the early return, so the caller learns of a press even when it lands on nothing
    // or on another object.
    if (anyPress) *anyPress = pressed;
    if (!pressed || !pressAt(screen, state)) return false;
    const kv::GameObject* hit = state.hitInfo.object.get();
    return hit && hit->tag == tag && hit->name == self.name;
}

// The name is free only at the moment it is drawn and nothing reserves it, so give it to the
// object before asking for another.
std::string numberedName(std::string_view prefix, std::string_view suffix) {
    std::string name;
    // 900 numbers and a kitchen shows a few pieces of a kind at a time: a free one comes at once.
    do name = std::string(prefix) + std::to_string(kv::Random::range(100, 1000)) + std::string(suffix);
    while (kv::find(name));
    return name;
}

bool rayAt(const kv::Vec3& screen, PressState& state) {
    kv::Camera* cam = kv::Camera::main();
    if (!cam) return false;
    state.ray = cam->screenPointToRay(screen);
    return kv::Physics::raycast(state.ray, state.hitInfo);
}

bool pressAt(const kv::Vec3& screen, PressState& state) {
    kv::Camera* cam = kv::Camera::main();
    return cam && kv::Physics::pressPick(*cam, screen, kv::Input::touchCount() > 0, state.ray, state.hitInfo);
}

bool rayUnderPointer(PressState& state) { return rayAt(kv::Input::mousePosition(), state); }

// True in every idle frame, not just the one in which the finger lifts, so callers must bear
// repeated calls.
bool isReleaseFrame() { return kv::Input::touchCount() == 0 && !kv::Input::mouseButton(); }

bool isHeld() { return kv::Input::mouseButton(); }

kv::Vec3 pointerPosition() {
    kv::Camera* cam = kv::Camera::main();
    const kv::Vec3 m = kv::Input::mousePosition();
    // Without a main camera the screen pixels come back unconverted.
    return cam ? cam->screenToWorldPoint(m) : m;
}

bool itemInHand() { return IngredientsController::itemIsInHand; }
void takeIntoHand() { IngredientsController::itemIsInHand = true; }
void dropFromHand() { IngredientsController::itemIsInHand = false; }
void releaseLockIfReleased() {
    if (isReleaseFrame()) IngredientsController::itemIsInHand = false;
}

bool pickUpCookedPiece(kv::GameObject& piece, PressState& state, kv::ObjectRef& device) {
    bool anyPress = false;
    const bool picked = pressedOn(piece, "ingredient", state, &anyPress);
    if (picked) {
        takeIntoHand();
        // The piece's own collider goes off before the second ray is cast; otherwise that ray
        // would stop at the piece and never reach the grill below.
        setColliderEnabled(&piece, false);
        // A separate hit keeps the piece itself in state.hitInfo.
        kv::RaycastHit again;
        if (kv::Physics::raycast(state.ray, again))
            if (kv::GameObject* g = again.object.get(); g && g->tag == "grill") device = g->ref();
    }
    // Runs for a press anywhere, even one that missed the piece. A piece without a parent is
    // simply skipped.
    if (anyPress) setColliderEnabled(piece.transform.parent().get(), true);
    return picked;
}

kv::ObjectRef plateUnderPointer(PressState& state) {
    if (rayUnderPointer(state))
        if (kv::GameObject* x = state.hitInfo.object.get(); x && x->tag == "serverPlate") return x->ref();
    // Also reached when the ray hit something other than a plate. The handle is empty when the
    // scene has no serving plate.
    return refOf(kv::findWithTag("serverPlate"));
}

void carryCookedPiece(kv::GameObject& piece, kv::Vec3& finger) {
    const kv::Vec3 p = pointerPosition();
    finger = {p.x, p.y, -0.5f};
    // With the pointer at (2, 1), `finger` becomes (2, 1, -0.5) and the piece goes to (1.5, 1.5,
    // -1).
    piece.transform.setPosition({p.x - 0.5f, p.y + 0.5f, -1.0f});
}

float distanceBetween(kv::ObjectRef a, const kv::GameObject& b) {
    kv::GameObject* g = a.get();
    return g ? kv::Vec3::distance(g->transform.position(), b.transform.position()) : 1e30f;
}

kv::ObjectRef refOf(kv::GameObject* g) { return g ? g->ref() : kv::ObjectRef{}; }

// Does nothing for a null object or one without a box collider; other kinds of collider are left
// as they are.
void setColliderEnabled(kv::GameObject* g, bool on) {
    if (g)
        if (auto* c = g->getComponent<kv::BoxCollider>()) c->setEnabled(on);
}

void setMaterialColor(kv::GameObject* g, const kv::Color& c) {
    if (g)
        if (auto* r = g->getComponent<kv::Renderer>()) r->material.color = c;
}

void setMaterialAlpha(kv::GameObject* g, float alpha) {
    if (g)
        if (auto* r = g->getComponent<kv::Renderer>()) r->material.color.a = alpha;
}

void setMaterial(kv::GameObject* g, const kv::Material& m) {
    if (g)
        if (auto* r = g->getComponent<kv::Renderer>()) r->material = m;
}

void setLook(kv::GameObject* g, const std::string& look) {
    if (!g || look.empty()) return;
    if (auto* s = g->getComponent<kv::SpriteRenderer>())
        s->sprite = look;
    else if (auto* r = g->getComponent<kv::Renderer>())
        r->material.mainTexture = look;
}

void setActive(kv::ObjectRef o, bool on) {
    if (kv::GameObject* g = o.get()) g->setActive(on);
}

}  // namespace KitchenInput
