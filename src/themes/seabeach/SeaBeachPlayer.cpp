// The autoplayer's knowledge of the sea beach (theme 2): fish fried on the pans and laid on the
// single plates with a lemon, the plate carried to its customer; ice creams, juices and fruit
// handed over singly, the machines kept busy with what the level sells and the shelves refilled.
// A careless player takes the most impatient customer's order alone and makes or fetches only
// what that order needs. In a tutorial it taps the presenter's start button and then follows the hand.
#include "themes/seabeach/SeaBeachPlayer.h"

#include <algorithm>
#include <vector>

#include "core/ProductManager.h"
#include "customers/CustomerController.h"
#include "kitchen/KitchenStations.h"
#include "kitchen/PlateController.h"
#include "kitchen/PlayerMoves.h"
#include "platform/engine.h"
#include "themes/seabeach/Fish.h"
#include "themes/seabeach/FruitShelves.h"
#include "themes/seabeach/IceCream.h"
#include "themes/seabeach/Juices.h"
#include "tutorial/HelpHandController.h"

namespace kv {

namespace {

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// A seated customer that can take something, most impatient first.
struct Guest {
    CustomerController* customer;
    std::vector<int> items;                      // single-item product ids still wished
    std::vector<const std::vector<int>*> dishes; // recipes of plate dishes still wished
};

std::vector<Guest> guests(World& w) {
    std::vector<Guest> out;
    for (GameObject* g : w.findAllWithTag("customer")) {
        auto* c = g->getComponent<CustomerController>();
        if (!c || !c->isOnSeat || !c->isAbleToRecieve || c->isLeaving) continue;
        Guest guest{c, {}, {}};
        const auto& products = c->productTemplates();
        for (size_t i = 0; i < c->customerNeeds.size(); ++i) {
            const int id = c->customerNeeds[i];
            if (id < 0 || id >= static_cast<int>(products.size()) || !products[id]) continue;
            auto* pm = products[id]->getComponent<ProductManager>();
            if (pm && !pm->isSideRequest) {
                if (i < c->IngredientsList.size()) guest.dishes.push_back(&c->IngredientsList[i]);
            } else {
                guest.items.push_back(id);
            }
        }
        if (!guest.items.empty() || !guest.dishes.empty()) out.push_back(guest);
    }
    std::stable_sort(out.begin(), out.end(), [](const Guest& a, const Guest& b) {
        return a.customer->currentCustomerPatience < b.customer->currentCustomerPatience;
    });
    return out;
}

// Whether a plate's content can still become the recipe (any order, as customers here compare).
bool canBecome(const std::vector<int>& content, const std::vector<int>& recipe) {
    if (content.size() > recipe.size()) return false;
    for (int id : content)
        if (!contains(recipe, id)) return false;
    return true;
}

bool sameDish(const std::vector<int>& content, const std::vector<int>& recipe) {
    return content.size() == recipe.size() && canBecome(content, recipe);
}

// Where the finger lets go so that a thing carried at `offset` from it lies on the customer.
Vec3 handOver(const CustomerController& c, const Vec2& offset) { return where(c) - Vec3{offset.x, offset.y, 0}; }

constexpr Vec2 kPlateOffset{-0.5f, 0.5f};   // a carried plate, from the finger
constexpr Vec2 kItemOffset{-0.8f, 0.8f};    // a carried ice cream or juice glass
constexpr Vec2 kFruitOffset{-0.5f, 0.5f};   // a carried fruit
constexpr Vec2 kGlassOffset{-0.8f, 0.8f};   // an empty juice glass in its first drag

class SeaBeachPlayer : public KitchenPlayer {
public:
    bool nextGesture(World& w, Gesture& out) override {
        bool wait = false;
        if (followTutorial(w, out, wait)) return true;
        if (wait) return false;
        std::vector<Guest> waiting = guests(w);
        if (!style.careless)
            return serveItem(w, waiting, out) || plateGesture(w, waiting, out) || prepareItem(w, waiting, true, out) ||
                   refillShelf(w, out);
        if (waiting.size() > 1) waiting.resize(1);
        const std::vector<int> order = waiting.empty() ? std::vector<int>{} : waiting.front().items;
        return serveItem(w, waiting, out) || plateGesture(w, waiting, out) || prepareItem(w, waiting, false, out) ||
               refillShelf(w, out, &order);
    }

private:
    // ---- single items ready for a customer: ice creams, full juices, fruit
    static bool serveItem(World& w, const std::vector<Guest>& waiting, Gesture& out) {
        const std::vector<IceCreamGlass*> iceCreams = onShow<IceCreamGlass>(w);
        const std::vector<JuiceMover*> juices = onShow<JuiceMover>(w);
        const std::vector<SeaBeachItemMover*> fruits = onShow<SeaBeachItemMover>(w);
        for (const Guest& g : waiting)
            for (int product : g.items) {
                for (IceCreamGlass* glass : iceCreams)
                    if (glass->isReadyToServe && glass->productId == product)
                        return worldDrag(where(*glass), handOver(*g.customer, kItemOffset), "serve an ice cream", out);
                for (JuiceMover* glass : juices)
                    if (glass->isProcessed && glass->productId == product)
                        return worldDrag(where(*glass), handOver(*g.customer, kItemOffset), "serve a juice", out);
                for (SeaBeachItemMover* fruit : fruits)
                    if (fruit->productId == product && pressable(fruit->gameObject()))
                        return worldDrag(where(*fruit), handOver(*g.customer, kFruitOffset), "serve " + fruit->gameObject().name, out);
            }
        return false;
    }

