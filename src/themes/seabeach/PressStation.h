// A station of the sea beach that makes one item straight into the player's hand when pressed
// (a fish, a lemon, an empty juice glass). The station takes the held-item lock as it makes the
// item, which keeps every station from making another until the finger is lifted.
#pragma once
#include "kitchen/KitchenInput.h"
#include "platform/engine.h"

class PressStation : public kv::Component {
    KV_COMPONENT(PressStation)
public:
    kv::SoundClip _sound;  // played when an item is made
    KitchenInput::PressState press;

    static void bindFields(kv::FieldBinder<PressStation>& b);

    void update() override { ManageClick(); }

    void ManageClick();
    virtual void CreateNewObject() = 0;
    void playSfx();

protected:
    // A clone of `original` at the station, with no rotation; empty when there is no template.
    kv::ObjectRef makeHere(kv::ObjectRef original);
};
