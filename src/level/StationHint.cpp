#include "level/StationHint.h"

#include <algorithm>

#include "core/Globals.h"
#include "kitchen/CookingDevice.h"
#include "kitchen/SingleItemStation.h"

KV_REGISTER_COMPONENT(StationHint)

void StationHint::bindFields(kv::FieldBinder<StationHint>& b) {
    using C = StationHint;
    b.field("products", &C::products)
        .field("from", &C::from)
        .field("to", &C::to)
        .field("doneAt", &C::doneAt)
        .field("text", &C::text)
        .field("storeKey", &C::storeKey);
}

bool StationHint::dueInLevel() const {
    if (storeKey.empty() || kv::Store::getInt(storeKey) == 1) return false;
    const kv::GameObject* start = from.get();
    if (!start || !start->activeInHierarchy()) return false;
    // The level's table holds product id + 1.
    const std::vector<int>* table = Globals::productTable(Globals::currentTheme, Globals::currentLavel);
    if (!table) return false;
    return std::any_of(products.begin(), products.end(), [&](int id) {
        return std::find(table->begin(), table->end(), id + 1) != table->end();
    });
}

namespace {
bool atWork(const kv::GameObject* g) {
    if (!g) return false;
    if (const SingleItemStation* station = SingleItemStation::on(g)) return station->isBusy();
    if (const CookingDevice* device = g->getComponent<CookingDevice>()) return !device->isEmpty;
    return false;
}
}  // namespace

bool StationHint::gestureWorked() const {
    if (doneAt.empty()) return atWork(to.get());
    return std::any_of(doneAt.begin(), doneAt.end(), [](kv::ObjectRef r) { return atWork(r.get()); });
}

// Written to the file at once: a hint learnt is not shown again even when the level is never
// finished (the app closed in the middle). Nothing else of the level waits in the store yet, as
// no customer has come; the level's own changes are held for its end again.
void StationHint::remember() const {
    kv::Store::setInt(storeKey, 1);
    kv::Store::commit();
    kv::Store::hold();
}
