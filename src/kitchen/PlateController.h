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
    std::vector<int> BurgerIngredId, CreamBurgerId, HotDogIngredId, CreamHotDogIngredId, SandwitchIngredId;
    kv::ObjectRef BurgerToShow, CreamBurgerToShow, HotDogToShow, CreamHotDogToShow, SandwitchToShow;
    std::string itemToMake;       // "", "burger", "hotdog", "sandwitch" or "omlate"
    kv::Vec3 _Pos;                // pointer during the delivery drag
    KitchenInput::PressState press;

    static void bindFields(kv::FieldBinder<PlateController>& b);

    void awake() override;
    void start() override;
    void update() override;

    // The record step: one more piece on the plate, kept in step with the level's delivery queue.
    void recordPiece(kv::ObjectRef piece, int ingredientId);

    void CheckForFinalProcess();
    void CheckForTheme1();
    void CheckForTheme3();
    void ClearPlate();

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
