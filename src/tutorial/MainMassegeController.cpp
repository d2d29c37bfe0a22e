/*
 * Drives a message panel through a chain of tweens and clicks. AnimateIn scales it up, and the
 * tween's end calls SetStringAnimation, which shows one message per call. When the messages run
 * out, or on a skip, AnimateOut shrinks the panel and HidePanel loads the next scene. The
 * onComplete strings use names that bindFields registers, so the two must stay in step.
 */
#include "tutorial/MainMassegeController.h"

#include "core/Labels.h"
#include "core/StoreKeys.h"
#include "platform/tween.h"
#include "platform/ui.h"

kv::PerWorld<bool> MainMassegeController::canShowPopUp{false};

void MainMassegeController::bindFields(kv::FieldBinder<MainMassegeController>& b) {
    using C = MainMassegeController;
    b.field("messege", &C::messege)
        .field("messegeUILable", &C::messegeUILable)
        .field("index", &C::index)
        .field("counter", &C::counter);
    b.staticField("canShowPopUp", &C::canShowPopUp);
    b.method("AnimateIn", &C::AnimateIn)
        .method("AnimateOut", &C::AnimateOut)
        .method("SetStringAnimation", &C::SetStringAnimation)
        .method("HidePanel", &C::HidePanel)
        .method("OnNextClicked", &C::OnNextClicked)
        .method("OnSkipClicked", &C::OnSkipClicked);
}

// Zero scale keeps the panel invisible while its object stays active.
void MainMassegeController::awake() { transform().setLocalScale({0, 0, 1}); }

void MainMassegeController::start() {
    index = 0;
    counter = kv::Store::getInt(StoreKeys::msgCounter);
}

void MainMassegeController::AnimateIn() {
    // counter is the value start read, so start has to run first. With 2 stored the panel still
    // opens and stores 3; after the next start it stays shut.
    if (counter >= kMaxPopUps || !canShowPopUp) return;
    canShowPopUp = false;
    kv::Tween::scaleTo(gameObject(), {1, 1, 1},
                       {.time = 1, .ease = kv::Ease::InBounce, .onComplete = "SetStringAnimation", .target = this});
    kv::Store::setInt(StoreKeys::msgCounter, kv::Store::getInt(StoreKeys::msgCounter) + 1);
}

void MainMassegeController::SetStringAnimation() {
    setTypewriter(false);
    // With two messages the third call finds index 2 and closes the panel; an empty list closes it
    // on the first call.
    if (index >= static_cast<int>(messege.size())) {
        AnimateOut();
        return;
    }
    setLabelKey(messegeUILable, messege[index]);
    ++index;
    setTypewriter(true);
}

void MainMassegeController::AnimateOut() {
    kv::Tween::scaleTo(gameObject(), {0, 0, 0},
                       {.time = 1, .ease = kv::Ease::InBounce, .onComplete = "HidePanel", .target = this});
}

void MainMassegeController::HidePanel() {
    gameObject().setActive(false);
    kv::Scenes::load("SelectTheme");
}

// Off, the label shows its whole text; on again, it types the new text from the first letter.
void MainMassegeController::setTypewriter(bool on) {
    kv::GameObject* label = messegeUILable.get();
    auto* typewriter = label ? label->getComponent<kv::UITypewriter>() : nullptr;
    if (!typewriter) return;
    typewriter->setEnabled(on);
    if (on) typewriter->restart();
}

KV_REGISTER_COMPONENT(MainMassegeController)
