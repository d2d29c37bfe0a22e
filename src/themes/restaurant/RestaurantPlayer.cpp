// The autoplayer's knowledge of the restaurant kitchen (theme 1): burgers and hot dogs stacked on
// the serving plates in recipe order, patties and sausages cooked on the grills and pans first,
// burnt pieces and useless plates into the bin, finished dishes dragged onto the customer who
// wants them. In a tutorial it taps the presenter's start button and then follows the hand.
#include <algorithm>
#include <vector>

#include "themes/restaurant/RestaurantPlayer.h"

#include "core/ProductManager.h"
#include "customers/CustomerController.h"
#include "kitchen/CookingDevice.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/PlateController.h"
#include "kitchen/PlayerMoves.h"
#include "kitchen/ProductMover.h"
#include "level/AutoplaySide.h"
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

Kitchen look(World& w) {
    Kitchen k;
    k.trashBin = w.findWithTag("trashbin");
    for (GameObject* g : w.findAllWithTag("serverPlate"))
        if (auto* p = g->getComponent<PlateController>()) k.plates.push_back(p);
    for (CookingDevice* d : onActive<CookingDevice>(w)) {
        Device dev{d, dynamic_cast<HotDogPanController*>(d) != nullptr, nullptr};
        for (ObjectRef c : d->transform().children())
            if (c && c->activeInHierarchy())
                if (auto* m = c->getComponent<ProductMover>(); m && m->enabled()) dev.piece = m;
        k.devices.push_back(dev);
    }
    for (IngredientsController* s : onActive<IngredientsController>(w)) {
        if (!pressable(s->gameObject()) || s->factoryID < 1) continue;
        if (static_cast<int>(k.dispensers.size()) < s->factoryID) k.dispensers.resize(s->factoryID);
        Dispenser& d = k.dispensers[s->factoryID - 1];
        if (d.station) continue;
        d.station = s;
        d.raw = s->needsProcess;
        const size_t t = static_cast<size_t>(s->factoryID - 1);
        if (t < s->ingredientsArray.size() && s->ingredientsArray[t])
            if (auto* m = s->ingredientsArray[t]->getComponent<ProductMover>()) d.hotDog = m->isHotDog;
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

constexpr float kActionSeconds = 0.9f;   // one drag of a skilled finger, with its pause

class RestaurantPlayer : public KitchenPlayer {
public:
    bool nextGesture(World& w, Gesture& out) override {
        if (followTutorial(w, out, tutorialWaits_)) return true;
        if (tutorialWaits_) return false;
        // Single items ready for a customer go first (quick money, a machine freed); idle moments
        // keep the machines busy, so a coffee, a juice or popcorn is ready before it is wished for.
        // A skilled player keeps a customer about to leave with a candy, where the level has them.
        if (!style.careless && AutoplaySide::candyGesture(w, out)) return true;
        return AutoplaySide::serveGesture(w, out) || kitchenGesture(w, out) ||
               AutoplaySide::prepareGesture(w, out, !style.careless);
    }

private:
    bool tutorialWaits_ = false;

    // ---- the kitchen

    // How long an order still takes: each missing piece and the serving one action, and a raw
    // piece not yet on its plate the rest of its cooking (all of it, and the action that starts
    // it, when none is on a grill or pan).
    static float secondsToFinish(const Kitchen& k, const Order& o, const std::vector<int>& content) {
        const std::vector<int>& recipe = *o.recipe;
        float seconds = static_cast<float>(recipe.size() - std::min(content.size(), recipe.size()) + 1) * kActionSeconds;
        for (size_t i = content.size(); i < recipe.size(); ++i) {
            const Dispenser* d = k.dispenser(recipe[i]);
            if (!d || !d->raw) continue;
            float wait = GrillController::grillTimer + kActionSeconds;
            for (const Device& dev : k.devices)
                if (dev.piece && dev.piece->factoryID == recipe[i] && !dev.piece->isOverburned)
                    wait = std::min(wait, dev.piece->isProcessed ? 0.f : GrillController::grillTimer * (1 - dev.piece->cookProgress));
            seconds += wait;
            break;
        }
        return seconds;
    }

    // The orders worth working on, in the order a good player takes them: the least patient first,
    // but those that can no longer be finished in their patience after the others. A careless
    // player takes the least patient customer's first dish and nothing else.
    std::vector<const Order*> priorities(const Kitchen& k) const {
        if (style.careless)
            return k.orders.empty() ? std::vector<const Order*>{} : std::vector<const Order*>(1, &k.orders.front());
        std::vector<const Order*> out;
        for (const Order& o : k.orders) out.push_back(&o);
        auto contentFor = [&](const Order& o) -> const std::vector<int>& {
            static const std::vector<int> none;
            for (PlateController* p : k.plates)
                if (!p->deliveredProduct.empty() && isPrefix(p->deliveredProduct, *o.recipe)) return p->deliveredProduct;
            return none;
        };
        std::stable_partition(out.begin(), out.end(), [&](const Order* o) {
            return o->customer->currentCustomerPatience >= secondsToFinish(k, *o, contentFor(*o));
        });
        return out;
    }

    // Which plate makes which order, and the plates with an order, most urgent first.
    struct PlatePlan {
        std::vector<const Order*> orders;  // by priority
        std::vector<const Order*> plan;    // by plate; null for a plate without an order
        std::vector<bool> covered;         // by order
        std::vector<size_t> byRank;        // plates with an order, in the orders' priority

        bool anOrderWaits() const { return std::find(covered.begin(), covered.end(), false) != covered.end(); }
    };

    // Plates already started keep a dish they are the start of, the fullest first; an empty plate
    // takes the first order left. A careless player uses one plate at a time.
    PlatePlan planPlates(const Kitchen& k) const {
        PlatePlan pp{priorities(k), std::vector<const Order*>(k.plates.size(), nullptr), {}, {}};
        pp.covered.assign(pp.orders.size(), false);
        std::vector<size_t> byContent(k.plates.size());
        for (size_t i = 0; i < byContent.size(); ++i) byContent[i] = i;
        std::stable_sort(byContent.begin(), byContent.end(), [&](size_t a, size_t b) {
            return k.plates[a]->deliveredProduct.size() > k.plates[b]->deliveredProduct.size();
        });
        int platesInUse = 0;
        for (size_t p : byContent) {
            const auto& content = k.plates[p]->deliveredProduct;
            if (style.careless && content.empty() && platesInUse > 0) continue;
            for (size_t o = 0; o < pp.orders.size(); ++o)
                if (!pp.covered[o] && isPrefix(content, *pp.orders[o]->recipe)) {
                    pp.plan[p] = pp.orders[o];
                    pp.covered[o] = true;
                    ++platesInUse;
                    break;
                }
        }
        auto rank = [&](size_t p) {
            return static_cast<size_t>(std::find(pp.orders.begin(), pp.orders.end(), pp.plan[p]) - pp.orders.begin());
        };
        for (size_t p = 0; p < k.plates.size(); ++p)
            if (pp.plan[p]) pp.byRank.push_back(p);
        std::stable_sort(pp.byRank.begin(), pp.byRank.end(), [&](size_t a, size_t b) { return rank(a) < rank(b); });
        return pp;
    }

    // In this order: a finished dish to its customer, a burnt piece into the bin, a useless plate
    // emptied, a raw piece onto a grill or pan, a cooked or plain piece onto its plate.
    bool kitchenGesture(World& w, Gesture& out) {
        const Kitchen k = look(w);
        const PlatePlan pp = planPlates(k);
        return serveFinishedDish(w, k, pp, out) || throwAwayBurntPiece(k, out) || emptyUselessPlate(k, pp, out) ||
               cookAhead(k, pp, out) || nextPieceOntoPlate(k, pp, out);
    }

    // A finished dish goes to its customer, but not while a customer walking in or out passes
    // close: that one would take it.
    static bool serveFinishedDish(World& w, const Kitchen& k, const PlatePlan& pp, Gesture& out) {
        for (size_t p : pp.byRank) {
            const CustomerController& c = *pp.plan[p]->customer;
            if (k.plates[p]->deliveredProduct == *pp.plan[p]->recipe && c.isAbleToRecieve &&
                AutoplaySide::onlyReceiverNear(w, c, where(c)))
                return worldDrag(where(*k.plates[p]), where(c), "serve " + k.plates[p]->gameObject().name, out);
        }
        return false;
    }

    static bool throwAwayBurntPiece(const Kitchen& k, Gesture& out) {
        if (k.trashBin)
            for (const Device& d : k.devices)
                if (d.piece && d.piece->isOverburned)
                    return worldDrag(where(*d.piece), k.trashBin->transform.position(), "throw away a burnt piece", out);
        return false;
    }

    // A plate nobody can use any more is emptied, when another order waits for a plate.
    static bool emptyUselessPlate(const Kitchen& k, const PlatePlan& pp, Gesture& out) {
        if (HelpHandController::isThisTutorial || !k.trashBin || !pp.anOrderWaits()) return false;
        for (size_t p = 0; p < k.plates.size(); ++p)
            if (!pp.plan[p] && !k.plates[p]->deliveredProduct.empty())
                return worldDrag(where(*k.plates[p]), k.trashBin->transform.position(), "empty a plate nobody wants", out);
        return false;
    }

    // What cooks takes longest: a raw piece goes on a grill or pan as soon as its plate is ready
    // for it, and for the most urgent plate one piece before, so that it is ready when the plate
    // is (a careless player waits for its plate). Earlier it would burn while the plate catches up.
    bool cookAhead(const Kitchen& k, const PlatePlan& pp, Gesture& out) const {
        std::vector<const Order*> soon;
        for (size_t p : pp.byRank) {
            const size_t lead = !style.careless && p == pp.byRank.front() ? 1 : 0;
            if (nextRawIndex(k, *pp.plan[p]->recipe, k.plates[p]->deliveredProduct.size()) <=
                k.plates[p]->deliveredProduct.size() + lead)
                soon.push_back(pp.plan[p]);
        }
        for (size_t di = 0; di < k.dispensers.size(); ++di)
            if (cookFor(k, soon, pp.plan, static_cast<int>(di) + 1, out)) return true;
        return false;
    }

    // A cooked piece onto the plate waiting for it, before it burns; then the next piece of each
    // plate, most urgent first.
    static bool nextPieceOntoPlate(const Kitchen& k, const PlatePlan& pp, Gesture& out) {
        for (size_t p : pp.byRank) {
            const auto& content = k.plates[p]->deliveredProduct;
            if (content.size() >= pp.plan[p]->recipe->size()) continue;
            const int id = (*pp.plan[p]->recipe)[content.size()];
            for (const Device& dev : k.devices)
                if (dev.piece && dev.piece->factoryID == id && dev.piece->isProcessed && !dev.piece->isOverburned)
                    return worldDrag(where(*dev.piece), where(*k.plates[p]), "cooked " + std::to_string(id) + " onto " +
                                k.plates[p]->gameObject().name, out);
        }
        for (size_t p : pp.byRank) {
            const auto& content = k.plates[p]->deliveredProduct;
            if (content.size() >= pp.plan[p]->recipe->size()) continue;
            const int id = (*pp.plan[p]->recipe)[content.size()];
            const Dispenser* d = k.dispenser(id);
            if (!d || d->raw || !d->station->canCreate) continue;
            return worldDrag(where(*d->station), where(*k.plates[p]), "piece " + std::to_string(id) + " onto " +
                        k.plates[p]->gameObject().name, out);
        }
        return false;
    }

    // Where in a recipe the first raw piece from position `from` on lies (the recipe's length when
    // none is left).
    static size_t nextRawIndex(const Kitchen& k, const std::vector<int>& recipe, size_t from) {
        for (size_t i = from; i < recipe.size(); ++i)
            if (const Dispenser* d = k.dispenser(recipe[i]); d && d->raw) return i;
        return recipe.size();
    }

    // A raw piece of ingredient `id` onto a free grill or pan, when the given orders need more of
    // it than lies cooking or cooked.
    static bool cookFor(const Kitchen& k, const std::vector<const Order*>& orders, const std::vector<const Order*>& plan,
                        int id, Gesture& out) {
        const Dispenser* d = k.dispenser(id);
        if (!d || !d->raw || !d->station->canCreate) return false;
        int demand = 0, supply = 0;
        for (const Order* o : orders) {
            const auto& recipe = *o->recipe;
            if (std::find(recipe.begin(), recipe.end(), id) == recipe.end()) continue;
            const PlateController* plate = nullptr;
            for (size_t p = 0; p < k.plates.size(); ++p)
                if (plan[p] == o) plate = k.plates[p];
            const bool placed = plate && std::find(plate->deliveredProduct.begin(), plate->deliveredProduct.end(), id) !=
                                             plate->deliveredProduct.end();
            demand += placed ? 0 : 1;
        }
        for (const Device& dev : k.devices)
            if (dev.piece && dev.piece->factoryID == id && !dev.piece->isOverburned) ++supply;
        if (demand <= supply) return false;
        for (const Device& dev : k.devices)
            if (dev.hotDog == d->hotDog && dev.device->isEmpty && !dev.piece)
                return worldDrag(where(*d->station), where(*dev.device), "cook " + std::to_string(id) + " on " +
                            dev.device->gameObject().name, out);
        return false;
    }
};

}  // namespace

}  // namespace kv

std::unique_ptr<kv::KitchenPlayer> makeRestaurantPlayer() { return std::make_unique<kv::RestaurantPlayer>(); }
