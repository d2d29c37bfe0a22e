/*
 * Makes a ready or raw piece when its dispenser is pressed and marks the hand as full. Two guards
 * limit this: itemIsInHand is shared by all dispensers and blocks a new piece while one is
 * carried, while canCreate belongs to one dispenser and is the cooldown that reactivate ends. Both
 * create methods set the two guards first, then clone through makePiece, play the sound and start
 * the cooldown.
 */
#include "kitchen/IngredientsController.h"

#include "core/LevelSession.h"
#include "core/Sound.h"
#include "core/ThemeDescription.h"
#include "kitchen/ProductMover.h"

KV_REGISTER_COMPONENT(IngredientsController)


void IngredientsController::bindFields(kv::FieldBinder<IngredientsController>& b) {
    b.staticField("itemIsInHand", &IngredientsController::itemIsInHand);
    b.field("ingredientsArray", &IngredientsController::ingredientsArray)
        .field("ingredientsArrayHomeTheme", &IngredientsController::ingredientsArrayHomeTheme)
        .field("factoryID", &IngredientsController::factoryID)
        .field("needsProcess", &IngredientsController::needsProcess)
        .field("delayTime", &IngredientsController::delayTime)
        .field("canCreate", &IngredientsController::canCreate)
        .field("itemPick", &IngredientsController::itemPick)
        .field("prod", &IngredientsController::prod)
        .field("hitInfo", &IngredientsController::press);  // the ray and its hit
}

void IngredientsController::awake() {
    delayTime = 1;  // one piece a second, whatever the scene says
    // The flag is shared, so a value left true would make every dispenser ignore presses.
    itemIsInHand = false;
}

void IngredientsController::update() {
    managePlayerDrag();
    KitchenInput::releaseLockIfReleased();
}

void IngredientsController::managePlayerDrag() {
    if (!KitchenInput::pressedOn(gameObject(), "ingredient", press)) return;
    if (itemIsInHand) return;
    if (needsProcess)
        createRawIngredient();
    else
        createIngredient();
}

kv::ObjectRef IngredientsController::makePiece(const std::vector<kv::ObjectRef>& templates, const kv::Vec3& euler,
                                               bool raw) {
    // Ids count from 1 and the list from 0, so id 3 takes templates[2]. An id of 0, one past the
    // end of the list or an unset entry yields a null reference instead of a piece.
    const int index = factoryID - 1;
    if (index < 0 || index >= static_cast<int>(templates.size()) || !templates[index]) return {};
    const kv::Vec3 p = transform().position();
    kv::ObjectRef clone = kv::instantiate(templates[index], {p.x, p.y, p.z - 1}, euler);
    kv::GameObject* g = clone.get();
    // The name is built from the template's, so it does not depend on how instantiate names a
    // clone; raw pieces differ by the suffix.
    g->name = templates[index]->name + (raw ? "-RAW" : "");
    // Rays pass through a carried piece, so the finger finds the plate or grill below it.
    KitchenInput::setColliderEnabled(g, false);
    if (auto* mover = g->getComponent<ProductMover>()) {
        // The piece takes over this dispenser's id, and its need for cooking comes from the method
        // that made it, not from the template's own setting.
        mover->factoryID = factoryID;
        mover->needsProcess = raw;
    }
    return clone;
}

void IngredientsController::createIngredient() {
    // Tested before anything changes, so a press during the cooldown or after the end of the level
    // leaves both guards as they were.
    if (!canCreate || LevelSession::gameIsFinished) return;
    canCreate = false;
    itemIsInHand = true;
    // Sauce bottles pour at a slant.
    const bool sauce = gameObject().name == "Saucce" || gameObject().name == "WhiteSauce";
    makePiece(ingredientsArray, sauce ? kv::Vec3{0, 0, 120} : kv::Vec3{}, false);
    playSfx(itemPick);
    startRoutine(reactivate());
}

void IngredientsController::createRawIngredient() {
    if (!canCreate || LevelSession::gameIsFinished) return;
    canCreate = false;
    itemIsInHand = true;
    const ThemeDescription& theme = ThemeDescription::current();
    // rawPieces is a pointer to a member list, applied to this dispenser, so the theme chooses
    // which of its lists is used; a theme without one falls back to ingredientsArray.
    prod = makePiece(theme.rawPieces ? this->*theme.rawPieces : ingredientsArray, {}, true);
    playSfx(itemPick);
    startRoutine(reactivate());
}

kv::Routine IngredientsController::reactivate() {
    // Ends the cooldown only. If a piece is carried for 3 seconds, canCreate is true again after
    // 1, but itemIsInHand still refuses presses until it is cleared.
    co_await kv::WaitForSeconds{delayTime};
    canCreate = true;
}

void IngredientsController::playSfx(const kv::SoundClip& clip) { playCue(gameObject(), clip); }