    // ---- the fish dishes
    struct Dish {
        CustomerController* customer;
        const std::vector<int>* recipe;
    };

    static bool plateGesture(World& w, const std::vector<Guest>& waiting, Gesture& out) {
        std::vector<Dish> dishes;
        for (const Guest& g : waiting)
            for (const auto* recipe : g.dishes) dishes.push_back({g.customer, recipe});
        std::vector<PlateController*> plates;
        for (GameObject* g : w.findAllWithTag("serverPlate"))
            if (auto* p = g->getComponent<PlateController>()) plates.push_back(p);

        // Which plate makes which dish: started plates keep what they can become, empty plates
        // take the most urgent dishes left.
        std::vector<const Dish*> plan(plates.size(), nullptr);
        std::vector<bool> covered(dishes.size(), false);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t p = 0; p < plates.size(); ++p) {
                const auto& content = plates[p]->deliveredProduct;
                if (plan[p] || content.empty() != (pass == 1)) continue;
                for (size_t d = 0; d < dishes.size(); ++d)
                    if (!covered[d] && canBecome(content, *dishes[d].recipe)) {
                        plan[p] = &dishes[d];
                        covered[d] = true;
                        break;
                    }
            }

        // 1. A finished dish goes to its customer.
        for (size_t p = 0; p < plates.size(); ++p)
            if (plan[p] && sameDish(plates[p]->deliveredProduct, *plan[p]->recipe))
                return worldDrag(where(*plates[p]), handOver(*plan[p]->customer, kPlateOffset),
                            "serve " + plates[p]->gameObject().name, out);

        // 2. A plate nobody can use any more goes into the bin, when a dish waits for a plate.
        GameObject* bin = w.findWithTag("trashbin");
        const bool dishWaits = std::find(covered.begin(), covered.end(), false) != covered.end();
        if (bin && dishWaits && !HelpHandController::isThisTutorial)
            for (size_t p = 0; p < plates.size(); ++p)
                if (!plan[p] && !plates[p]->deliveredProduct.empty())
                    return worldDrag(where(*plates[p]), bin->transform.position(), "empty a plate nobody wants", out);

        const std::vector<FishMover*> fish = onShow<FishMover>(w);
        const std::vector<LemonController*> lemons = onShow<LemonController>(w);
        // 3. A fried fish onto the plate that needs it; 4. a lemon where one is missing.
        for (size_t p = 0; p < plates.size(); ++p) {
            if (!plan[p]) continue;
            const auto& content = plates[p]->deliveredProduct;
            for (int id : *plan[p]->recipe) {
                if (contains(content, id)) continue;
                for (FishMover* f : fish)
                    if (f->isProcessed && f->productId == id && !f->isDragging)
                        return worldDrag(where(*f), where(*plates[p]), "fried fish onto " + plates[p]->gameObject().name, out);
                for (LemonController* lemon : lemons)
                    if (lemon->productId == id && pressable(lemon->gameObject()))
                        return worldDrag(where(*lemon), where(*plates[p]), "lemon onto " + plates[p]->gameObject().name, out);
            }
        }

