/*
 * Supplies what the shared shelf and item classes leave open for the fruit: the bound templates,
 * the pick-up sound and the name of the shelf class a fruit belongs to.
 */
#include "themes/seabeach/FruitShelves.h"

#include "core/Sound.h"

KV_REGISTER_DERIVED(WaterMelonController, ShelfController)
KV_REGISTER_DERIVED(CoconutFactoryController, ShelfController)
KV_REGISTER_DERIVED(SeaBeachItemMover, ShelfItem)

void WaterMelonController::bindFields(kv::FieldBinder<WaterMelonController>& b) {
    b.field("waterMelon", &WaterMelonController::waterMelon);
}

void CoconutFactoryController::bindFields(kv::FieldBinder<CoconutFactoryController>& b) {
    b.field("coconut", &CoconutFactoryController::coconut);
}

void SeaBeachItemMover::bindFields(kv::FieldBinder<SeaBeachItemMover>& b) {
    b.field("isWaterMelon", &SeaBeachItemMover::isWaterMelon)
        .field("isCoconut", &SeaBeachItemMover::isCoconut)
        .field("_sound", &SeaBeachItemMover::_sound);
}

void SeaBeachItemMover::playPickUpSound() { playCue(gameObject(), _sound); }

const char* SeaBeachItemMover::shelfClass() const {
    // The names must be spelt exactly like the controller classes registered above. If both flags
    // are set, the watermelon shelf wins.
    if (isWaterMelon) return "WaterMelonController";
    if (isCoconut) return "CoconutFactoryController";
    return nullptr;  // a fruit of neither shelf frees nothing
}
