// The carried candy: follows the pointer while held; on release the last close customer in scene
// order receives it (one candy fewer), and the candy goes either way.
#pragma once
#include "platform/engine.h"

class CandyMover : public kv::Component {
    KV_COMPONENT(CandyMover)
public:
    bool canGetDragged = true;
    kv::Vec3 _Pos;

    static void bindFields(kv::FieldBinder<CandyMover>& b);

    void awake() override;
    void update() override;

    void followInputPosition();
    void checkCorrectPlacement();
};
