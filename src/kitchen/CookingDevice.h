// What grills and hot-dog pans share: the state a piece lying on them reads and writes, the status
// light, the smoke and their sounds. A raw piece dropped on an empty device cooks there.
#pragma once
#include <vector>

#include "kitchen/KitchenInput.h"
#include "platform/engine.h"

class CookingDevice : public kv::Component {
    KV_COMPONENT(CookingDevice)
public:
    bool isOn = false;          // cooking, or holding a cooked or burnt piece
    bool isEmpty = true;        // no piece lies here
    bool isWarm = false;        // a cooked piece is waiting
    bool isOverburned = false;  // a burnt piece lies here
    kv::SoundClip frySfx, readySfx, overburnSfx;
    kv::ObjectRef lightGO;                 // the status light (has a renderer)
    // Light looks: 0 idle, 1 cooking, 2 burnt, and 3 (when given) done, so the light tells cooking
    // from done from burnt; without a fourth look a done piece shows the cooking one.
    std::vector<kv::Material> statusMat;
    kv::ObjectRef smoke;                   // shown while a piece cooks, and dark over a burnt one

    static void bindFields(kv::FieldBinder<CookingDevice>& b);

    void awake() override;
    void start() override;
    void update() override;

    void ActivateSmoke();
    void DeActivateSmoke();
    void smokeBurnt();  // dark smoke over a burnt piece, until the piece goes
    void playSfx(const kv::SoundClip& clip);

    // Back to Empty after its piece went onto a plate or into the bin.
    void becomeEmpty();
    // Its cooked piece let go on a plate that takes it: the device is empty, presses reach the
    // device again instead of the piece, and the piece lies on the plate (tagged so), where its
    // world position stays until the caller lays it in place. `device` may be gone already.
    static void handCookedPieceToPlate(CookingDevice* device, kv::GameObject& piece, kv::ObjectRef plate);

private:
    void showLight(size_t look);
    void showSmoke(kv::Color tint);
};

// A grill (tag "grill"). Its two timings also time the hot-dog pans.
class GrillController : public CookingDevice {
    KV_COMPONENT(GrillController)
public:
    static kv::PerWorld<float> grillTimer;          // cooking time
    static kv::PerWorld<float> grillKeepWarmTimer;  // keep-warm time before a cooked piece burns
    bool isEggBoiler = false;
    static void bindFields(kv::FieldBinder<GrillController>& b);
};

// A hot-dog pan (tag "hotdoggrill"): cooks sausages with the grill's timings.
class HotDogPanController : public CookingDevice {
    KV_COMPONENT(HotDogPanController)
public:
    static void bindFields(kv::FieldBinder<HotDogPanController>&) {}
};