        // 5. Raw fish onto free pans, as many as the dishes will need.
        const std::vector<SeaPanController*> pans = onShow<SeaPanController>(w);
        for (FishController* station : onShow<FishController>(w)) {
            if (!pressable(station->gameObject())) continue;
            const int id = station->productId;
            int demand = 0, supply = 0;
            for (size_t d = 0; d < dishes.size(); ++d) {
                if (!contains(*dishes[d].recipe, id)) continue;
                bool placed = false;
                for (size_t p = 0; p < plates.size(); ++p)
                    placed = placed || (plan[p] == &dishes[d] && contains(plates[p]->deliveredProduct, id));
                demand += placed ? 0 : 1;
            }
            for (FishMover* f : fish) supply += f->productId == id;
            if (demand <= supply) continue;
            for (SeaPanController* pan : pans)
                if (pan->isEmpty && pressable(pan->gameObject()))
                    return worldDrag(where(*station), where(*pan), "fry fish " + std::to_string(id) + " on " +
                                pan->gameObject().name, out);
        }
        return false;
    }

    // ---- machines: ice creams and juices wished for, or kept one ready of what the level sells
    // The glasses on show, of ice cream and of juice, each counting for its product.
    struct Glasses {
        std::vector<IceCreamGlass*> iceCreams;
        std::vector<JuiceMover*> juices;
        int coming(int product) const {
            int n = 0;
            for (IceCreamGlass* g : iceCreams) n += g->productId == product;
            for (JuiceMover* g : juices) n += g->productId == product;
            return n;
        }
    };

    static bool worthMaking(const Glasses& glasses, const std::vector<Guest>& waiting, int product, bool keepOneReady) {
        int wanted = 0;
        for (const Guest& g : waiting)
            for (int p : g.items) wanted += p == product;
        const int ready = glasses.coming(product);
        return wanted > ready || (keepOneReady && ready == 0 && offeredInLevel(product));
    }

    static int productOf(const IceCreamMaker& m) {
        const GameObject* t = m.glassTemplate.get();
        const auto* glass = t ? t->getComponent<IceCreamGlass>() : nullptr;
        return glass ? glass->productId : -1;
    }

    static bool prepareItem(World& w, const std::vector<Guest>& waiting, bool keepOneReady, Gesture& out) {
        const Glasses glasses{onShow<IceCreamGlass>(w), onShow<JuiceMover>(w)};
        for (IceCreamMaker* m : onShow<IceCreamMaker>(w))
            if (m->isEmpty && pressable(m->gameObject()) && worthMaking(glasses, waiting, productOf(*m), keepOneReady))
                return worldDrag(where(*m), where(*m), "start " + m->gameObject().name, out);
        for (JuiceHandler* basket : onShow<JuiceHandler>(w)) {
            GameObject* t = basket->myObject.get();
            auto* glass = t ? t->getComponent<JuiceMover>() : nullptr;
            if (!glass || !pressable(basket->gameObject())) continue;
            GameObject* machine = w.findWithTag(glass->machineTag());
            auto* cm = machine ? machine->getComponent<CoffeeMakerController>() : nullptr;
            if (!cm || !cm->isEmpty || !worthMaking(glasses, waiting, glass->productId, keepOneReady)) continue;
            // The glass hangs above left of the finger: let go where it lies on the machine.
            const Vec3 drop = machine->transform.position() - Vec3{kGlassOffset.x, kGlassOffset.y, 0};
            return worldDrag(where(*basket), drop, "fill a glass at " + machine->name, out);
        }
        return false;
    }
};

}  // namespace

}  // namespace kv

std::unique_ptr<kv::KitchenPlayer> makeSeaBeachPlayer() { return std::make_unique<kv::SeaBeachPlayer>(); }
