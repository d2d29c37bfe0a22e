// Milk in the home kitchen: every press on the milk station makes a fresh packet under the
// finger; the packet is carried while the finger stays down and vanishes shortly after it is let
// go, whether a customer took it or not.
#pragma once
#include "kitchen/KitchenInput.h"
#include "kitchen/SideRequestHandOver.h"
#include "platform/engine.h"

class MilkController : public kv::Component {
    KV_COMPONENT(MilkController)
public:
    KitchenInput::PressState press;
    kv::ObjectRef milkPacket;  // the packet template (a MilkMover, tagged "deliverySideRequest")
    kv::SoundClip _sound;

    static void bindFields(kv::FieldBinder<MilkController>& b);
    void update() override;

    void ManageClicke();
    void CreateHere();
    void PlaySound();
};

class MilkMover : public kv::Component {
    KV_COMPONENT(MilkMover)
public:
    static constexpr SideRequestHandOver::CarryPose kCarryPose{{0, 0}, -1.1f};  // straight under the finger
    static constexpr float kGoneAfter = 0.1f;  // seconds from the release to the packet's end

    bool isDragging = false;
    int productId = 4;  // the theme product the milk serves
    kv::Vec3 tmpPos;

    static void bindFields(kv::FieldBinder<MilkMover>& b);
    void update() override;

    void FollowDelivery();
    void CheckForDelivery();
    void ResetThis();
};
