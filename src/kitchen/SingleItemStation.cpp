/*
 * Walks the object's components in order; the first that casts to SingleItemStation wins.
 */
#include "kitchen/SingleItemStation.h"

#include "platform/engine.h"

SingleItemStation* SingleItemStation::on(const kv::GameObject* g) {
    if (!g) return nullptr;
    for (const auto& c : g->components())
        if (auto* s = dynamic_cast<SingleItemStation*>(c.get())) return s;
    return nullptr;
}
