#include "level/StationHints.h"

#include "core/HandOver.h"
#include "core/Labels.h"
#include "core/TutorialHand.h"
#include "platform/physics.h"
#include "platform/ui.h"

KV_REGISTER_COMPONENT(StationHints)

void StationHints::bindFields(kv::FieldBinder<StationHints>& b) {
    using C = StationHints;
    b.staticField("hintHoldsLevel", &TutorialHand::hintHoldsLevel);
    b.field("levelDriver", &C::levelDriver)
        .field("hand", &C::hand)
        .field("panel", &C::panel)
        .field("label", &C::label)
        .field("due", &C::due)
        .field("showing", &C::showing);
}

// After every object has woken: the mode and the level's products are chosen, the bought extras
// shown or hidden.
void StationHints::start() {
    if (kv::GameObject* p = panel.get()) p->setActive(false);
    due.clear();
    // A tutorial level teaches its own dish with the hand; a hint would take the hand from it.
    if (TutorialHand::isThisTutorial || !hand.get()) return;
    for (int i = 0; i < transform().childCount(); ++i) {
        kv::GameObject* child = transform().child(i);
        const StationHint* hint = child ? child->getComponent<StationHint>() : nullptr;
        if (hint && hint->dueInLevel()) due.push_back(child->ref());
    }
    TutorialHand::hintHoldsLevel = !due.empty();
}

void StationHints::update() {
    MainGameController* driver = levelDriver.get();
    HelpHandController* h = hand.get();
    if (!driver || !h || !driver->startGamePlay) return;  // the intro's wall is still up
    kv::GameObject* current = showing.get();
    StationHint* hint = current ? current->getComponent<StationHint>() : nullptr;
    if (!hint) {
        if (!due.empty()) showNext();
        return;
    }
    if (hint->gestureWorked()) {
        finish(*hint);
        return;
    }
    // A machine started by hand (the popcorn machine) takes the hand's picture away: while the
    // gesture is not done it comes back as soon as nothing is in hand.
    if (!HeldItemLock::itemIsInHand) h->setSpriteShown(true);
}

void StationHints::showNext() {
    kv::GameObject* next = due.front().get();
    due.erase(due.begin());
    const StationHint* hint = next ? next->getComponent<StationHint>() : nullptr;
    if (!hint) return;
    showing = next->ref();
    hand->showLesson(next->name, handPointAt(hint->from), handPointAt(hint->to));
    if (kv::GameObject* p = panel.get()) p->setActive(true);
    setLabelKey(label, hint->text);
}

void StationHints::finish(StationHint& hint) {
    hint.remember();
    showing = {};
    hand->endLesson();
    if (!due.empty()) return;  // the next one shows in the next frame
    if (kv::GameObject* p = panel.get()) p->setActive(false);
    TutorialHand::hintHoldsLevel = false;
}

// The point the hand names for an object, in the hand's own UI coordinates: the middle of what
// a press hits (its collider), else its position.
kv::Vec3 StationHints::handPointAt(kv::ObjectRef target) const {
    const kv::GameObject* g = target.get();
    const kv::Camera* camera = kv::Camera::main();
    if (!g || !camera) return {};
    const auto* box = g->getComponent<kv::BoxCollider>();
    const kv::Vec3 screen = camera->worldToScreenPoint(box ? box->worldCenter() : g->transform.position());
    const kv::Vec3 ui = kv::uiWorldPoint({screen.x, screen.y});
    const kv::GameObject* canvas = hand->gameObject().transform.parent().get();
    kv::Vec3 local = canvas ? canvas->transform.inverseTransformPoint(ui) : ui;
    local.z = 0;
    return local;
}

// Leaving the scene in the middle of a hint must not hold the next level.
void StationHints::onDestroy() { TutorialHand::hintHoldsLevel = false; }
