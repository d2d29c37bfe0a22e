// The target pop-up at the start of a level: it bounces in with the money target, stays a moment
// and shrinks away.
#pragma once
#include <string>

#include "platform/engine.h"

class TargetController : public kv::Component {
    KV_COMPONENT(TargetController)
public:
    kv::ObjectRef target;      // text mesh: the caption
    kv::ObjectRef targetText;  // text mesh: the amount

    static void bindFields(kv::FieldBinder<TargetController>& b);

    // Called by the level driver at level start with the target amount.
    void AnimateInto(const std::string& text);
    void AnimateOut();
    void DeActivatePanel();
};
