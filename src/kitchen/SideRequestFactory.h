// A dispenser of ready ingredient pieces: each press puts one piece into the player's hand, to be
// dropped on a serving plate like a piece from an ingredient dispenser. No cooldown, and it keeps
// working after the level has ended.
#pragma once
#include <vector>

#include "kitchen/KitchenInput.h"
#include "platform/engine.h"

class SideRequestFactory : public kv::Component {
    KV_COMPONENT(SideRequestFactory)
public:
    std::vector<kv::ObjectRef> ingredientList;  // piece templates; this dispenser uses id - 1
    int id = 1;                                 // 1-based template number and the pieces' ingredient id
    kv::SoundClip _sound;
    KitchenInput::PressState press;

    static void bindFields(kv::FieldBinder<SideRequestFactory>& b);

    void update() override;

    void ManageClicke();
    void CreateHere();
    void PlaySound();
};
