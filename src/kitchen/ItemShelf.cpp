/*
 * Keeps a shelf stocked: start fills it, and later presses refill one free place at a time.
 * emptyPos records which places are free, and the digit in an item's name ties the item to its
 * place: fill writes the name and marks the place taken, and freePlaceOf reads it back when the
 * item is served. With a restock time, Restock holds the new item out of reach and blocks further
 * items until the wait is over.
 */
#include "kitchen/ItemShelf.h"

#include <algorithm>
#include <cctype>


KV_REGISTER_COMPONENT(ShelfController)
KV_REGISTER_DERIVED(ShelfItem, HandedItem)

// ---- the shelf

void ShelfController::bindFields(kv::FieldBinder<ShelfController>& b) {
    b.field("emptyPositions", &ShelfController::emptyPositions)
        .field("emptyPos", &ShelfController::emptyPos)
        .field("hitInfo", &ShelfController::press)
        .field("restockTime", &ShelfController::restockTime)
        .field("isRestocking", &ShelfController::isRestocking);
    b.method("ManageClick", &ShelfController::ManageClick).method("SetInitial", &ShelfController::SetInitial);
}

// The shorter list decides: five flags with four positions make four places, so fill never indexes
// past either list.
size_t ShelfController::placeCount() const { return std::min(emptyPos.size(), emptyPositions.size()); }

void ShelfController::start() { SetInitial(); }
void ShelfController::update() { ManageClick(); }

void ShelfController::SetInitial() {
    // Places are freed first and then filled, so a place for which no item could be made stays
    // marked free.
    for (size_t i = 0; i < emptyPos.size(); ++i) emptyPos[i] = true;
    for (size_t i = 0; i < placeCount(); ++i) fill(i);
}

void ShelfController::ManageClick() {
    // Comes before the early returns so that the per-press state is updated in every frame,
    // including those without a press on the shelf.
    perPress.update();
    if (!KitchenInput::pressedOn(gameObject(), "sideRequest", press)) return;
    if (KitchenInput::itemInHand() || perPress.spent()) return;
    // The press is spent only if CreateNew accepts it; one refused by a full or restocking shelf
    // is not used up.
    if (CreateNew()) perPress.spend();
}

bool ShelfController::CreateNew() {
    if (isRestocking) return false;  // one item comes in at a time
    for (size_t i = 0; i < placeCount(); ++i)
        if (emptyPos[i]) {
            const kv::ObjectRef item = fill(i);
            if (restockTime > 0 && item) startRoutine(Restock(item));
            return true;
        }
    return false;  // a full shelf ignores the press
}

kv::ObjectRef ShelfController::fill(size_t place) {
    const kv::ObjectRef original = itemTemplate();
    if (!original) return {};
    const kv::ObjectRef item = kv::instantiate(original, emptyPositions[place]);
    kv::GameObject* g = item.get();
    if (!g) return {};
    g->name = itemName(place);
    g->transform.setParent(objectRef());
    // Marked taken only once the item exists; the early returns above leave the place free for a
    // later press.
    emptyPos[place] = false;
    return item;
}

// The coming item shows faded and out of reach (no collider to press) until it is in.
kv::Routine ShelfController::Restock(kv::ObjectRef item) {
    constexpr float kFaded = 0.35f;
    isRestocking = true;
    // Capturing by reference holds across the wait because item is a by-value parameter and so
    // lives as long as the routine itself.
    auto setReady = [&item](bool ready) {
        KitchenInput::setColliderEnabled(item.get(), ready);
        KitchenInput::setMaterialAlpha(item.get(), ready ? 1 : kFaded);
    };
    setReady(false);
    co_await kv::WaitForSeconds{restockTime};
    setReady(true);
    isRestocking = false;
}

bool ShelfController::freePlaceOf(const std::string& name) {
    // The place digit sits right behind the prefix: with a prefix of four characters, name[4]
    // being '3' gives place 3. A name that ends there, has no digit there or gives a place beyond
    // the list frees nothing.
    const size_t at = std::string(itemPrefix()).size();
    if (name.size() <= at || !std::isdigit(static_cast<unsigned char>(name[at]))) return false;
    const size_t place = static_cast<size_t>(name[at] - '0');
    if (place >= emptyPos.size()) return false;
    emptyPos[place] = true;
    return true;
}

// ---- the item

void ShelfItem::bindFields(kv::FieldBinder<ShelfItem>& b) { b.field("initPos", &ShelfItem::initPos); }

// fill has already set the item on its place, so this records where it returns when it is not
// served, replacing any value from the scene.
void ShelfItem::start() { initPos = transform().position(); }

void ShelfItem::update() {
    if (KitchenInput::isHeld()) ManageClicke();
}

void ShelfItem::OnCorrectlyServed() {
    const char* cls = shelfClass();
    // The shelf is reached through the parent, so the item must still be its child here; a null
    // class skips the lookup and no place is freed.
    kv::GameObject* shelf = cls ? transform().parent().get() : nullptr;
    if (auto* s = shelf ? dynamic_cast<ShelfController*>(shelf->getComponent(cls)) : nullptr) s->freePlaceOf(gameObject().name);
}
