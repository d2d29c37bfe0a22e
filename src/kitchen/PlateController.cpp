/*
 * Gathers pieces into a dish, matches them against the kitchen's recipes and runs the drag that
 * serves or empties the plate. recordPiece stores each piece with its id, CheckForFinalProcess
 * compares the ids and swaps the pieces for a finished model, and the ids go to a customer on
 * release. The drag is a routine that a press starts from update and that repeats each frame until
 * the finger is up. The plate's content is mirrored in LevelSession's delivery queue, so both have
 * to change together.
 */
#include "kitchen/PlateController.h"

#include <algorithm>
#include <map>

#include "core/HandOver.h"
#include "core/LevelSession.h"
#include "core/Refusal.h"
#include "core/Sound.h"
#include "core/ThemeDescription.h"
#include "core/TutorialHand.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/TrashBinController.h"

KV_REGISTER_COMPONENT(PlateController)

namespace {

// Where the kitchens' recipe fields sit among the plate's fields.
constexpr const char* kRecipeIdsPlace = "recipeIds";
constexpr const char* kRecipeModelsPlace = "recipeModels";

// Every registered recipe's number and dish, by number.
std::map<int, std::string>& recipeDishes() {
    // Built on first use, because addRecipe is called from static initialisers in other files,
    // whose order across files is not fixed.
    static std::map<int, std::string> dishes;
    return dishes;
}

}  // namespace

using PC = PlateController;

// The two place marks must use the same keys as addRecipe, which inserts the kitchens' recipe
// fields there.
void PlateController::bindFields(kv::FieldBinder<PlateController>& b) {
    b.staticField("canDeliverOrder", &PC::canDeliverOrder);
    b.field("initialPosition", &PC::initialPosition)
        .field("trashbin", &PC::trashbin)
        .field("trashSfx", &PC::trashSfx)
        .field("refuseSfx", &PC::refuseSfx)
        .field("itemOnPlate", &PC::itemOnPlate)
        .field("deliveredProduct", &PC::deliveredProduct)
        .field("IngredientsList", &PC::IngredientsList)
        .place(kRecipeIdsPlace)
        .place(kRecipeModelsPlace)
        .field("itemToMake", &PC::itemToMake)
        .field("_Pos", &PC::_Pos)
        .field("hitInfo", &PC::press);  // the last ray and its hit
    b.method("CheckForFinalProcess", &PC::CheckForFinalProcess)
        .method("ClearPlate", &PC::ClearPlate)
        .method("resetPosition", &PC::resetPosition)
        .method("ResetPlateToInitial", &PC::ResetPlateToInitial);
}

// The ids, the model and the dish share one number, which is how a match on the ids leads to its
// model. Returning the number gives a static initialiser a value to store.
int PlateController::addRecipe(int number, const char* dish, const char* idsField, const char* modelField) {
    kv::addSlotField("PlateController", kRecipeIdsPlace, number, idsField, &PC::recipeIds, number);
    kv::addSlotField("PlateController", kRecipeModelsPlace, number, modelField, &PC::recipeModels, number);
    recipeDishes()[number] = dish;
    return number;
}

void PlateController::awake() {
    // Opens delivery again in case an earlier reactivate never finished and left the flag false.
    canDeliverOrder = true;
    initialPosition = transform().position();
    ClearPlate();
    itemToMake = "";
}

void PlateController::start() {
    trashbin = KitchenInput::refOf(kv::findWithTag("trashbin"));
}

void PlateController::update() { manageDeliveryDrag(); }

// ---- dish assembly

void PlateController::recordPiece(kv::ObjectRef piece, int ingredientId) {
    // These updates belong together: a piece and its id share an index in the two lists, and the
    // level's queue repeats the count and ids. emptyContent undoes them all.
    LevelSession::deliveryQueueItems += 1;
    itemOnPlate += 1;
    IngredientsList.push_back(piece);
    deliveredProduct.push_back(ingredientId);
    LevelSession::deliveryQueueItemsContent->push_back(ingredientId);
}

void PlateController::CheckForFinalProcess() {
    for (int recipe : ThemeDescription::current().plateRecipes) {
        const std::vector<int>& ids = recipeIds.value(recipe);
        if (ids.size() != deliveredProduct.size()) continue;
        // Placing order matters. If plateRecipes lists {1, 2} before {1, 3}, a plate holding {1,
        // 3} shows no model: the sizes agree at {1, 2}, the ids differ, and the return ends the
        // search.
        if (ids == deliveredProduct) showFinished(recipeModels.value(recipe));
        return;
    }
}

// Looks through all registered recipes, not just those in plateRecipes, and ignores both placing
// order and what the plate already holds.
bool PlateController::dishTakes(const std::string& dish, int ingredientId) const {
    for (const auto& [recipe, recipeDish] : recipeDishes()) {
        const std::vector<int>& ids = recipeIds.value(recipe);
        if (recipeDish == dish && std::find(ids.begin(), ids.end(), ingredientId) != ids.end()) return true;
    }
    return false;
}

