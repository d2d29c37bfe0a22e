// The autoplayer's knowledge of the restaurant kitchen (theme 1): burgers and hot dogs stacked on
// the serving plates in recipe order, patties and sausages cooked on the grills and pans first,
// burnt pieces and useless plates into the bin, finished dishes dragged onto the customer who
// wants them. In a tutorial it taps the presenter's start button and then follows the hand.
#include <algorithm>
#include <vector>

#include "themes/restaurant/RestaurantPlayer.h"

#include "app/autoplay_side.h"
#include "customers/CustomerController.h"
#include "kitchen/CookingDevice.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/PlateController.h"
#include "kitchen/ProductManager.h"
#include "kitchen/ProductMover.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "tutorial/HelpHandController.h"

namespace kv {

namespace {

// What the player sees of the kitchen at one moment.
struct Order {
    CustomerController* customer;
    const std::vector<int>* recipe;
};

struct Device {
    CookingDevice* device;
    bool hotDog;
    ProductMover* piece;  // the piece lying on it, if any
};

struct Dispenser {
    IngredientsController* station;
    bool raw = false;
    bool hotDog = false;
};

struct Kitchen {
    std::vector<Order> orders;          // plate dishes wished by seated customers, most urgent first
    std::vector<PlateController*> plates;
    std::vector<Device> devices;
    std::vector<Dispenser> dispensers;  // by ingredient id - 1; null station when none can be pressed
    GameObject* trashBin = nullptr;

    const Dispenser* dispenser(int id) const {
        if (id < 1 || id > static_cast<int>(dispensers.size()) || !dispensers[id - 1].station) return nullptr;
        return &dispensers[id - 1];
    }
};

bool pressable(const GameObject& g) {
    auto* c = g.getComponent<BoxCollider>();
    return g.activeInHierarchy() && c && c->enabled();
}

Kitchen look(World& w) {
    Kitchen k;
    k.trashBin = w.findWithTag("trashbin");
    for (GameObject* g : w.findAllWithTag("serverPlate"))
        if (auto* p = g->getComponent<PlateController>()) k.plates.push_back(p);
    for (GameObject* g : w.sceneObjects()) {
        if (!g->activeInHierarchy()) continue;
        if (auto* d = g->getComponent<CookingDevice>()) {
            Device dev{d, dynamic_cast<HotDogPanController*>(d) != nullptr, nullptr};
            for (ObjectRef c : g->transform.children())
                if (c && c->activeInHierarchy())
                    if (auto* m = c->getComponent<ProductMover>(); m && m->enabled()) dev.piece = m;
            k.devices.push_back(dev);
        }
        if (auto* s = g->getComponent<IngredientsController>(); s && pressable(*g) && s->factoryID >= 1) {
            if (static_cast<int>(k.dispensers.size()) < s->factoryID) k.dispensers.resize(s->factoryID);
            Dispenser& d = k.dispensers[s->factoryID - 1];
            if (d.station) continue;
            d.station = s;
            d.raw = s->needsProcess;
            const size_t t = static_cast<size_t>(s->factoryID - 1);
            if (t < s->ingredientsArray.size() && s->ingredientsArray[t])
                if (auto* m = s->ingredientsArray[t]->getComponent<ProductMover>()) d.hotDog = m->isHotDog;
        }
    }
    std::vector<CustomerController*> customers;
    for (GameObject* g : w.findAllWithTag("customer"))
        if (auto* c = g->getComponent<CustomerController>(); c && c->isOnSeat && !c->isLeaving) customers.push_back(c);
    std::stable_sort(customers.begin(), customers.end(), [](auto* a, auto* b) {
        return a->currentCustomerPatience < b->currentCustomerPatience;
    });
    for (CustomerController* c : customers) {
        const auto& products = c->productTemplates();
        for (size_t i = 0; i < c->customerNeeds.size() && i < c->IngredientsList.size(); ++i) {
            const int id = c->customerNeeds[i];
            if (id < 0 || id >= static_cast<int>(products.size()) || !products[id]) continue;
            auto* pm = products[id]->getComponent<ProductManager>();
            if (!pm || pm->isSideRequest || c->IngredientsList[i].empty()) continue;
            k.orders.push_back({c, &c->IngredientsList[i]});
        }
    }
    return k;
}

bool isPrefix(const std::vector<int>& content, const std::vector<int>& recipe) {
    return content.size() <= recipe.size() && std::equal(content.begin(), content.end(), recipe.begin());
}

class RestaurantPlayer : public KitchenPlayer {
public:
    bool nextGesture(World& w, Gesture& out) override {
        if (followTutorial(w, out, tutorialWaits_)) return true;
        if (tutorialWaits_) return false;
        if (GameObject* wall = w.find("Wall"); wall && pressable(*wall)) return false;  // still the intro
        // Single items ready for a customer go first (quick money, a machine freed); idle moments
        // keep the machines busy, so a coffee, a juice or popcorn is ready before it is wished for.
        return AutoplaySide::serveGesture(w, out) || kitchenGesture(w, out) ||
               AutoplaySide::prepareGesture(w, out, true);
    }

private:
    bool tutorialWaits_ = false;

