/*
 * Registers the four racks and their item, and binds each rack's template and its fill and create
 * calls by name. The shelf work is inherited, so the racks differ just in their templates and
 * names. An item points back at its rack through a class name picked from its flags.
 */
#include "themes/bakery/Racks.h"

KV_REGISTER_DERIVED(CakeController, ShelfController)
KV_REGISTER_DERIVED(DonutController, ShelfController)
KV_REGISTER_DERIVED(PastryController, ShelfController)
KV_REGISTER_DERIVED(IceCreamController, ShelfController)
KV_REGISTER_DERIVED(BakeryItemsMover, ShelfItem)

void CakeController::bindFields(kv::FieldBinder<CakeController>& b) {
    b.field("cake", &CakeController::cake);
    b.method("SetInitialCake", &CakeController::SetInitialCake).method("CreateNewCake", &CakeController::CreateNewCake);
}

void DonutController::bindFields(kv::FieldBinder<DonutController>& b) {
    b.field("donut", &DonutController::donut);
    b.method("SetInitialDonut", &DonutController::SetInitialDonut)
        .method("CreateNewDonut", &DonutController::CreateNewDonut);
}

void PastryController::bindFields(kv::FieldBinder<PastryController>& b) {
    b.field("pastry", &PastryController::pastry);
    // The donut rack binds the same method name; each binding belongs to its own class, so this
    // one fills the pastry rack.
    b.method("SetInitialDonut", &PastryController::SetInitialDonut)
        .method("CreateNewPastry", &PastryController::CreateNewPastry);
}

void IceCreamController::bindFields(kv::FieldBinder<IceCreamController>& b) {
    b.field("iceCream", &IceCreamController::iceCream);
    b.method("SetInitialIceCream", &IceCreamController::SetInitialIceCream)
        .method("CreateNewIceCream", &IceCreamController::CreateNewIceCream);
}

void BakeryItemsMover::bindFields(kv::FieldBinder<BakeryItemsMover>& b) {
    b.field("isIceCream", &BakeryItemsMover::isIceCream)
        .field("isPastry", &BakeryItemsMover::isPastry)
        .field("isDonut", &BakeryItemsMover::isDonut)
        .field("isCake", &BakeryItemsMover::isCake);
}

// These strings repeat the class names registered above and the compiler does not check them:
// renaming a rack means changing its string here too.
const char* BakeryItemsMover::shelfClass() const {
    if (isIceCream) return "IceCreamController";
    if (isDonut) return "DonutController";
    if (isPastry) return "PastryController";
    if (isCake) return "CakeController";
    return nullptr;  // an item of no rack frees nothing
}