// The pieces are only made invisible. They stay in the list so that emptyContent can destroy them
// later.
void PlateController::showFinished(kv::ObjectRef model) {
    for (kv::ObjectRef piece : IngredientsList)
        if (kv::GameObject* g = piece.get())
            if (auto* r = g->getComponent<kv::Renderer>()) r->setEnabled(false);
    KitchenInput::setActive(model, true);
}

// Hides the finished models only; the pieces and ids are untouched.
void PlateController::ClearPlate() {
    for (const auto& [recipe, dish] : recipeDishes()) KitchenInput::setActive(recipeModels.value(recipe), false);
}

// ---- the delivery drag

void PlateController::manageDeliveryDrag() {
    if (!KitchenInput::pressedOn(gameObject(), "serverPlate", press)) return;
    // A moving touch is a press in every frame, so this test keeps a drag in progress from being
    // started again.
    if (IngredientsController::itemIsInHand) return;
    startRoutine(createDeliveryPackage());
}

kv::Routine PlateController::createDeliveryPackage() {
    while (true) {
        // Checked before the lock is taken, so pressing an empty plate, or one still waiting after
        // a reset, leaves the hand free.
        if (!canDeliverOrder || itemOnPlate == 0) co_return;  // an empty plate is not dragged
        KitchenInput::takeIntoHand();
        TrashBinController* bin = trashbin ? trashbin->getComponent<TrashBinController>() : nullptr;
        if (bin) bin->deliveryPlate = objectRef();
        const kv::Vec3 p = KitchenInput::pointerPosition();
        _Pos = {p.x, p.y, -0.5f};
        // With the pointer at (3, 2), the plate is drawn at (2.5, 2.5), up and left of the finger.
        transform().setPosition({p.x - 0.5f, p.y + 0.5f, -0.5f});
        KitchenInput::setMaterialAlpha(&gameObject(), 0.5f);
        // The customers are looked up afresh each frame, so one who arrives during the drag is
        // told of the plate too.
        for (kv::GameObject* c : kv::findAllWithTag("customer"))
            if (auto* customer = c->getComponent<Customer>()) customer->watchPlate(objectRef());

        if (KitchenInput::isReleaseFrame()) {
            // The finger is up: the plate is out of the hand whatever happens to it now (the
            // lock was taken again above, after this frame's updates had cleared it).
            IngredientsController::itemIsInHand = false;
            // The later of several close customers gets the plate.
            Customer* receiver = Customer::lastCloseToPlate();
            // With no customer close, resetPosition decides whether the content goes into the bin
            // or back to rest with the plate.
            if (!receiver) {
                resetPosition();
                co_return;
            }
            // Must run before isCorrectProduct is read as the verdict, and before emptyContent
            // clears the ids it is given.
            receiver->receiveOrder(deliveredProduct);
            if (Customer::isCorrectProduct) {
                emptyContent();
                resetPosition();
            } else {
                // Refused: back to rest with its content, ready to be dragged again at once.
                ResetPlateToInitial();
                // ResetPlateToInitial only moves the plate, so the drag's half transparency has to
                // be undone here.
                KitchenInput::setMaterialAlpha(&gameObject(), 1);
            }
            co_return;
        }
        co_await kv::NextFrame{};
    }
}

void PlateController::emptyContent() {
    itemOnPlate = 0;
    LevelSession::deliveryQueueItems = 0;
    LevelSession::deliveryQueueItemsContent->clear();
    deliveredProduct.clear();
    // Destroyed before the list is cleared, since the list holds the handles. Pieces hidden under
    // a finished model go as well.
    for (kv::ObjectRef piece : IngredientsList) kv::destroy(piece);
    IngredientsList.clear();
    ClearPlate();
}

void PlateController::resetPosition() {
    TrashBinController* bin = trashbin ? trashbin->getComponent<TrashBinController>() : nullptr;
    // During a tutorial the bin never empties the plate; it returns to rest with its content.
    if (bin && bin->isCloseEnoughToTrashbin && !TutorialHand::isThisTutorial) {
        playSfx(trashSfx);
        emptyContent();
        itemToMake = "";
    }
    ResetPlateToInitial();
    KitchenInput::setMaterialAlpha(&gameObject(), 1);
    // Blocks a new drag until reactivate opens the flag again a quarter of a second later.
    canDeliverOrder = false;
    startRoutine(reactivate());
}

void PlateController::ResetPlateToInitial() { transform().setPosition(initialPosition); }

kv::Routine PlateController::reactivate() {
    co_await kv::WaitForSeconds{0.25f};
    canDeliverOrder = true;
}

void PlateController::playSfx(const kv::SoundClip& clip) { playCue(gameObject(), clip); }

void PlateController::refusePiece() { Refusal::show(gameObject(), gameObject(), refuseSfx); }
