// An ingredient piece. Made by a dispenser straight into the player's hand, it follows the finger
// until the first release and is then placed on a plate (ready piece) or a grill or pan (raw
// piece). A raw piece cooks on its device, can be picked up again once cooked and dragged onto a
// plate, and if left too long burns and can only be thrown into the trash bin.
#pragma once
#include <vector>

#include "kitchen/KitchenInput.h"
#include "platform/engine.h"

class CookingDevice;
class PlateController;

class ProductMover : public kv::Component {
    KV_COMPONENT(ProductMover)
public:
    int factoryID = 0;            // ingredient id, stamped by the dispenser
    bool needsProcess = false;    // raw: goes to a device first
    bool isHotDog = false;        // cooks on a hot-dog pan instead of a grill
    bool isEgg = false;           // takes the egg positions on device and plate
    bool isProcessed = false;     // cooked
    bool isOverburned = false;    // burnt
    std::vector<kv::Material> beforeAfterMat;  // 0 raw, 1 cooked (and sauce spread on a dish), 2 burnt
    // A sauce's scale once spread on a dish, so its picture lies as a layer instead of standing as
    // the bottle's box (scene value; zero keeps the scale).
    kv::Vec3 spreadScale;
    kv::ObjectRef target;         // plate, grill, hot-dog pan or trash bin the piece is heading for
    bool canGetDragged = false;   // from the first frame to the first release
    kv::ObjectRef serverPlate;
    kv::ObjectRef grill;
    kv::ObjectRef trashBin;
    kv::ObjectRef HotDogGrill;
    bool isFinished = false;      // the first drag has been resolved
    float minDeliveryDistance = 2;
    kv::Vec3 tmpPos;              // pointer during the second drag and the discard
    kv::Vec3 initScale;
    kv::ObjectRef helpingHand;    // the tutorial hand, when the scene has one
    kv::Vec3 _Pos;                // pointer during the first drag
    KitchenInput::PressState press;

    // The cook cycle's state, kept on the piece so that it can be watched.
    float processTime = 0, keepWarmTime = 0;
    float cookProgress = 0, keepWarmProgress = 0;

    static void bindFields(kv::FieldBinder<ProductMover>& b);

    void start() override;
    void update() override;

    // First drag.
    void followInputPosition();
    void UpDateTarget();
    void checkCorrectPlacement();
    bool CheckForAcceptance();
    // Cooking and the second drag.
    void refuseRawOnPlate();
    void checkCorrectPlacementOnProcessor();
    kv::Routine processRawIngredient();
    void manageSecondDrag();
    kv::Routine followInputTimeIndependent();
    void SecondGragTarget();
    // Burnt pieces.
    void manageDiscard();
    kv::Routine discardIngredient();

private:
    // The device this piece cooks on: its hot-dog pan or its grill.
    kv::ObjectRef device() const { return isHotDog ? HotDogGrill : grill; }
    CookingDevice* deviceController() const;
    PlateController* plate() const;
    // Back onto the device after a drop that was not taken.
    void returnToDevice();
    void setLook(size_t index);
    void squashOnLanding();
};
