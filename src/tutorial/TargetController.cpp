/*
 * Fills in two labels and plays a sequence that runs by itself: the end of the grow tween calls
 * AnimateOut, and the end of the shrink tween calls DeActivatePanel.
 */
#include "tutorial/TargetController.h"

#include "core/Labels.h"
#include "platform/tween.h"

void TargetController::bindFields(kv::FieldBinder<TargetController>& b) {
    b.field("target", &TargetController::target).field("targetText", &TargetController::targetText);
    b.method("AnimateOut", &TargetController::AnimateOut).method("DeActivatePanel", &TargetController::DeActivatePanel);
}

void TargetController::AnimateInto(const std::string& text) {
    setLabelKey(target, {"hud.target"});
    setLabelText(targetText, text);
    kv::Tween::scaleTo(gameObject(), {1, 1, 1},
                       {.time = 0.8f, .delay = 0.2f, .ease = kv::Ease::OutBounce, .onComplete = "AnimateOut", .target = this});
}

void TargetController::AnimateOut() {
    // The delay is the reading time: full size at 1.0 s after AnimateInto, shrinking from 2.5 s,
    // done at about 3.3 s.
    kv::Tween::scaleTo(gameObject(), {0.01f, 0.01f, 0.01f},
                       {.time = 0.8f, .delay = 1.5f, .ease = kv::Ease::InBounce, .onComplete = "DeActivatePanel",
                        .target = this});
}

void TargetController::DeActivatePanel() { gameObject().setActive(false); }

KV_REGISTER_COMPONENT(TargetController)
