// A single item for a customer: a coffee, a juice, an orange, apple or pomegranate juice glass,
// one of three ice creams, a popcorn box or a soup bowl. One class for all of them; the kind flags
// of the template choose the machine, the resting places and the look.
//
// A raw item (coffee, juices) is made in the player's hand by its station, dropped into its
// machine and processed there; it then rests in the machine until the player carries it to a
// customer. Ice creams process in their machine from the start; popcorn and soup are made resting
// by their machines. A ready item is made in the hand and released once onto a customer.
// Carrying and serving follow the side-request hand-over (SideRequestHandOver.h).
#pragma once
#include <string>
#include <vector>

#include "kitchen/KitchenInput.h"
#include "kitchen/SideRequestHandOver.h"
#include "platform/engine.h"

class SingleItemStation;

class SideRequestMover : public kv::Component {
    KV_COMPONENT(SideRequestMover)
public:
    enum class Kind { Coffee, Juice, IceCream, OrangeGlass, AppleGlass, PomegranateGlass, Soup, PopCorn };

    kv::Vec3 initPos;           // where the item was made
    int sideReqID = 0;          // template number of the station that made it (passed on)
    int originalReqId = 0;      // product id the item serves
    bool needsProcess = false;  // raw: goes into its machine first
    bool processFlag = false;   // processing has started
    bool isProcessed = false;
    bool isProcessing = false;
    bool isFinished = false;    // the release after the first drag has been handled
    std::string processorTag;   // copied from the station
    std::vector<kv::Material> beforeAfterMat;  // entry 1: the look once processed
    kv::ObjectRef processorMachine;  // found by the kind's tag when the item is made
    kv::ObjectRef target;            // the machine, until the item is picked up
    bool canGetDragged = true;       // follows the finger during the first drag
    float minDeliveryDistance = 1.8f;
    kv::Vec3 currentDragPos;         // screen point of the last pick-up press
    kv::ObjectRef coffeeLabel, coffeeSmoke;  // the coffee's fill mark and its steam
    bool isJuice = false, isIceCream1 = false, isIceCream2 = false, isIceCream3 = false;
    bool isOrangeJuice = false, isAppleJuice = false, isPomgranadeJuice = false;
    bool isSoup = false, isPopCorn = false;
    kv::ObjectRef HelpingHand;
    kv::Vec3 tmpPos, _Pos;           // last carried position / last first-drag position
    float myDistance = 0;            // last distance measured to the target
    // The station the item rests at and tells what becomes of it, when that is not its
    // processorMachine (a popcorn box rests by the popcorn machine that made it).
    kv::ObjectRef station;
    KitchenInput::PressState press;

    // Where the items sit, relative to the machine they are parented to.
    static constexpr kv::Vec3 kSeatJuice{-0.09f, -0.16f, -0.3f};
    static constexpr kv::Vec3 kSeat{0.09f, -0.56f, -0.3f};
    static constexpr kv::Vec3 kOrangeGlassPlace{-1.43f, 0.29f, -0.5f};
    static constexpr kv::Vec3 kAppleGlassPlace{-1.57f, 0.29f, -0.5f};
    static constexpr kv::Vec3 kPomegranateGlassPlace{-1.65f, 0.07f, -0.5f};
    static constexpr kv::Vec3 kProcessedGlassScale{1, 1.7f, 1};
    // Relative to the finger: above it during the first drag, below it while carried to customers.
    static constexpr SideRequestHandOver::CarryPose kFirstDragPose{{-0.5f, 0.5f}, -0.5f};
    static constexpr SideRequestHandOver::CarryPose kCarryPose{{-0.5f, -0.5f}, -1.1f};
    static constexpr float kServedDestroyDelay = 0.05f;

    static void bindFields(kv::FieldBinder<SideRequestMover>& b);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    Kind kind() const;
    bool isIceCream() const { return kind() == Kind::IceCream; }
    bool isFruitGlass() const;
    // The number in the item's name after its leading letters ("Soup2" is at place 2, "popcorn0"
    // at 0): where it rests at its station. -1 when the name has none.
    int placeNumber() const;
    // The tag of the machine this kind of item belongs to.
    static const char* processorTagOf(Kind k);

    void followInputPosition();
    void checkCorrectPlacement();
    void checkCorrectPlacementOnProcessor();
    kv::Routine processRawSideReq();
    void manageSecondDrag();
    kv::Routine followInputTimeIndependent();
    void changeTargetsColor(kv::ObjectRef to);

    void ResetSoup();
    void ResetIceCream();
    void ResetPopCorn();
    void ResetOrangeJuiceGlass();
    void ResetAppleJuiceGlass();
    void ResetPomgranadeJuiceGlass();
    void setMaterial(const kv::Material& m);

private:
    // The station that holds this item: `station`, else its processorMachine; null when neither
    // has one (SingleItemStation.h).
    SingleItemStation* restingStation() const;
    void putBackAtStation();
    // Puts the item back where its kind rests (machine, glass place, box place, bowl place).
    void returnToRest();
    void seatInProcessor();
    void placeGlass(const kv::Vec3& local);
    // After a hand-over that did not serve: resting tag, and back to the machine where it has one.
    void notServed(bool reparent);
    // A served item frees its place at its station.
    void freeWhatItHeld();
    void hideHandSprite();
    bool served_ = false;
    void setFruitGlassTween(bool on);
};
