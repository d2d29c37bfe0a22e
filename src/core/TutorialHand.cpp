#include "core/TutorialHand.h"

namespace {
TutorialHand* handOn(kv::ObjectRef hand) {
    kv::GameObject* g = hand.get();
    return g ? g->getComponent<TutorialHand>() : nullptr;
}
}  // namespace

void TutorialHand::stepDone(kv::ObjectRef hand) {
    if (!isThisTutorial) return;
    if (TutorialHand* h = handOn(hand)) {
        h->setSpriteShown(true);
        h->advance();
    }
}

void TutorialHand::plateStepDone(kv::ObjectRef hand) {
    if (TutorialHand* h = handOn(hand)) h->advance();
}

void TutorialHand::hideWhileWaiting(kv::ObjectRef hand) {
    if (isThisTutorial) hide(hand);
}

void TutorialHand::hide(kv::ObjectRef hand) {
    // A first-time hint keeps its hand until its own gesture is done: a cup still brewing from the
    // hint before must not take it away.
    if (hintHoldsLevel) return;
    if (TutorialHand* h = handOn(hand)) h->setSpriteShown(false);
}
