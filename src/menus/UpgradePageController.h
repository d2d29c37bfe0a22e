// The upgrade page ("UpgradeScene"). Its close button goes back to where the page was opened:
// the main menu, or the restaurant level map from a level.
#pragma once
#include "platform/engine.h"

class UpgradePageController : public kv::Component {
    KV_COMPONENT(UpgradePageController)
public:
    static void bindFields(kv::FieldBinder<UpgradePageController>& b);
    void OnCrossClicked();
};
