/*
 * Pops in the earned stars by enabling the scale tweens on the first children, in child order.
 */
#include "level/StarHandler.h"

#include "platform/ui.h"

void StarHandler::bindFields(kv::FieldBinder<StarHandler>& b) {
    b.field("_thisCount", &StarHandler::_thisCount);
    b.method("SetStarNow", &StarHandler::SetStarNow);
}

void StarHandler::SetStarHere(int _count) {
    _thisCount = _count;
    // A count above the number of children stops at the last child.
    for (int i = 0; i < _count && i < transform().childCount(); ++i)
        if (auto* pop = transform().child(i)->getComponent<kv::UITweenScale>()) pop->setEnabled(true);
}

void StarHandler::SetStarNow() { SetStarHere(_thisCount); }

KV_REGISTER_COMPONENT(StarHandler)
