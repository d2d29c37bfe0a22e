#include "kitchen/KitchenPlayer.h"

#include "core/TutorialHand.h"
#include "kitchen/PlayerMoves.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace kv {

bool screenPointOfWorld(const Vec3& world, Vec2& out) {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    const Vec3 s = cam->worldToScreenPoint(world);
    out = {s.x, s.y};
    return true;
}

bool screenPointOfWidget(World& world, const std::string& objectName, Vec2& out) {
    GameObject* g = world.find(objectName);
    Rect r;
    if (!g || !uiScreenRect(*g, r)) return false;
    out = r.centre();
    return true;
}

namespace {

// The point the hand names (its picture sits 50 pixels right of and below it), on screen.
Vec2 handPoint(const GameObject& hand, const Vec3& shown) {
    const Vec3 local{shown.x - 50, shown.y + 50, shown.z};
    const GameObject* parent = hand.transform.parent().get();
    return uiCanvasPoint(parent ? parent->transform.transformPoint(local) : local);
}

}  // namespace

bool followTutorial(World& w, Gesture& out, bool& wait) {
    wait = false;
    if (GameObject* presenter = w.find("GameCharacter"); presenter && presenter->activeInHierarchy()) {
        Vec2 p;
        if (screenPointOfWidget(w, "StartButton", p)) {
            out = {p, p, "tap the presenter's start button"};
            return true;
        }
    }
    // The intro, and a tutorial level until its start button, wall the kitchen off.
    if (introWallUp(w)) {
        wait = true;
        return false;
    }
    // A station's first-time hint is followed as a tutorial is: it holds the level until done.
    if (!TutorialHand::isThisTutorial && !TutorialHand::hintHoldsLevel) return false;
    GameObject* handObject = w.find("HelpHand");
    const TutorialHand* hand = handObject ? handObject->getComponent<TutorialHand>() : nullptr;
    // A tutorial of the presenter's message alone (no hand) is played as any other level, as is
    // the rest of a level once its tutorial dish is served (the hand gone).
    if (!hand) return false;
    const TutorialHand::Pointing pointing = hand->pointing();
    if (pointing.dish.empty()) {
        wait = TutorialHand::hintHoldsLevel;  // between two hints
        return false;
    }
    if (!pointing.shown) {  // the hand waits for a machine, or for the piece in hand to be let go
        wait = true;
        return false;
    }
    out = {handPoint(*handObject, pointing.from), handPoint(*handObject, pointing.to),
           "follow the hand, step " + std::to_string(pointing.step)};
    return true;
}

}  // namespace kv
