// The autoplayer's knowledge of the bakery (theme 4): every product is a single item. It hands
// the most impatient customer what it wishes from the racks or a juice machine, starts a machine
// for a juice wished for (or keeps one of each juice the level sells ready) and refills a free
// rack place at once. A careless player takes the most impatient customer's order alone: it starts
// a juice or fetches a rack item when that order needs one, and keeps nothing ready. In a tutorial
// it taps the presenter's start button and then follows the hand.
#include "themes/bakery/BakeryPlayer.h"

#include <algorithm>
#include <vector>

#include "level/AutoplaySide.h"
#include "customers/CustomerController.h"
#include "kitchen/PlayerMoves.h"
#include "platform/engine.h"
#include "themes/bakery/Juice.h"
#include "themes/bakery/Racks.h"

namespace kv {

namespace {

// Seated customers that can take something, most impatient first.
std::vector<CustomerController*> guests(World& w) {
    std::vector<CustomerController*> out;
    for (GameObject* g : w.findAllWithTag("customer"))
        if (auto* c = g->getComponent<CustomerController>();
            c && c->isOnSeat && c->isAbleToRecieve && !c->isLeaving && !c->customerNeeds.empty())
            out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const CustomerController* a, const CustomerController* b) {
        return a->currentCustomerPatience < b->currentCustomerPatience;
    });
    return out;
}

bool wishes(const CustomerController& c, int product) {
    return std::find(c.customerNeeds.begin(), c.customerNeeds.end(), product) != c.customerNeeds.end();
}

// Every bakery item is carried up left of the finger: let go there so that it lies on the customer.
constexpr Vec2 kCarried{-0.8f, 0.8f};
Vec3 handOver(const CustomerController& c) { return where(c) - Vec3{kCarried.x, kCarried.y, 0}; }

int juiceOf(const JuiceController& m) {
    const GameObject* t = m.glassTemplate.get();
    const auto* glass = t ? t->getComponent<BakeryJuiceMover>() : nullptr;
    return glass ? glass->productId : -1;
}

class BakeryPlayer : public KitchenPlayer {
public:
    bool nextGesture(World& w, Gesture& out) override {
        bool wait = false;
        if (followTutorial(w, out, wait)) return true;
        if (wait) return false;
        std::vector<CustomerController*> waiting = guests(w);
        if (!style.careless && AutoplaySide::candyGesture(w, out)) return true;
        if (!style.careless) return serve(w, waiting, out) || startJuice(w, waiting, true, out) || refillShelf(w, out);
        if (waiting.size() > 1) waiting.resize(1);
        const std::vector<int> order = waiting.empty() ? std::vector<int>{} : waiting.front()->customerNeeds;
        return serve(w, waiting, out) || startJuice(w, waiting, false, out) || refillShelf(w, out, &order);
    }

private:
    static bool serve(World& w, const std::vector<CustomerController*>& waiting, Gesture& out) {
        if (waiting.empty()) return false;
        const std::vector<BakeryJuiceMover*> glasses = onShow<BakeryJuiceMover>(w);
        const std::vector<BakeryItemsMover*> items = onShow<BakeryItemsMover>(w);
        for (CustomerController* c : waiting) {
            if (!AutoplaySide::onlyReceiverNear(w, *c, where(*c))) continue;
            for (BakeryJuiceMover* glass : glasses)
                if (glass->isReadyToServe && wishes(*c, glass->productId))
                    return worldDrag(where(*glass), handOver(*c), "serve " + glass->gameObject().name, out);
            for (BakeryItemsMover* item : items)
                if (wishes(*c, item->productId) && pressable(item->gameObject()))
                    return worldDrag(where(*item), handOver(*c), "serve " + item->gameObject().name, out);
        }
        return false;
    }

    // A free machine starts on its juice when more are wished than it and the others hold, or, to
    // keep one ready, when none of a juice the level sells is on its way.
    static bool startJuice(World& w, const std::vector<CustomerController*>& waiting, bool keepOneReady, Gesture& out) {
        const std::vector<BakeryJuiceMover*> glasses = onShow<BakeryJuiceMover>(w);
        for (JuiceController* m : onShow<JuiceController>(w)) {
            if (!m->isEmpty || !pressable(m->gameObject())) continue;
            const int product = juiceOf(*m);
            int wanted = 0, coming = 0;
            for (const CustomerController* c : waiting)
                wanted += static_cast<int>(std::count(c->customerNeeds.begin(), c->customerNeeds.end(), product));
            for (BakeryJuiceMover* g : glasses) coming += g->productId == product;
            if (wanted > coming || (keepOneReady && coming == 0 && offeredInLevel(product)))
                return worldDrag(where(*m), where(*m), "start " + m->gameObject().name, out);
        }
        return false;
    }
};

}  // namespace

}  // namespace kv

std::unique_ptr<kv::KitchenPlayer> makeBakeryPlayer() { return std::make_unique<kv::BakeryPlayer>(); }
