// The autoplayer's knowledge of the home kitchen (theme 3): sandwiches stacked on the plates in
// recipe order, pasta cooked on the grills and laid on an empty plate, eggs fried into omelettes,
// tea poured by holding the pot over a cup, soup bowls from the pot and milk packets from the
// station, each carried to the customer who wants it. A careless player takes the most impatient
// customer's order alone and makes nothing ahead. In a tutorial it follows the hand.
#include <algorithm>
#include <vector>

#include "themes/home/HomePlayer.h"

#include "core/ProductManager.h"
#include "customers/CustomerController.h"
#include "kitchen/CookingDevice.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/PlateController.h"
#include "kitchen/PlayerMoves.h"
#include "kitchen/SideRequestMover.h"
#include "level/AutoplaySide.h"
#include "platform/engine.h"
#include "themes/home/Eggs.h"
#include "themes/home/FryPanController.h"
#include "themes/home/Milk.h"
#include "themes/home/Pasta.h"
#include "themes/home/SoupController.h"
#include "themes/home/Tea.h"
#include "tutorial/HelpHandController.h"

namespace kv {

namespace {

// The home kitchen's products (ids into the customers' product arrays).
constexpr int kOmelette = 0, kSoup = 1, kTea = 3, kMilk = 4;
constexpr float kPourFrameSeconds = 0.02f;  // one pour step a frame at 50 frames a second

struct Customer {
    CustomerController* c;
    std::vector<int> wants;  // product ids still wished
};

struct PlateOrder {
    CustomerController* customer;
    const std::vector<int>* recipe;
};

// What the player sees of the home kitchen at one moment.
struct HomeKitchen {
    std::vector<Customer> customers;  // seated and able to take something, most urgent first
    std::vector<PlateOrder> orders;   // plate dishes they wish for, most urgent first
    std::vector<PlateController*> plates;
    std::vector<IngredientsController*> dispensers;  // the sandwich pieces
    std::vector<GrillController*> grills;
    std::vector<PastaMover*> pastas;  // on a grill or in the hand, not yet on a plate
    std::vector<FryPanController*> pans;
    std::vector<EggController*> eggs;
    std::vector<TeaCupMover*> cups;
    std::vector<SideRequestMover*> bowls;
    PastaController* pastaStation = nullptr;
    EggFactory* eggStation = nullptr;
    SoupController* soupPot = nullptr;
    TeaPotController* teaPot = nullptr;
    MilkController* milk = nullptr;
    GameObject* trashBin = nullptr;

