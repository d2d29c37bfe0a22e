/*
 * Answers what a simulated finger can do on the current screen by reading live components, and
 * writes the result into a Gesture. The shelf refill builds on the other functions: it filters
 * shelves by what a press can reach, then passes the chosen place to the drag helper for
 * projection to the screen.
 */
#include "kitchen/PlayerMoves.h"

#include <algorithm>

#include "core/Globals.h"
#include "kitchen/ItemShelf.h"

namespace kv {

bool pressable(const GameObject& g) {
    auto* c = g.getComponent<BoxCollider>();
    return g.activeInHierarchy() && c && c->enabled();
}

bool introWallUp(World& w) {
    GameObject* wall = w.find("Wall");
    return wall && pressable(*wall);
}

bool worldDrag(const Vec3& from, const Vec3& to, const std::string& what, Gesture& out, float hold) {
    out.what = what;
    out.hold = hold;
    // `out.what` and `out.hold` are already written when this fails, so use `out` only on true.
    return screenPointOfWorld(from, out.from) && screenPointOfWorld(to, out.to);
}

bool offeredInLevel(int product) {
    // The level's table holds product id + 1.
    const std::vector<int>* table = Globals::productTable(Globals::currentTheme, Globals::currentLavel);
    // Product 4 is offered when the table contains 5; without a table nothing is offered.
    return table && std::find(table->begin(), table->end(), product + 1) != table->end();
}

namespace {

int productOfShelf(const ShelfController& shelf) {
    const GameObject* t = shelf.itemTemplate().get();
    const auto* item = t ? t->getComponent<HandedItem>() : nullptr;
    return item ? item->productId : -1;
}

bool readyOnShow(World& w, int product) {
    for (HandedItem* item : onShow<HandedItem>(w))
        if (item->productId == product && pressable(item->gameObject())) return true;
    return false;
}

}  // namespace

bool refillShelf(World& w, Gesture& out, const std::vector<int>* onlyFor) {
    for (ShelfController* shelf : onShow<ShelfController>(w)) {
        if (!pressable(shelf->gameObject()) || shelf->isRestocking) continue;
        if (onlyFor) {
            const int product = productOfShelf(*shelf);
            if (std::find(onlyFor->begin(), onlyFor->end(), product) == onlyFor->end() || readyOnShow(w, product))
                continue;
        }
        for (size_t i = 0; i < shelf->placeCount(); ++i)
            if (shelf->emptyPos[i]) {
                const Vec3 at = shelf->emptyPositions[i];
                // Start and end are equal, so this is a tap; a failed projection ends the search
                // without trying another shelf.
                return worldDrag(at, at, "refill " + shelf->gameObject().name, out);
            }
    }
    return false;
}

}  // namespace kv
