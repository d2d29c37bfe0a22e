// The popcorn machine: one press pops a batch of boxes (one per place in createPos) that rest by
// the machine until the player carries them to customers. The machine takes no new press until
// two boxes of its batch have been served.
#pragma once
#include <vector>

#include "kitchen/KitchenInput.h"
#include "kitchen/SingleItemStation.h"
#include "platform/engine.h"

class PopCornController : public kv::Component, public SingleItemStation {
    KV_COMPONENT(PopCornController)
public:
    // Boxes served since the machine last became ready.
    static kv::PerWorld<int> ServedPopCornCount;

    kv::ObjectRef PopCorn;             // the box template (a SideRequestMover)
    kv::ObjectRef smoke;               // shown while popping
    float burningTime = 10;            // popping time, seconds
    std::vector<kv::Vec3> createPos;   // where the boxes of a batch appear, one box each
    bool isProcessing = false;         // popping, or the batch is not served yet
    kv::ObjectRef door;
    kv::ObjectRef HelpingHand;
    kv::SoundClip _popcornSound;
    KitchenInput::PressState press;

    static void bindFields(kv::FieldBinder<PopCornController>& b);

    void start() override;
    void update() override;

    void ManageClick();
    void ProcessPopcornCreation();
    kv::Routine AddPopcornToStage();
    void playSound();

    // The boxes of a batch: busy until two are served; a box brought back goes to its place.
    bool isBusy() const override { return isProcessing; }
    void itemServed(SideRequestMover&) override { ServedPopCornCount += 1; }
    void itemPutBack(SideRequestMover& box) override;
};