    // ---- the kitchen
    static bool drag(const Vec3& from, const Vec3& to, const std::string& what, Gesture& out) {
        out.what = what;
        return screenPointOfWorld(from, out.from) && screenPointOfWorld(to, out.to);
    }
    static Vec3 where(const Component& c) { return c.transform().position(); }

    bool kitchenGesture(World& w, Gesture& out) {
        const Kitchen k = look(w);
        const bool tutorial = HelpHandController::isThisTutorial;

        // Which plate makes which order: plates already started keep a dish they are the start of.
        std::vector<const Order*> plan(k.plates.size(), nullptr);
        std::vector<bool> covered(k.orders.size(), false);
        std::vector<size_t> byContent(k.plates.size());
        for (size_t i = 0; i < byContent.size(); ++i) byContent[i] = i;
        std::stable_sort(byContent.begin(), byContent.end(), [&](size_t a, size_t b) {
            return k.plates[a]->deliveredProduct.size() > k.plates[b]->deliveredProduct.size();
        });
        for (size_t p : byContent) {
            const auto& content = k.plates[p]->deliveredProduct;
            for (size_t o = 0; o < k.orders.size(); ++o)
                if (!covered[o] && isPrefix(content, *k.orders[o].recipe)) {
                    // An empty plate takes the most urgent order left; a started one the dish it began.
                    plan[p] = &k.orders[o];
                    covered[o] = true;
                    break;
                }
        }

        // 1. A finished dish goes to its customer.
        for (size_t p = 0; p < k.plates.size(); ++p)
            if (plan[p] && k.plates[p]->deliveredProduct == *plan[p]->recipe && plan[p]->customer->isAbleToRecieve)
                return drag(where(*k.plates[p]), where(*plan[p]->customer), "serve " + k.plates[p]->gameObject().name, out);

        // 2. A burnt piece goes into the bin.
        if (k.trashBin)
            for (const Device& d : k.devices)
                if (d.piece && d.piece->isOverburned)
                    return drag(where(*d.piece), k.trashBin->transform.position(), "throw away a burnt piece", out);

        // 3. A plate nobody can use any more is emptied, when another order waits for a plate.
        const bool orderWaits = std::find(covered.begin(), covered.end(), false) != covered.end();
        if (!tutorial && k.trashBin && orderWaits)
            for (size_t p = 0; p < k.plates.size(); ++p)
                if (!plan[p] && !k.plates[p]->deliveredProduct.empty())
                    return drag(where(*k.plates[p]), k.trashBin->transform.position(), "empty a plate nobody wants", out);

        // 4. The next piece of each plate, most urgent first.
        std::vector<size_t> order(k.plates.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            if (!plan[a] || !plan[b]) return plan[a] != nullptr && plan[b] == nullptr;
            return plan[a] - &k.orders[0] < plan[b] - &k.orders[0];
        });
        for (size_t p : order) {
            if (!plan[p]) continue;
            const auto& content = k.plates[p]->deliveredProduct;
            if (content.size() >= plan[p]->recipe->size()) continue;
            const int id = (*plan[p]->recipe)[content.size()];
            const Dispenser* d = k.dispenser(id);
            if (!d) continue;
            if (!d->raw) {
                if (d->station->canCreate)
                    return drag(where(*d->station), where(*k.plates[p]), "piece " + std::to_string(id) + " onto " +
                                k.plates[p]->gameObject().name, out);
                continue;
            }
            for (const Device& dev : k.devices)
                if (dev.piece && dev.piece->factoryID == id && dev.piece->isProcessed && !dev.piece->isOverburned)
                    return drag(where(*dev.piece), where(*k.plates[p]), "cooked " + std::to_string(id) + " onto " +
                                k.plates[p]->gameObject().name, out);
        }

        // 5. Raw pieces onto free grills and pans, as many as the dishes in hand will need.
        for (size_t di = 0; di < k.dispensers.size(); ++di) {
            const Dispenser& d = k.dispensers[di];
            if (!d.station || !d.raw || !d.station->canCreate) continue;
            const int id = static_cast<int>(di) + 1;
            int demand = 0, supply = 0;
            for (size_t o = 0; o < k.orders.size(); ++o) {
                const auto& recipe = *k.orders[o].recipe;
                if (std::find(recipe.begin(), recipe.end(), id) == recipe.end()) continue;
                const PlateController* plate = nullptr;
                for (size_t p = 0; p < k.plates.size(); ++p)
                    if (plan[p] == &k.orders[o]) plate = k.plates[p];
                const bool placed = plate && std::find(plate->deliveredProduct.begin(), plate->deliveredProduct.end(), id) !=
                                                 plate->deliveredProduct.end();
                demand += placed ? 0 : 1;
            }
            for (const Device& dev : k.devices)
                if (dev.piece && dev.piece->factoryID == id && !dev.piece->isOverburned) ++supply;
            if (demand <= supply) continue;
            for (const Device& dev : k.devices)
                if (dev.hotDog == d.hotDog && dev.device->isEmpty && !dev.piece)
                    return drag(where(*d.station), where(*dev.device), "cook " + std::to_string(id) + " on " +
                                dev.device->gameObject().name, out);
        }
        return false;
    }
};

}  // namespace

}  // namespace kv

std::unique_ptr<kv::KitchenPlayer> makeRestaurantPlayer() { return std::make_unique<kv::RestaurantPlayer>(); }
