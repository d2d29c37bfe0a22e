// The sea beach's ready fruit: a watermelon shelf and a coconut shelf, and the fruit on them
// (the shelf-and-item pattern of kitchen/ItemShelf.h).
#pragma once
#include "kitchen/ItemShelf.h"

class WaterMelonController : public ShelfController {
    KV_COMPONENT(WaterMelonController)
public:
    kv::ObjectRef waterMelon;  // the fruit, carrying a SeaBeachItemMover
    static void bindFields(kv::FieldBinder<WaterMelonController>& b);

protected:
    kv::ObjectRef itemTemplate() const override { return waterMelon; }
    const char* itemPrefix() const override { return "waterMelon"; }
};

class CoconutFactoryController : public ShelfController {
    KV_COMPONENT(CoconutFactoryController)
public:
    kv::ObjectRef coconut;
    static void bindFields(kv::FieldBinder<CoconutFactoryController>& b);

protected:
    kv::ObjectRef itemTemplate() const override { return coconut; }
    const char* itemPrefix() const override { return "coconut_"; }
};

class SeaBeachItemMover : public ShelfItem {
    KV_COMPONENT(SeaBeachItemMover)
public:
    bool isWaterMelon = false, isCoconut = false;  // the shelf the fruit belongs to
    kv::SoundClip _sound;                           // played when the fruit is picked up
    static void bindFields(kv::FieldBinder<SeaBeachItemMover>& b);

protected:
    SideRequestHandOver::CarryPose carryPose() const override { return {{-0.5f, 0.5f}, -1.1f}; }
    void playPickUpSound() override;
    const char* shelfClass() const override;
};