    int wanted(int product) const {
        int n = 0;
        for (const Customer& c : customers) n += static_cast<int>(std::count(c.wants.begin(), c.wants.end(), product));
        return n;
    }
    const Customer* wanting(int product) const {
        for (const Customer& c : customers)
            if (std::find(c.wants.begin(), c.wants.end(), product) != c.wants.end()) return &c;
        return nullptr;
    }
};

template <class T>
T* usable(GameObject* g) {
    if (!g || !g->activeInHierarchy()) return nullptr;
    auto* c = g->getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// The last station of a kind on show that a press can reach.
template <class T>
T* station(World& w) {
    T* found = nullptr;
    for (T* s : onShow<T>(w))
        if (pressable(s->gameObject())) found = s;
    return found;
}

// What is on show; with `oneCustomer`, the most impatient customer is the only one looked at.
HomeKitchen look(World& w, bool oneCustomer) {
    HomeKitchen k;
    k.trashBin = w.findWithTag("trashbin");
    for (GameObject* g : w.findAllWithTag("serverPlate"))
        if (auto* p = usable<PlateController>(g)) k.plates.push_back(p);
    for (IngredientsController* d : onShow<IngredientsController>(w))
        if (pressable(d->gameObject())) k.dispensers.push_back(d);
    k.grills = onShow<GrillController>(w);
    k.pastas = onShow<PastaMover>(w);
    k.pans = onShow<FryPanController>(w);
    k.eggs = onShow<EggController>(w);
    k.cups = onShow<TeaCupMover>(w);
    for (SideRequestMover* b : onShow<SideRequestMover>(w))
        if (b->hasFlag("isSoup") && b->gameObject().tag == "sideRequest") k.bowls.push_back(b);
    k.pastaStation = station<PastaController>(w);
    k.eggStation = station<EggFactory>(w);
    k.soupPot = station<SoupController>(w);
    k.teaPot = station<TeaPotController>(w);
    k.milk = station<MilkController>(w);
    for (GameObject* g : w.findAllWithTag("customer")) {
        auto* c = g->getComponent<CustomerController>();
        if (!c || !c->isOnSeat || c->isLeaving || !c->isAbleToRecieve) continue;
        Customer cu{c, {}};
        for (int need : c->customerNeeds)
            if (need >= 0) cu.wants.push_back(need);
        if (!cu.wants.empty()) k.customers.push_back(cu);
    }
    std::stable_sort(k.customers.begin(), k.customers.end(), [](const Customer& a, const Customer& b) {
        return a.c->currentCustomerPatience < b.c->currentCustomerPatience;
    });
    if (oneCustomer && k.customers.size() > 1) k.customers.resize(1);
    for (const Customer& cu : k.customers) {
        const auto& products = cu.c->productTemplates();
        for (size_t i = 0; i < cu.c->customerNeeds.size() && i < cu.c->IngredientsList.size(); ++i) {
            const int id = cu.c->customerNeeds[i];
            if (id < 0 || id >= static_cast<int>(products.size()) || !products[id]) continue;
            auto* pm = products[id]->getComponent<ProductManager>();
            if (!pm || pm->isSideRequest || cu.c->IngredientsList[i].empty()) continue;
            k.orders.push_back({cu.c, &cu.c->IngredientsList[i]});
        }
    }
    return k;
}

bool isPrefix(const std::vector<int>& content, const std::vector<int>& recipe) {
    return content.size() <= recipe.size() && std::equal(content.begin(), content.end(), recipe.begin());
}

class HomePlayer : public KitchenPlayer {
public:
    bool nextGesture(World& w, Gesture& out) override {
        bool wait = false;
        if (followTutorial(w, out, wait)) {
            pourIfTheHandSaysSo(w, out);
            return true;
        }
        if (wait) return false;
        const HomeKitchen k = look(w, style.careless);
        return serve(k, out) || AutoplaySide::serveGesture(w, out) || tidy(k, out) || startCooking(k, out) ||
               pourTea(k, out, false) || buildPlates(k, out) || (!style.careless && prepareAhead(k, out));
    }

private:
    static bool tap(const Vec3& at, const std::string& what, Gesture& out) { return worldDrag(at, at, what, out); }

    // The tea tutorial's first step is a pour: the finger stays over the cup until it is full.
    static void pourIfTheHandSaysSo(World& w, Gesture& out) {
        GameObject* g = w.find("HelpHand");
        auto* hand = g ? g->getComponent<HelpHandController>() : nullptr;
        if (!hand || hand->itemName != "hometea" || hand->currentStep != 1) return;
        for (GameObject* c : w.findAllWithTag("teacup"))
            if (auto* cup = usable<TeaCupMover>(c)) out.hold = std::max(out.hold, pourSeconds(*cup));
    }
    static float pourSeconds(const TeaCupMover& cup) {
        return (TeaCupMover::kFullCount - cup.fillingCount + 5) * kPourFrameSeconds;
    }

    // Which plate makes which order: a started plate keeps the dish it is the start of, an empty
    // one takes the most urgent order left.
    std::vector<const PlateOrder*> plan(const HomeKitchen& k) const {
        std::vector<const PlateOrder*> p(k.plates.size(), nullptr);
        std::vector<bool> covered(k.orders.size(), false);
        std::vector<size_t> byContent(k.plates.size());
        for (size_t i = 0; i < byContent.size(); ++i) byContent[i] = i;
        std::stable_sort(byContent.begin(), byContent.end(), [&](size_t a, size_t b) {
            return k.plates[a]->deliveredProduct.size() > k.plates[b]->deliveredProduct.size();
        });
        for (size_t i : byContent)
            for (size_t o = 0; o < k.orders.size(); ++o)
                if (!covered[o] && isPrefix(k.plates[i]->deliveredProduct, *k.orders[o].recipe)) {
                    p[i] = &k.orders[o];
                    covered[o] = true;
                    break;
                }
        return p;
    }

    // 1. Whatever is ready goes to a customer who wants it.
    bool serve(const HomeKitchen& k, Gesture& out) const {
        const auto p = plan(k);
        for (size_t i = 0; i < k.plates.size(); ++i)
            if (p[i] && k.plates[i]->deliveredProduct == *p[i]->recipe)
                return worldDrag(where(*k.plates[i]), where(*p[i]->customer), "serve " + k.plates[i]->gameObject().name, out);
        for (TeaCupMover* cup : k.cups)
            if (cup->isReady)
                if (const Customer* c = k.wanting(kTea)) {
                    const Vec3 to = where(*c->c) - Vec3{TeaCupMover::kCarryPose.offset.x, TeaCupMover::kCarryPose.offset.y, 0};
                    return worldDrag(where(*cup), to, "serve a tea", out);
                }
        for (EggController* e : k.eggs)
            if (e->isProcessed && e->gameObject().tag == "sideRequest")
                if (const Customer* c = k.wanting(kOmelette)) return worldDrag(where(*e), where(*c->c), "serve an omelette", out);
        if (k.milk)
            if (const Customer* c = k.wanting(kMilk)) return worldDrag(where(*k.milk), where(*c->c), "serve a milk", out);
        return false;
    }

    // 2. Burnt pasta into the bin; a plate nobody can use any more is emptied when an order waits.
    bool tidy(const HomeKitchen& k, Gesture& out) const {
        if (!k.trashBin) return false;
        for (PastaMover* m : k.pastas)
            if (m->isOverburned) return worldDrag(where(*m), k.trashBin->transform.position(), "throw away a burnt pasta", out);
        if (HelpHandController::isThisTutorial) return false;
        const auto p = plan(k);
        const bool orderWaits = std::count_if(p.begin(), p.end(), [](auto* o) { return o != nullptr; }) <
                                static_cast<long>(k.orders.size());
        if (orderWaits)
            for (size_t i = 0; i < k.plates.size(); ++i)
                if (!p[i] && !k.plates[i]->deliveredProduct.empty())
                    return worldDrag(where(*k.plates[i]), k.trashBin->transform.position(), "empty a plate nobody wants", out);
        return false;
    }

    // 3. The slow things first, so they cook while the finger does the rest: pasta on a grill
    // (and cooked pasta onto its plate), eggs into pans, soup from the pot.
    bool startCooking(const HomeKitchen& k, Gesture& out) const {
        const auto p = plan(k);
        int pastaOrders = 0;
        for (size_t o = 0; o < k.orders.size(); ++o)
            if (k.orders[o].recipe->size() == 1) ++pastaOrders;
        int pastaOnPlates = 0;
        for (size_t i = 0; i < k.plates.size(); ++i)
            if (p[i] && p[i]->recipe->size() == 1 && !k.plates[i]->deliveredProduct.empty()) ++pastaOnPlates;
        // A cooked pasta goes onto an empty plate planned for a pasta order.
        for (PastaMover* m : k.pastas)
            if (m->isProcessed && !m->isOverburned)
                for (size_t i = 0; i < k.plates.size(); ++i)
                    if (p[i] && *p[i]->recipe == std::vector<int>{m->factoryId} && k.plates[i]->deliveredProduct.empty())
                        return worldDrag(where(*m), where(*k.plates[i]), "cooked pasta onto " + k.plates[i]->gameObject().name, out);
        int pastaComing = 0;
        for (PastaMover* m : k.pastas) pastaComing += !m->isOverburned;
        if (k.pastaStation && pastaOrders - pastaOnPlates > pastaComing)
            for (GrillController* g : k.grills)
                if (g->isEmpty && !hasPasta(k, *g))
                    return worldDrag(where(*k.pastaStation), where(*g), "cook a pasta on " + g->gameObject().name, out);

        int eggsComing = 0;
        for (EggController* e : k.eggs) eggsComing += e->isProcessing || e->isProcessed;
        if (k.eggStation && k.wanted(kOmelette) > eggsComing)
            for (FryPanController* pan : k.pans)
                if (pan->isEmpty) return worldDrag(where(*k.eggStation), where(*pan), "fry an egg in " + pan->gameObject().name, out);

        if (k.soupPot && k.soupPot->canCreate && k.wanted(kSoup) > static_cast<int>(k.bowls.size()) && freeSlot(*k.soupPot))
            return tap(where(*k.soupPot), "make a soup", out);
        return false;
    }

    static bool hasPasta(const HomeKitchen& k, const GrillController& g) {
        for (PastaMover* m : k.pastas)
            if (m->transform().parent().get() == &g.gameObject()) return true;
        return false;
    }
    static bool freeSlot(const SoupController& s) { return std::find(s.emptyPos.begin(), s.emptyPos.end(), true) != s.emptyPos.end(); }

    // 4. Tea: hold the pot over the fullest cup that is not full yet.
    bool pourTea(const HomeKitchen& k, Gesture& out, bool ahead) const {
        if (!k.teaPot) return false;
        int full = 0;
        for (TeaCupMover* c : k.cups) full += c->isReady;
        const bool wanted = ahead ? full == 0 && offeredInLevel(kTea) : k.wanted(kTea) > full;
        if (!wanted) return false;
        TeaCupMover* best = nullptr;
        for (TeaCupMover* c : k.cups)
            if (!c->isReady && (!best || c->fillingCount > best->fillingCount)) best = c;
        if (!best) return false;
        GameObject* over = World::current().find(best->gameObject().name == "Cup1" ? "DummyCup1" : "DummyCup2");
        if (!over) return false;
        return worldDrag(where(*k.teaPot), over->transform.position(), "pour a tea into " + best->gameObject().name, out,
                    pourSeconds(*best));
    }

    // 5. The next piece of each sandwich, most urgent first.
    bool buildPlates(const HomeKitchen& k, Gesture& out) const {
        const auto p = plan(k);
        std::vector<size_t> order;
        for (size_t i = 0; i < k.plates.size(); ++i)
            if (p[i]) order.push_back(i);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return p[a] < p[b]; });
        for (size_t i : order) {
            const auto& content = k.plates[i]->deliveredProduct;
            const auto& recipe = *p[i]->recipe;
            if (content.size() >= recipe.size()) continue;
            const int id = recipe[content.size()];
            for (IngredientsController* d : k.dispensers)
                if (d->factoryID == id && d->canCreate)
                    return worldDrag(where(*d), where(*k.plates[i]),
                                "piece " + std::to_string(id) + " onto " + k.plates[i]->gameObject().name, out);
        }
        return false;
    }

    // 6. Idle: one tea, one omelette and one soup stand ready for what the level sells.
    bool prepareAhead(const HomeKitchen& k, Gesture& out) const {
        if (HelpHandController::isThisTutorial) return false;
        if (k.eggStation && k.eggs.empty() && offeredInLevel(kOmelette))
            for (FryPanController* pan : k.pans)
                if (pan->isEmpty) return worldDrag(where(*k.eggStation), where(*pan), "fry an egg ahead", out);
        if (k.soupPot && k.soupPot->canCreate && k.bowls.empty() && offeredInLevel(kSoup) && freeSlot(*k.soupPot))
            return tap(where(*k.soupPot), "make a soup ahead", out);
        return pourTea(k, out, true);
    }
};

}  // namespace

}  // namespace kv

std::unique_ptr<kv::KitchenPlayer> makeHomePlayer() { return std::make_unique<kv::HomePlayer>(); }
