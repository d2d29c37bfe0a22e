// The bakery's racks of ready items: cakes, donuts, pastries and ice-cream cups, each a shelf of
// places (the shelf-and-item pattern of kitchen/ItemShelf.h). Nothing is cooked: a press on a rack
// puts a new item on its lowest free place, and every item is handed over singly.
#pragma once
#include "kitchen/ItemShelf.h"

class CakeController : public ShelfController {
    KV_COMPONENT(CakeController)
public:
    kv::ObjectRef cake;  // the cake, carrying a BakeryItemsMover
    static void bindFields(kv::FieldBinder<CakeController>& b);
    void SetInitialCake() { SetInitial(); }
    void CreateNewCake() { CreateNew(); }

protected:
    kv::ObjectRef itemTemplate() const override { return cake; }
    const char* itemPrefix() const override { return "cake_"; }
};

class DonutController : public ShelfController {
    KV_COMPONENT(DonutController)
public:
    kv::ObjectRef donut;
    static void bindFields(kv::FieldBinder<DonutController>& b);
    void SetInitialDonut() { SetInitial(); }
    void CreateNewDonut() { CreateNew(); }

protected:
    kv::ObjectRef itemTemplate() const override { return donut; }
    const char* itemPrefix() const override { return "donut_"; }
};

class PastryController : public ShelfController {
    KV_COMPONENT(PastryController)
public:
    kv::ObjectRef pastry;
    static void bindFields(kv::FieldBinder<PastryController>& b);
    // The pastry rack's fill keeps the donut rack's name: scripts and callers know it by it.
    void SetInitialDonut() { SetInitial(); }
    void CreateNewPastry() { CreateNew(); }

protected:
    kv::ObjectRef itemTemplate() const override { return pastry; }
    const char* itemPrefix() const override { return "pastry_"; }
};

class IceCreamController : public ShelfController {
    KV_COMPONENT(IceCreamController)
public:
    kv::ObjectRef iceCream;
    static void bindFields(kv::FieldBinder<IceCreamController>& b);
    void SetInitialIceCream() { SetInitial(); }
    void CreateNewIceCream() { CreateNew(); }

protected:
    kv::ObjectRef itemTemplate() const override { return iceCream; }
    const char* itemPrefix() const override { return "iceCream_"; }
};

// An item on a bakery rack. Its flags say which rack it belongs to; they are read in the order
// ice cream, donut, pastry, cake, so an item with two flags frees a place on the first.
class BakeryItemsMover : public ShelfItem {
    KV_COMPONENT(BakeryItemsMover)
public:
    bool isIceCream = false, isPastry = false, isDonut = false, isCake = false;
    static void bindFields(kv::FieldBinder<BakeryItemsMover>& b);

protected:
    SideRequestHandOver::CarryPose carryPose() const override { return {{-0.8f, 0.8f}, -1.1f}; }
    const char* shelfClass() const override;
};
