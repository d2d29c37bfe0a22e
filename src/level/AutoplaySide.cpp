#include "level/AutoplaySide.h"

#include <algorithm>
#include <vector>

#include "customers/CandyController.h"
#include "customers/CustomerController.h"
#include "level/MainGameController.h"
#include "kitchen/KitchenStations.h"
#include "kitchen/PlayerMoves.h"
#include "kitchen/SideRequestMover.h"
#include "kitchen/SideRequestsController.h"
#include "kitchen/SingleItemStation.h"
#include "platform/engine.h"

namespace AutoplaySide {

namespace {

// A customer that can take something now, and what it still wants.
struct Waiting {
    CustomerController* customer;
    std::vector<int> wants;
};

std::vector<Waiting> waitingCustomers(kv::World& world) {
    std::vector<Waiting> out;
    for (kv::GameObject* g : world.findAllWithTag("customer")) {
        auto* c = g->getComponent<CustomerController>();
        if (!c || !c->isOnSeat || !c->isAbleToRecieve || c->isLeaving) continue;
        Waiting w{c, {}};
        for (int need : c->customerNeeds)
            if (need >= 0) w.wants.push_back(need);
        if (!w.wants.empty()) out.push_back(w);
    }
    // The most impatient first: they are served before they walk out.
    std::stable_sort(out.begin(), out.end(), [](const Waiting& a, const Waiting& b) {
        return a.customer->currentCustomerPatience < b.customer->currentCustomerPatience;
    });
    return out;
}

bool wants(const Waiting& w, int product) {
    for (int p : w.wants)
        if (p == product) return true;
    return false;
}

int wantedCount(const std::vector<Waiting>& waiting, int product) {
    int n = 0;
    for (const Waiting& w : waiting)
        for (int p : w.wants) n += p == product;
    return n;
}

// Worth making now: wanted by more customers than items are coming, or, as a good player keeps
// one ready, offered in this level while none is ready or on its way.
bool worthMaking(const std::vector<Waiting>& waiting, int product, int coming, bool keepOneReady) {
    return wantedCount(waiting, product) > coming || (keepOneReady && coming == 0 && kv::offeredInLevel(product));
}

// Where the finger lets go so that the carried item (below left of the finger) lies on the
// customer. Customers sit 3.5 apart, so only that customer is close enough.
kv::Vec3 handOverPoint(const CustomerController& c) { return c.transform().position() + kv::Vec3{0.5f, 0.5f, 0}; }

struct Items {
    std::vector<SideRequestMover*> resting;  // processed or made ready, waiting to be carried
    std::vector<SideRequestMover*> onTheWay; // raw items being processed
};

Items singleItems(kv::World& world) {
    Items out;
    for (kv::GameObject* g : world.findAllWithTag("sideRequest"))
        if (auto* m = g->getComponent<SideRequestMover>(); m && m->isProcessed) out.resting.push_back(m);
    for (kv::GameObject* g : world.findAllWithTag("rawSideRequest"))
        if (auto* m = g->getComponent<SideRequestMover>(); m && m->isProcessing) out.onTheWay.push_back(m);
    return out;
}

int countFor(const std::vector<SideRequestMover*>& items, int product) {
    int n = 0;
    for (const SideRequestMover* m : items) n += m->originalReqId == product;
    return n;
}

std::optional<Gesture> carryToCustomer(kv::World& world, const Items& items, const std::vector<Waiting>& waiting) {
    for (SideRequestMover* m : items.resting)
        for (const Waiting& w : waiting)
            if (wants(w, m->originalReqId) && onlyReceiverNear(world, *w.customer, w.customer->transform().position()))
                return Gesture{Gesture::Kind::Drag, m->transform().position(), handOverPoint(*w.customer)};
    return std::nullopt;
}

std::optional<Gesture> startPopcorn(kv::World& world, const Items& items, const std::vector<Waiting>& waiting,
                                    bool keepOneReady) {
    kv::GameObject* g = world.findWithTag("popcornmaker");
    const SingleItemStation* popper = SingleItemStation::on(g);
    if (!popper || popper->isBusy()) return std::nullopt;
    constexpr int kPopcornProduct = 3;  // the product the machine's boxes serve
    if (!worthMaking(waiting, kPopcornProduct, countFor(items.resting, kPopcornProduct), keepOneReady)) return std::nullopt;
    return Gesture{Gesture::Kind::Tap, g->transform.position(), {}};
}

// The machine a station's items are processed in: found by the tag of the item's kind.
kv::GameObject* machineOf(kv::World& world, const SideRequestsController& station) {
    const int index = station.sideReqID - 1;
    if (index < 0 || index >= static_cast<int>(station.sideRequestsArray.size())) return nullptr;
    kv::GameObject* tpl = station.sideRequestsArray[index].get();
    auto* item = tpl ? tpl->getComponent<SideRequestMover>() : nullptr;
    if (!item) return nullptr;
    return world.findWithTag(item->kind().machineTag);
}

std::optional<Gesture> fillMachine(kv::World& world, const Items& items, const std::vector<Waiting>& waiting,
                                   bool keepOneReady) {
    for (kv::GameObject* g : world.findAllWithTag("sideRequest")) {
        auto* station = g->getComponent<SideRequestsController>();
        if (!station || !station->needsProcess || !station->canCreate) continue;
        const int product = station->originalId;
        const int coming = countFor(items.resting, product) + countFor(items.onTheWay, product);
        if (!worthMaking(waiting, product, coming, keepOneReady)) continue;
        kv::GameObject* machine = machineOf(world, *station);
        auto* cm = machine ? machine->getComponent<CoffeeMakerController>() : nullptr;
        if (!cm || !cm->isEmpty) continue;
        // The item is carried above left of the finger: let go below right of the machine.
        return Gesture{Gesture::Kind::Drag, g->transform.position(), machine->transform.position() + kv::Vec3{0.5f, -0.5f, 0}};
    }
    return std::nullopt;
}

// A station of ready items (the juice jug): the item is in the hand at once, above left of the
// finger, so the finger lets go below right of the customer.
std::optional<Gesture> handOutReady(kv::World& world, const std::vector<Waiting>& waiting) {
    for (kv::GameObject* g : world.findAllWithTag("sideRequest")) {
        auto* station = g->getComponent<SideRequestsController>();
        if (!station || station->needsProcess || !station->canCreate) continue;
        for (const Waiting& w : waiting)
            if (wants(w, station->originalId) && onlyReceiverNear(world, *w.customer, w.customer->transform().position()))
                return Gesture{Gesture::Kind::Drag, g->transform.position(),
                               w.customer->transform().position() + kv::Vec3{0.5f, -0.5f, 0}};
    }
    return std::nullopt;
}

}  // namespace

namespace {

constexpr float kReach = 2.5f;        // the hand-over distance of 2, with a margin
constexpr float kGestureSeconds = 0.8f;  // from deciding to letting go: most of a drag  // from deciding to letting go: travel, drag and a frame

// Whether something walking right from x0 to x1 at the height and depth of `from` passes within
// reach of `point`.
bool passesNear(kv::Vec3 from, float x1, const kv::Vec3& point) {
    const float x = std::clamp(point.x, std::min(from.x, x1), std::max(from.x, x1));
    from.x = x;
    return kv::Vec3::distance(from, point) < kReach;
}

}  // namespace

// Customers walking in or out pass the seats, and the next one may appear at the left while the
// finger is on its way: wherever one of them will be before the finger lets go counts.
bool onlyReceiverNear(kv::World& world, const CustomerController& target, const kv::Vec3& point) {
    for (kv::GameObject* g : world.findAllWithTag("customer")) {
        auto* c = g->getComponent<CustomerController>();
        // Seated ones and the line beside a taken seat stay where they are.
        if (!c || c == &target || (c->isOnSeat && !c->isLeaving) || c->isWaitingInLine) continue;
        const kv::Vec3 at = c->transform().position();
        float to = at.x + c->speed * kGestureSeconds;
        if (!c->isLeaving) to = std::min(to, c->destination.x);  // walking in stops at its seat
        if (passesNear(at, to, point)) return false;
        if (kv::GameObject* bubble = c->requestBubble.get()) {
            const kv::Vec3 b = bubble->transform.position();
            if (passesNear(b, b.x + (to - at.x), point)) return false;
        }
    }
    kv::GameObject* driverObject = world.findWithTag("GameController");
    auto* driver = driverObject ? driverObject->getComponent<MainGameController>() : nullptr;
    const bool mayAppear = driver && driver->canCreateNewCustomer && !MainGameController::gameIsFinished &&
                           driver->maxCustomer >= driver->customerCount &&
                           std::find(driver->availableSeatForCustomers.begin(), driver->availableSeatForCustomers.end(),
                                     true) != driver->availableSeatForCustomers.end();
    const kv::Vec3 spawn = MainGameController::kCustomerSpawn;
    return !(mayAppear && passesNear({spawn.x, point.y, point.z}, spawn.x + target.speed * kGestureSeconds, point));
}

std::optional<Gesture> serveStep(kv::World& world) {
    const std::vector<Waiting> waiting = waitingCustomers(world);
    if (waiting.empty()) return std::nullopt;
    if (auto g = carryToCustomer(world, singleItems(world), waiting)) return g;
    return handOutReady(world, waiting);
}

std::optional<Gesture> prepareStep(kv::World& world, bool keepOneReady) {
    const std::vector<Waiting> waiting = waitingCustomers(world);
    const Items items = singleItems(world);
    if (auto g = startPopcorn(world, items, waiting, keepOneReady)) return g;
    return fillMachine(world, items, waiting, keepOneReady);
}

std::optional<Gesture> nextStep(kv::World& world) {
    if (auto g = serveStep(world)) return g;
    return prepareStep(world, false);
}

namespace {
bool toScreen(const std::optional<Gesture>& g, kv::Gesture& out) {
    if (!g) return false;
    const bool drag = g->kind == Gesture::Kind::Drag;
    if (!kv::screenPointOfWorld(g->from, out.from) || !kv::screenPointOfWorld(drag ? g->to : g->from, out.to))
        return false;
    out.what = drag ? "single item: drag" : "single item: tap";
    return true;
}
}  // namespace

bool candyGesture(kv::World& world, kv::Gesture& out) {
    constexpr float kAboutToLeave = 3;  // seconds of patience left
    kv::GameObject* jar = world.findWithTag("candy");
    auto* candy = jar ? jar->getComponent<CandyController>() : nullptr;
    if (!candy || !jar->activeInHierarchy() || !candy->canCreate || CandyController::availableCandy < 1) return false;
    for (const Waiting& w : waitingCustomers(world)) {
        if (w.customer->currentCustomerPatience > kAboutToLeave) break;  // the least patient come first
        if (!onlyReceiverNear(world, *w.customer, w.customer->transform().position())) continue;
        if (!kv::screenPointOfWorld(jar->transform.position(), out.from) ||
            !kv::screenPointOfWorld(w.customer->transform().position(), out.to))
            return false;
        out.what = "candy for a customer about to leave";
        return true;
    }
    return false;
}

bool serveGesture(kv::World& world, kv::Gesture& out) { return toScreen(serveStep(world), out); }
bool prepareGesture(kv::World& world, kv::Gesture& out, bool keepOneReady) {
    return toScreen(prepareStep(world, keepOneReady), out);
}

}  // namespace AutoplaySide
