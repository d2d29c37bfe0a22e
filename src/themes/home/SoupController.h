// The soup pot of the home kitchen: each press puts a soup bowl into the first free slot beside
// it (at most one press every half second). The bowls are single items resting at the pot: serving
// bowl "Soup" + i frees slot i again.
#pragma once
#include <vector>

#include "core/BoolListCodec.h"
#include "kitchen/KitchenInput.h"
#include "kitchen/SingleItemStation.h"
#include "platform/engine.h"

class SoupController : public kv::Component, public SingleItemStation {
    KV_COMPONENT(SoupController)
public:
    static constexpr int kSoupProduct = 1;  // the theme product a bowl serves
    static constexpr size_t kMaxSlots = 10;

    kv::ObjectRef soup;               // the bowl template (a SideRequestMover)
    KitchenInput::PressState press;
    std::vector<kv::Vec3> createPos;  // the bowl slots (at most 10: a slot is named by one digit)
    std::vector<bool> emptyPos;       // slot i is free
    int deliveredSoup = 0;            // the pot works while this is at most 2
    bool canCreate = true;
    float cooldown = 0.5f;            // seconds after a bowl before the pot takes the next tap
    KitchenInput::OneItemPerPress perPress;
    kv::ObjectRef helpingHand;
    kv::SoundClip _sound;

    static void bindFields(kv::FieldBinder<SoupController>& b);
    void awake() override;
    void start() override;
    void update() override;

    void ManageClick();
    void CreateSoupHere();
    kv::Routine reactivate();
    void PlaySound();
    void SetEmptyPos();

    // A pot is never busy: its bowls are made ready, not dropped in.
    bool isBusy() const override { return false; }
    void itemServed(SideRequestMover& bowl) override;
};
