// Pasta in the home kitchen: the pasta station makes one raw piece per press, straight into the
// hand; dropped on a free grill it cooks, then goes onto an empty serving plate (pasta is a dish of
// its own) and is served with the plate. Left too long on the grill it burns, frees the grill at
// once and can only be thrown into the bin.
#pragma once
#include <string>

#include "kitchen/KitchenInput.h"
#include "kitchen/PieceStation.h"
#include "platform/engine.h"

class GrillController;
class PlateController;

class PastaController : public PieceStation {
    KV_COMPONENT(PastaController)
public:
    kv::ObjectRef pasta;  // the raw piece template (a PastaMover)
    int factoryId = 7;    // ingredient id of the pieces

    static void bindFields(kv::FieldBinder<PastaController>& b);
    void CreateNewPasta();

protected:
    const char* pressTag() const override { return "pastaFactory"; }
    void createPiece() override { CreateNewPasta(); }
};

class PastaMover : public kv::Component {
    KV_COMPONENT(PastaMover)
public:
    static constexpr float kKeepWarmRate = 0.2f;  // of the keep-warm span per second: 5 s to burn

    bool canGetDragged = false;
    kv::Vec3 initScale;
    kv::ObjectRef target, grill, serverPlate;
    KitchenInput::PressState press;
    std::string afterProcessed;  // the cooked look
    std::string burntSprite;     // the burnt look
    bool isProcessing = false, isProcessed = false, isOverburned = false;
    float minDeliveryDistance = 2;
    int factoryId = 0;
    kv::ObjectRef helpingHand;
    kv::ObjectRef trashBin;
    kv::Vec3 tmpPos, _Pos;
    // The cook cycle, kept on the piece so that it can be watched.
    float processTime = 0, cookProgress = 0, keepWarmProgress = 0;

    static void bindFields(kv::FieldBinder<PastaMover>& b);
    void awake() override;
    void start() override;
    void update() override;

    void followInputPosition();
    void UpDateTarget();
    void checkCorrectPlacementOnProcessor();
    kv::Routine processRawIngredient();
    void manageSecondDrag();
    kv::Routine followInputTimeIndependent();
    void SecondGragTarget();
    bool CheckForAcceptance();
    void manageDiscard();
    kv::Routine discardIngredient();

private:
    GrillController* grillController() const;
    PlateController* plate() const;
    void setSprite(const std::string& look);
    // Back onto the grill after a drop that was not taken.
    void backOnGrill();
};
