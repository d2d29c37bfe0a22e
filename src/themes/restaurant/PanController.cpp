/*
 * Sets how many pans a station shows for the current level, by hiding the first maxChild children
 * and then showing the leading ones.
 */
#include "themes/restaurant/PanController.h"

#include "core/Globals.h"

KV_REGISTER_COMPONENT(PanController)

void PanController::bindFields(kv::FieldBinder<PanController>& b) {
    b.field("maxChild", &PanController::maxChild);
    b.method("ShowHidePan", &PanController::ShowHidePan);
}

void PanController::awake() { ShowHidePan(); }

void PanController::ShowHidePan() {
    const int children = transform().childCount();
    for (int i = 0; i < maxChild && i < children; ++i) transform().child(i)->setActive(false);
    kv::Store::setInt("frypanunlock", 1);
    kv::Store::setInt("hotdogpanunlock", 1);
    const int level = Globals::currentLavel;
    // Level 9 gives 1, levels 10 and 20 give 2, level 21 gives 3.
    const int shown = level < 10 ? 1 : (level > 20 ? 3 : 2);
    for (int i = 0; i < shown && i < children; ++i) transform().child(i)->setActive(true);
}
