// The trash bin: a plate released over it is emptied, a burnt piece dropped in it vanishes.
// The lid opens while the plate being dragged, or a carried burnt piece, is close.
#pragma once
#include <string>
#include <vector>

#include "kitchen/KitchenInput.h"
#include "platform/engine.h"

class TrashBinController : public kv::Component {
    KV_COMPONENT(TrashBinController)
public:
    kv::SoundClip deleteSfx;
    kv::ObjectRef deliveryPlate;     // the plate measured against: the first plate, then the last dragged
    std::vector<std::string> state;  // looks: 0 lid closed, 1 lid open
    bool isCloseEnoughToTrashbin = false;

    static void bindFields(kv::FieldBinder<TrashBinController>& b);

    void start() override;
    void update() override;

    void checkDistanceToDelivery();
    void updateDoorState(bool open);
    void playSfx(const kv::SoundClip& clip);

    // One frame of carrying a burnt piece to the bin `bin`: the piece follows the finger (the
    // finger's point kept in `fingerPoint`) and the lid opens while it is within reach. At the
    // release a piece within reach goes in: the bin sounds, the collider of the piece's device is
    // on again and the piece is destroyed.
    enum class Discard { Carrying, ThrownAway, Missed };
    static Discard carryBurntPiece(kv::ObjectRef bin, kv::GameObject& piece, kv::Vec3& fingerPoint);
};
