#pragma once

#include "platform/engine.h"

// A station whose children are pans: one pan below level 10, two up to level 20, three after.
class PanController : public kv::Component {
    KV_COMPONENT(PanController)
public:
    int maxChild = 3;
    static void bindFields(kv::FieldBinder<PanController>& b);
    void awake() override;
    void ShowHidePan();
};
