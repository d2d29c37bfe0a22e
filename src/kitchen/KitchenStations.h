// The smaller kitchen pieces every kitchen may use: the machine that processes drinks, and a player
// of scene-event sounds.
#pragma once
#include <vector>

#include "kitchen/KitchenInput.h"
#include "kitchen/SingleItemStation.h"
#include "platform/engine.h"

// A machine that processes items put into it (coffee, juices): it holds one item at a time, and
// shows its light and pour while the item is processed.
class CoffeeMakerController : public kv::Component, public SingleItemStation {
    KV_COMPONENT(CoffeeMakerController)
public:
    static kv::PerWorld<float> processTimer;
    bool isOn = false;
    bool isEmpty = true;
    kv::SoundClip processSfx;
    kv::ObjectRef lightGO;
    kv::ObjectRef pourGO;
    std::vector<kv::Material> statusMat;  // 0 idle, 1 working
    static void bindFields(kv::FieldBinder<CoffeeMakerController>& b);
    void start() override;
    void update() override;
    void playSfx();

    bool isBusy() const override { return !isEmpty; }
    void itemStarted(SideRequestMover&) override;
    void itemProcessed(SideRequestMover&) override { isOn = false; }
    void itemServed(SideRequestMover&) override { isEmpty = true; }
    void itemDestroyed(SideRequestMover&) override;

private:
    void showWorking(bool working);
};

// Plays one of its clips when a scene event asks for it.
class SfxPlayer : public kv::Component {
    KV_COMPONENT(SfxPlayer)
public:
    std::vector<kv::SoundClip> Sfx;
    static void bindFields(kv::FieldBinder<SfxPlayer>& b);
    void playSfx(int index);
};
