// A serving plate: pieces are stacked on it into a dish (the first piece decides which), the
// plate recognises a finished dish and shows it as one model, and the player drags the whole
// plate onto a customer to serve it, or onto the trash bin to empty it.
#pragma once
#include <string>
#include <vector>

#include "core/HandOver.h"
#include "kitchen/KitchenInput.h"
#include "platform/engine.h"

class PlateController : public kv::Component, public PlateHandOver {
    KV_COMPONENT(PlateController)
public:

    kv::Vec3 initialPosition;     // resting place, taken when the plate is created
    kv::ObjectRef trashbin;
    kv::SoundClip trashSfx;
    kv::SoundClip refuseSfx;      // a piece dropped on the plate that its dish does not take
    int itemOnPlate = 0;
    std::vector<int> deliveredProduct;          // ingredient ids in placing order
    std::vector<kv::ObjectRef> IngredientsList; // the pieces, same order
    // The kitchens' recipes, by recipe number (addRecipe): the ingredient ids in placing order, and
    // the model the plate shows once it holds exactly them.
    kv::FieldSlots<std::vector<int>> recipeIds;
    kv::FieldSlots<kv::ObjectRef> recipeModels;
    std::string itemToMake;       // the dish a plate starter began ("burger", "sandwitch" ...), or ""
    kv::Vec3 _Pos;                // pointer during the delivery drag
    KitchenInput::PressState press;

    static void bindFields(kv::FieldBinder<PlateController>& b);
    // Registers a kitchen's recipe: the fields of its ingredient ids and of its finished model, under
    // the names the kitchen's scene gives them, and the dish it finishes. The number is the recipe's
    // (unique; it also orders the fields). For a static initialiser of the kitchen's folder; the
    // kitchen lists the numbers of its recipes in its description (ThemeDescription::plateRecipes).
    static int addRecipe(int number, const char* dish, const char* idsField, const char* modelField);

    void awake() override;
    void start() override;
    void update() override;

    // The record step: one more piece on the plate, kept in step with the level's delivery queue.
    void recordPiece(kv::ObjectRef piece, int ingredientId);

    // Shows the finished dish when the content is one of the kitchen's recipes: only the first
    // recipe of the plate's length is compared, no later one of that length.
    void CheckForFinalProcess();
    void ClearPlate();
    // Whether a recipe of this dish takes the ingredient (every recipe of the dish stays open until
    // the content decides).
    bool dishTakes(const std::string& dish, int ingredientId) const;

    void manageDeliveryDrag();
    kv::Routine createDeliveryPackage();
    void resetPosition();
    void ResetPlateToInitial();
    kv::Routine reactivate();
    void playSfx(const kv::SoundClip& clip);
    // The plate's "no" to a piece dropped on it: it shakes and plays refuseSfx.
    void refusePiece();

private:
    // Destroys every piece and forgets the dish (served or thrown away).
    void emptyContent();
    void showFinished(kv::ObjectRef model);
};
