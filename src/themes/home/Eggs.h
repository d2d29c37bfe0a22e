// Eggs in the home kitchen: the egg station makes one raw egg per press, straight into the hand;
// dropped into a free frying pan it fries into an omelette, which waits in its pan (it never
// burns, and the pan takes no other egg) until the player hands it to a customer.
#pragma once
#include <string>
#include <vector>

#include "kitchen/KitchenInput.h"
#include "kitchen/PieceStation.h"
#include "kitchen/SideRequestHandOver.h"
#include "platform/engine.h"

class FryPanController;

class EggFactory : public PieceStation {
    KV_COMPONENT(EggFactory)
public:
    kv::ObjectRef egg;  // the raw egg template (an EggController)

    static void bindFields(kv::FieldBinder<EggFactory>& b);
    void CreateNewEgg();

protected:
    const char* pressTag() const override { return "eggfactory"; }
    void createPiece() override { CreateNewEgg(); }
};

class EggController : public kv::Component {
    KV_COMPONENT(EggController)
public:
    static constexpr int kOmeletteProduct = 0;  // the theme product an omelette serves
    static constexpr SideRequestHandOver::CarryPose kCarryPose{{0, 0}, -1.1f};  // straight under the finger
    static constexpr float kServedDestroyDelay = 0.05f;

    kv::Vec3 _Pos;
    kv::ObjectRef target;  // the pan the egg is heading for; none once fried
    kv::ObjectRef fryPan;  // the pan the egg lies in
    bool canGetDraged = true;
    std::string OmlateSprite;  // the omelette look
    float minimumDistance = 1;
    bool isProcessed = false, isProcessing = false;
    KitchenInput::PressState press;
    kv::Vec3 prevPos;      // where the omelette lies in its pan
    std::vector<kv::ObjectRef> targetList;
    kv::Vec3 currentDragPos;
    kv::Vec3 tmpPos;
    float frying = 0;      // frying progress, 0 to 1
    kv::ObjectRef helpingHand;  // the tutorial hand: hidden while the egg fries, on again when it is done

    static void bindFields(kv::FieldBinder<EggController>& b);
    void awake() override;
    void start() override;
    void update() override;

    void UpdateTarget();
    void FollowFinger();
    void CkeckCorrectPlacement();
    kv::Routine ProcessThis();
    void FollowAfterProcessed();
    kv::Routine FollowFingerForDelivered();
    void ResetThis();

private:
    FryPanController* pan(kv::ObjectRef o) const;
};
