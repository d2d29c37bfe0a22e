// Tea in the home kitchen: the player lifts the teapot and holds it over a cup until the cup is
// full (150 frames of pouring, in as many pours as it takes); the full cup, with its "full" sign,
// is then carried to a customer by the single-item hand-over. A served cup comes back empty, a
// refused one comes back full.
#pragma once
#include "kitchen/KitchenInput.h"
#include "kitchen/SideRequestHandOver.h"
#include "platform/engine.h"

class TeaCupMover : public kv::Component {
    KV_COMPONENT(TeaCupMover)
public:
    static constexpr float kFullCount = 150;  // pour steps (frames) that fill a cup
    // The carried cup sits above left of the finger, in front of everything.
    static constexpr SideRequestHandOver::CarryPose kCarryPose{{-0.8f, 0.8f}, -1.1f};

    kv::Vec3 initPos;
    bool isReady = false;     // full: may be picked up
    kv::ObjectRef lable;      // the "full" sign
    int productId = 3;        // the theme product the tea serves
    KitchenInput::PressState press;
    float fillingCount = 0;   // pour progress, 0 to kFullCount
    bool isThisReady = false; // marked full
    kv::Vec3 tmpPos;
    bool isDragging = false;

    static void bindFields(kv::FieldBinder<TeaCupMover>& b);
    void start() override;
    void update() override;

    void ManageClicke();
    kv::Routine FollowDelivery();
    void ResetThis();
    void OnCorrectlyServed();
    // One pour step from the pot; true when this step made the cup full.
    bool pourStep();
};

class TeaPotController : public kv::Component {
    KV_COMPONENT(TeaPotController)
public:
    KitchenInput::PressState press;  // the press test and the pour test
    kv::Vec3 initPos;
    kv::ObjectRef pourGo;            // the tea stream
    kv::CompRef<TeaCupMover> cup1, cup2;
    kv::SoundClip _sound;
    bool isDraging = false;
    kv::ObjectRef helpingHand;
    kv::Vec3 _Pos;

    static void bindFields(kv::FieldBinder<TeaPotController>& b);
    void awake() override;
    void start() override;
    void update() override;

    void ManageClicke();
    void CreateHere();
    void FollowInputPosition();
    void CheckForCollision();
    void StartMakingTea1();
    void StartMakingTea2();
    void ResetPosition();
    void PlaySound();

private:
    void pourInto(TeaCupMover* cup);
    void showStream(bool on);
};
