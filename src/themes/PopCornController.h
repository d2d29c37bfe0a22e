// The popcorn machine: one press pops a batch of boxes (one per place in createPos) that rest by
// the machine until the player carries them to customers. The machine takes no new press until
// two boxes of its batch have been served.
#pragma once
#include <vector>

#include "kitchen/KitchenInput.h"
#include "platform/engine.h"

class PopCornController : public kv::Component {
    KV_COMPONENT(PopCornController)
public:
    // Boxes served since the machine last became ready; the box's mover counts them.
    static int ServedPopCornCount;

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
};
