// The shelf-and-item pattern: a shelf with a fixed number of places, each holding one ready item
// (a watermelon, a coconut, a cake). The shelf is full when the level starts; the player drags an
// item to a customer through the side-request hand-over; a served item frees its place, and a
// press on the shelf puts a new item on the lowest free place. A shelf with a restock time brings
// that item in over so many seconds (a cake baking, a coconut fetched): it shows faded and cannot
// be picked up meanwhile, and the shelf takes no other press until it is in.
//
// What a kitchen gives: a shelf class deriving from ShelfController (its template field under its own
// name, and the prefix its items are named with: the place number follows it, and is read back
// from that one character, so a shelf has at most ten places), and an item class deriving from
// ShelfItem (where it is carried, its pick-up sound, and which shelf class it frees a place on).
// docs/kitchens.md shows both.
#pragma once
#include <string>
#include <vector>

#include "core/BoolListCodec.h"
#include "kitchen/KitchenInput.h"
#include "kitchen/HandedItem.h"
#include "platform/engine.h"

// A list of one entry per shelf place: at most kMaxPlaces entries, which the scene loader holds
// to (a longer list is refused, naming the field).
template <class T>
struct ShelfPlaces : std::vector<T> {
    static constexpr size_t kMaxPlaces = 10;  // a place is one digit of its item's name
    using std::vector<T>::vector;
};

namespace kv {
template <class T>
struct FieldCodec<ShelfPlaces<T>> {
    static const char* typeName() { return FieldCodec<std::vector<T>>::typeName(); }
    static void save(const ShelfPlaces<T>& v, Json& out) { FieldCodec<std::vector<T>>::save(v, out); }
    static bool load(ShelfPlaces<T>& v, const Json& j, LoadContext& ctx, std::string& err) {
        if (isJsonList(j) && jsonListSize(j) > ShelfPlaces<T>::kMaxPlaces) {
            err = "a shelf has at most " + std::to_string(ShelfPlaces<T>::kMaxPlaces) +
                  " places (its items carry the place as one digit), got " + std::to_string(jsonListSize(j));
            return false;
        }
        return FieldCodec<std::vector<T>>::load(v, j, ctx, err);
    }
    static void copy(ShelfPlaces<T>& d, const ShelfPlaces<T>& s, const RefRemap&) { d = s; }
};
}  // namespace kv

class ShelfController : public kv::Component {
    KV_COMPONENT(ShelfController)
public:
    ShelfPlaces<kv::Vec3> emptyPositions;  // world position of each place
    ShelfPlaces<bool> emptyPos;            // true while the place is free
    KitchenInput::PressState press;
    KitchenInput::OneItemPerPress perPress;
    float restockTime = 0;    // seconds a new item takes to come in (0: at once)
    bool isRestocking = false;  // an item is coming in

    static void bindFields(kv::FieldBinder<ShelfController>& b);

    void start() override;   // fills every place
    void update() override;  // ManageClick

    void ManageClick();
    // Fills every place (the level starts with a full shelf).
    void SetInitial();
    // Puts an item on the lowest free place, ready after `restockTime`; false when the shelf is
    // full or still bringing one in.
    bool CreateNew();
    // Frees the place an item of this shelf was named after; false when the name names none.
    bool freePlaceOf(const std::string& itemName);

    // The number of places (both lists cover them).
    size_t placeCount() const;
    // The name of the item at `place`: the prefix and the place's digit.
    std::string itemName(size_t place) const { return std::string(itemPrefix()) + std::to_string(place); }
    // The template of the shelf's items.
    virtual kv::ObjectRef itemTemplate() const = 0;

protected:
    virtual const char* itemPrefix() const = 0;

private:
    kv::ObjectRef fill(size_t place);
    kv::Routine Restock(kv::ObjectRef item);
};

// An item of a shelf: it rests on its place and frees that place when served.
class ShelfItem : public HandedItem {
    KV_COMPONENT(ShelfItem)
public:
    kv::Vec3 initPos;  // its place on the shelf, taken before the first frame

    static void bindFields(kv::FieldBinder<ShelfItem>& b);

    void start() override;
    void update() override;
    void OnCorrectlyServed() override;

protected:
    kv::Vec3 restingPlace() const override { return initPos; }
    // The class of the shelf (on the item's parent) this item frees its place on; null for none.
    virtual const char* shelfClass() const = 0;
};
