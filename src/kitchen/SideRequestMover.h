// A single item for a customer: a cup of coffee by default, or an item of a kind a kitchen registers
// (a juice, a fruit juice glass, an ice cream, a popcorn box, a soup bowl). One class for all of
// them; the kind flag the template sets chooses the machine, how the item starts and where it rests.
//
// A raw item (coffee, juices) is made in the player's hand by its station, dropped into its
// machine and processed there; it then rests in the machine until the player carries it to a
// customer. Some kinds process in their machine from the start, others are made resting by their
// machines. A ready item is made in the hand and released once onto a customer.
// Carrying and serving follow the side-request hand-over (SideRequestHandOver.h).
#pragma once
#include <string>
#include <vector>

#include "core/HandOver.h"
#include "kitchen/KitchenInput.h"
#include "kitchen/SideRequestHandOver.h"
#include "platform/engine.h"

class SingleItemStation;

// A kind of single item, as the kitchen that has it registers it (SideRequestMover::addKind).
struct SingleItemKind {
    // How the item first comes to the player.
    enum class Start {
        Dragged,    // made in the hand: dragged into its machine (raw) or onto a customer (ready)
        InMachine,  // made inside its machine, which processes it at once; picked up from there
        Resting,    // made resting by its machine; picked up from there
    };
    // Where it goes back to when it is not served.
    enum class Rest {
        Seat,       // into its machine, at `seat`
        Glass,      // to its glass place by the machine (`place`); hidden while it processes
        MadePlace,  // where it was made
        Station,    // where its station puts it (SingleItemStation::itemPutBack)
    };
    std::string flag;        // the template's flag field that picks the kind; "" for the default kind
    std::string machineTag;  // the tag its machine is found by
    Start start = Start::Dragged;
    Rest rest = Rest::Seat;
    kv::Vec3 seat{0.09f, -0.56f, -0.3f};  // where it sits in its machine, relative to the machine
    kv::Vec3 place;                       // Rest::Glass: relative to the machine
    bool upright = false;    // made with no turn
    bool showsFill = false;  // its fill mark grows while it processes, and it steams once done
};

class SideRequestMover : public kv::Component, public CarriedItem {
    KV_COMPONENT(SideRequestMover)
public:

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
    kv::FieldSlots<bool> kindFlags;  // by kind rank (addKind): the flags of the registered kinds
    kv::ObjectRef HelpingHand;
    kv::Vec3 tmpPos, _Pos;           // last carried position / last first-drag position
    float myDistance = 0;            // last distance measured to the target
    // The station the item rests at and tells what becomes of it, when that is not its
    // processorMachine (a popcorn box rests by the popcorn machine that made it).
    kv::ObjectRef station;
    KitchenInput::PressState press;

    static constexpr kv::Vec3 kProcessedGlassScale{1, 1.7f, 1};
    // Relative to the finger: above it during the first drag, below it while carried to customers.
    static constexpr SideRequestHandOver::CarryPose kFirstDragPose{{-0.5f, 0.5f}, -0.5f};
    static constexpr SideRequestHandOver::CarryPose kCarryPose{{-0.5f, -0.5f}, -1.1f};
    static constexpr float kServedDestroyDelay = 0.05f;

    static void bindFields(kv::FieldBinder<SideRequestMover>& b);
    // Registers a kitchen's kind of item: its flag field (kind.flag) among the mover's fields, and
    // the kind. An item whose flags are all false is of the default kind; of several set, the
    // lowest rank wins (the rank also orders the flags among the fields). For a static
    // initialiser of the kitchen's folder.
    static bool addKind(int rank, SingleItemKind kind);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void switchCarryingOff() override { setEnabled(false); }

    const SingleItemKind& kind() const;
    // Whether the flag of a registered kind is set ("isSoup").
    bool hasFlag(const std::string& flag) const;
    // The number in the item's name after its leading letters ("Soup2" is at place 2, "popcorn0"
    // at 0): where it rests at its station. -1 when the name has none.
    int placeNumber() const;

    void followInputPosition();
    void checkCorrectPlacement();
    void checkCorrectPlacementOnProcessor();
    kv::Routine processRawSideReq();
    void manageSecondDrag();
    kv::Routine followInputTimeIndependent();
    void changeTargetsColor(kv::ObjectRef to);

    // Back where it was made, resting again (Rest::MadePlace).
    void backToMadePlace();
    // Back to where its station puts it (Rest::Station).
    void putBackAtStation();
    // To its glass place, shown again (Rest::Glass).
    void placeGlass();
    void setMaterial(const kv::Material& m);

private:
    // The station that holds this item: `station`, else its processorMachine; null when neither
    // has one (SingleItemStation.h).
    SingleItemStation* restingStation() const;
    // Puts the item back where its kind rests (machine, glass place, box place, bowl place).
    void returnToRest();
    void seatInProcessor();
    // After a hand-over that did not serve: resting tag, and back to the machine where it has one.
    void notServed(bool reparent);
    // A served item frees its place at its station.
    void freeWhatItHeld();
    void hideHandSprite();
    bool served_ = false;
    void setFruitGlassTween(bool on);
};
