/*
 * Moves a single item from where it is made, through a machine if it needs one, to a customer.
 * Registered kinds, selected by flags on the component, decide how an item starts and where it
 * rests, so the same methods serve them all. update() resolves the first release of dragged items,
 * while processed items and those that are not dragged at first are picked up by
 * manageSecondDrag(), which starts the carrying routine. That routine offers the item and then
 * either frees its station or puts the item back.
 */
#include "kitchen/SideRequestMover.h"

#include <cctype>
#include <map>

#include "core/TutorialHand.h"
#include "kitchen/KitchenStations.h"
#include "kitchen/SideRequestsController.h"
#include "kitchen/SingleItemStation.h"
#include "platform/ui.h"

KV_REGISTER_COMPONENT(SideRequestMover)

using SRM = SideRequestMover;
using SideRequestHandOver::Outcome;

namespace {

const kv::Color kNear{0.5f, 0.5f, 0.5f, 1};
const kv::Color kWhite{1, 1, 1, 1};

using KitchenInput::refOf;
using Start = SingleItemKind::Start;
using Rest = SingleItemKind::Rest;

// Where the registered kinds' flags sit among the mover's fields.
constexpr const char* kKindFlagsPlace = "kindFlags";

// The registered kinds, by rank.
std::map<int, SingleItemKind>& kinds() {
    // Created on first use, so addKind() also works when it is called during the static
    // initialization of another source file.
    static std::map<int, SingleItemKind> registered;
    return registered;
}

// A cup made in the hand, filled in the coffee maker, and steaming once it is full.
const SingleItemKind& defaultKind() {
    // Used when none of the registered flags is set; whatever is not assigned here keeps the
    // defaults of SingleItemKind.
    static const SingleItemKind coffee = [] {
        SingleItemKind k;
        k.machineTag = "coffeeMaker";
        k.showsFill = true;
        return k;
    }();
    return coffee;
}

}  // namespace

void SideRequestMover::bindFields(kv::FieldBinder<SideRequestMover>& b) {
    b.field("initPos", &SRM::initPos)
        .field("sideReqID", &SRM::sideReqID)
        .field("originalReqId", &SRM::originalReqId)
        .field("needsProcess", &SRM::needsProcess)
        .field("processFlag", &SRM::processFlag)
        .field("isProcessed", &SRM::isProcessed)
        .field("isProcessing", &SRM::isProcessing)
        .field("isFinished", &SRM::isFinished)
        .field("processorTag", &SRM::processorTag)
        .field("beforeAfterMat", &SRM::beforeAfterMat)
        .field("processorMachine", &SRM::processorMachine)
        .field("target", &SRM::target)
        .field("canGetDragged", &SRM::canGetDragged)
        .field("minDeliveryDistance", &SRM::minDeliveryDistance)
        .field("currentDragPos", &SRM::currentDragPos)
        .field("coffeeLabel", &SRM::coffeeLabel)
        .field("coffeeSmoke", &SRM::coffeeSmoke)
        .place(kKindFlagsPlace)
        .field("HelpingHand", &SRM::HelpingHand)
        .field("tmpPos", &SRM::tmpPos)
        .field("_Pos", &SRM::_Pos)
        .field("myDistance", &SRM::myDistance)
        .field("station", &SRM::station);
    b.method("checkCorrectPlacement", &SRM::checkCorrectPlacement)
        .method("checkCorrectPlacementOnProcessor", &SRM::checkCorrectPlacementOnProcessor)
        .method("manageSecondDrag", &SRM::manageSecondDrag)
        .method("followInputPosition", &SRM::followInputPosition);
}

bool SideRequestMover::addKind(int rank, SingleItemKind kind) {
    // The flag's name is read here before `kind` is moved into the registry below, so the two
    // statements cannot be swapped. The rank is the key for both the flag's slot and the kind, and
    // registering a rank again replaces its kind.
    kv::addSlotField("SideRequestMover", kKindFlagsPlace, rank, kind.flag.c_str(), &SRM::kindFlags, rank);
    kinds()[rank] = std::move(kind);
    return true;
}

// ---- kind

const SingleItemKind& SideRequestMover::kind() const {
    // The map iterates by ascending rank, so when several flags are set the lowest rank wins.
    for (const auto& [rank, k] : kinds())
        if (kindFlags.value(rank)) return k;
    return defaultKind();
}

// Unlike kind(), this looks at the named flag alone, whatever other flags are set; a name that is
// not registered gives false.
bool SideRequestMover::hasFlag(const std::string& flag) const {
    for (const auto& [rank, k] : kinds())
        if (k.flag == flag) return kindFlags.value(rank);
    return false;
}

// Reads the digits that directly follow the leading letters of the object's name: "Cup12b" gives
// 12, while "Cup" and "Cup_3" give -1.
int SideRequestMover::placeNumber() const {
    const std::string& name = gameObject().name;
    size_t i = 0;
    while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i]))) ++i;
    if (i == name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    int n = 0;
    // The bound keeps n from overflowing: a value below 100000 takes at most one more digit, so
    // the result never exceeds 999999.
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && n < 100000; ++i)
        n = n * 10 + (name[i] - '0');
    return n;
}

// ---- lifecycle

void SideRequestMover::awake() {
    canGetDragged = true;
    isFinished = false;
    minDeliveryDistance = 1.8f;
    const SingleItemKind& k = kind();
    // The tag comes from the kind, so the kind flags must hold their values before awake() runs.
    processorMachine = refOf(kv::findWithTag(k.machineTag));
    if (k.upright) transform().setEulerAngles({});
    target = processorMachine;
    if (needsProcess) {
        KitchenInput::setActive(coffeeLabel, false);
        KitchenInput::setActive(coffeeSmoke, false);
    }
    // Kept for items that go back to where they were made, and as the fallback of
    // seatInProcessor() when there is no parent.
    initPos = transform().position();
    HelpingHand = refOf(kv::find("HelpHand"));
}

void SideRequestMover::start() {
    // Made inside its machine, it processes there at once.
    if (kind().start == Start::InMachine) startRoutine(processRawSideReq());
}

void SideRequestMover::update() {
    const SingleItemKind& k = kind();
    const bool released = KitchenInput::isReleaseFrame();
    const bool held = KitchenInput::isHeld();
    const bool firstDragKind = k.start == Start::Dragged;

    if (released) KitchenInput::releaseLockIfReleased();
    if (held && canGetDragged && firstDragKind) followInputPosition();
    if (released && !needsProcess && !isFinished && firstDragKind) {
        canGetDragged = false;
        SideRequestsController::canDeliverSideRequest = false;
        checkCorrectPlacement();
        return;  // a ready item is gone or going after its one release
    }
    // checkCorrectPlacementOnProcessor() sets isFinished on every path, so a raw item gets this
    // one chance to reach its machine.
    if (released && needsProcess && !isFinished && !processFlag && firstDragKind) {
        canGetDragged = false;
        checkCorrectPlacementOnProcessor();
        if (!processFlag) return;  // destroyed
    }
    if (needsProcess && isProcessed && !KitchenInput::itemInHand() && k.rest != Rest::Station) manageSecondDrag();
    // A processed item that was not dragged at first can pass both this test and the one above in
    // one frame; manageSecondDrag() checks the hand before it starts a carry, so only one begins.
    if (held && k.start != Start::Dragged) manageSecondDrag();
    // Colours the target while a raw item is on its way, pauses during processing, and afterwards
    // works only when a target has been set again.
    if (needsProcess && target && (!processFlag || isProcessed)) changeTargetsColor(target);
}

// ---- first drag and its release

void SideRequestMover::followInputPosition() {
    const kv::Vec3 p = KitchenInput::pointerPosition();
    _Pos = {p.x + kFirstDragPose.offset.x, p.y + kFirstDragPose.offset.y, kFirstDragPose.depth};
    transform().setPosition(_Pos);
}

void SideRequestMover::checkCorrectPlacement() {
    isFinished = true;
    // A ready item has no place to go back to and holds nothing: taken, it goes after the usual
    // short delay; not taken, it goes at once, so that no stray item keeps the carried tag.
    if (SideRequestHandOver::release(sideReqID, originalReqId) == Outcome::Served)
        SideRequestHandOver::serve(gameObject(), kServedDestroyDelay);
    else
        kv::destroy(objectRef());
}

void SideRequestMover::checkCorrectPlacementOnProcessor() {
    kv::GameObject* processor = processorMachine.get();
    SingleItemStation* machine = SingleItemStation::on(processor);
    isFinished = true;
    // A processor without a SingleItemStation has no busy state, so the distance alone decides
    // there.
    if (machine && machine->isBusy()) {
        // The machine holds an item already: this one is thrown away.
        kv::destroy(objectRef());
        KitchenInput::setMaterialColor(processor, kWhite);
        return;
    }
    const bool near =
        processor && kv::Vec3::distance(processor->transform.position(), transform().position()) < minDeliveryDistance;
    if (!near) {
        kv::destroy(objectRef());
        return;
    }
    // Parented before seating, because seatInProcessor() sets a local position and falls back to
    // initPos when there is no parent.
    if (kind().start != Start::InMachine) transform().setParent(processorMachine);
    seatInProcessor();
    KitchenInput::setMaterialColor(processor, kWhite);
    hideHandSprite();
    startRoutine(processRawSideReq());
}

// ---- processing in the machine

kv::Routine SideRequestMover::processRawSideReq() {
    // Stays set for the rest of the item's life; onDestroy() uses it to tell an item that entered
    // a machine from one that never did.
    processFlag = true;
    isProcessed = false;
    isProcessing = true;
    const float duration = CoffeeMakerController::processTimer;
    const SingleItemKind& k = kind();
    const bool glass = k.rest == Rest::Glass;
    // An item made in a machine belongs to its parent, which need not be the machine awake() found
    // by tag.
    if (k.start == Start::InMachine) target = transform().parent();
    // A glass stays invisible while it is processed; returnToRest() at the end of this routine
    // leads to placeGlass(), which shows it again.
    if (glass)
        if (auto* r = gameObject().getComponent<kv::Renderer>()) r->setEnabled(false);
    // A copy, because `target` may change during the wait and itemProcessed() has to reach the
    // same machine as itemStarted().
    const kv::ObjectRef processor = target;
    if (SingleItemStation* machine = SingleItemStation::on(processor.get())) machine->itemStarted(*this);
    float t = 0;
    if (glass) setFruitGlassTween(true);
    const bool coffee = k.showsFill;
    if (coffee) KitchenInput::setActive(coffeeLabel, true);

    while (t < 1) {
        hideHandSprite();
        t += kv::Time::deltaTime() / duration;
        // The label grows with progress: with a duration of 4 seconds, t is 0.5 after 2 seconds
        // and the scale 0.05, ending near 0.1.
        if (coffee)
            if (kv::GameObject* label = coffeeLabel.get()) label->transform.setLocalScale(kv::Vec3::one() * (t / 10));
        co_await kv::NextFrame{};
    }

    isProcessed = true;
    isProcessing = false;
    // manageSecondDrag() tests the press with this tag, so it is set only once processing has
    // ended.
    gameObject().tag = "sideRequest";
    if (SingleItemStation* machine = SingleItemStation::on(processor.get())) machine->itemProcessed(*this);
    if (beforeAfterMat.size() > 1) setMaterial(beforeAfterMat[1]);
    target = {};
    TutorialHand::stepDone(HelpingHand);
    if (glass) setFruitGlassTween(false);
    if (coffee) KitchenInput::setActive(coffeeSmoke, true);
    // Only a glass moves by itself when it is done; other items wait where they were seated until
    // they are picked up.
    if (glass) {
        transform().setLocalScale(kProcessedGlassScale);
        returnToRest();
    }
}

// ---- pick-up and carrying to the customers

void SideRequestMover::manageSecondDrag() {
    kv::Vec3 screen;
    if (!KitchenInput::pressPoint(screen)) return;  // no press this frame: no ray to let through
    currentDragPos = screen;
    // The item sits inside its machine's collider: the ray must pass the machine to reach it.
    kv::GameObject* parent = kind().start == Start::Resting ? nullptr : transform().parent().get();
    kv::BoxCollider* parentCollider = parent ? parent->getComponent<kv::BoxCollider>() : nullptr;
    // The earlier state is remembered so that a collider that was already off stays off. It is
    // restored right after the test, before any return, so the machine can be pressed again
    // whether or not the item was hit.
    const bool parentWasOn = parentCollider && parentCollider->enabled();
    if (parentWasOn) parentCollider->setEnabled(false);
    const bool pressed = KitchenInput::pressedOn(gameObject(), "sideRequest", press);
    if (parentWasOn) parentCollider->setEnabled(true);
    if (!pressed || KitchenInput::itemInHand()) return;
    KitchenInput::takeIntoHand();
    // Left empty during the carry, because the routine treats a set target with a free hand as a
    // sign to stop.
    target = {};
    startRoutine(followInputTimeIndependent());
}

kv::Routine SideRequestMover::followInputTimeIndependent() {
    while (true) {
        // While `target` is empty the loop outlives the lock, so the release frame still reaches
        // the offer below even if update() has already given up the lock.
        if (!KitchenInput::itemInHand() && target) co_return;
        // Runs in the release frame too, so the hand-over flag is up when the offer is made;
        // serve() or backToRest() lowers it afterwards.
        SideRequestHandOver::carryStep(gameObject(), kCarryPose);
        tmpPos = transform().position();
        if (KitchenInput::isReleaseFrame()) break;
        co_await kv::NextFrame{};
    }
    const SingleItemKind& k = kind();
    switch (SideRequestHandOver::release(sideReqID, originalReqId)) {
    case Outcome::Served:
        // Comes before serve(), so the station is freed at once and not only when the delayed
        // destruction happens.
        freeWhatItHeld();
        SideRequestHandOver::serve(gameObject(), kServedDestroyDelay);
        break;
    case Outcome::Refused:
        target = processorMachine;
        // An item made inside its machine keeps its present parent, since processorMachine was
        // found by tag and may be another machine.
        notServed(k.start != Start::InMachine);
        break;
    case Outcome::NoCustomer:
        if (k.rest == Rest::MadePlace) {
            // The item returns to initPos with its parent unchanged.
            SideRequestHandOver::backToRest(gameObject());
            backToMadePlace();
            break;
        }
        // Any other item goes back to rest too, as when nobody is close: thrown away, it would
        // leave its machine occupied (and a popcorn box uncounted) for the rest of the level.
        [[fallthrough]];
    case Outcome::NoReceiver:
        // Items with Rest::Station get neither a new target nor a new parent; returnToRest()
        // leaves their placing to the station.
        if (k.rest != Rest::Station) target = processorMachine;
        notServed(k.rest != Rest::Station);
        break;
    }
}

void SideRequestMover::notServed(bool reparent) {
    SideRequestHandOver::backToRest(gameObject());
    // Has to precede returnToRest(), because the seat and the glass's place are local positions.
    if (reparent && processorMachine) transform().setParent(processorMachine);
    returnToRest();
}

void SideRequestMover::freeWhatItHeld() {
    // Stops onDestroy() from reporting the item to the station a second time when the delayed
    // destruction comes.
    served_ = true;
    if (SingleItemStation* s = restingStation()) s->itemServed(*this);
    KitchenInput::setMaterialColor(processorMachine.get(), kWhite);
}

// The processFlag test leaves out items that were destroyed without entering a machine, such as
// one dropped on a busy one; they must not free a place that another item holds.
void SideRequestMover::onDestroy() {
    // An item its machine still holds (dropped in, not served) frees the machine as it goes.
    if (processFlag && !served_)
        if (SingleItemStation* s = restingStation()) s->itemDestroyed(*this);
}

void SideRequestMover::changeTargetsColor(kv::ObjectRef to) {
    if (!KitchenInput::itemInHand()) return;
    kv::GameObject* g = to.get();
    if (!g) return;
    // Uses the same limit as the drop itself: with the 1.8 from awake(), a distance of 1.7 greys
    // the target and 1.8 turns it white again, so the colour shows whether a release would count.
    myDistance = kv::Vec3::distance(g->transform.position(), transform().position());
    KitchenInput::setMaterialColor(g, myDistance < minDeliveryDistance ? kNear : kWhite);
}

// ---- resting places

void SideRequestMover::returnToRest() {
    switch (kind().rest) {
    case Rest::Glass: placeGlass(); break;
    case Rest::MadePlace: backToMadePlace(); break;
    case Rest::Seat: seatInProcessor(); break;
    case Rest::Station: break;  // the station knows its places
    }
    // Told after the item has been moved; for Rest::Station the switch moves nothing and this call
    // is what remains.
    if (SingleItemStation* s = restingStation()) s->itemPutBack(*this);
}

void SideRequestMover::seatInProcessor() {
    if (!transform().parent()) {
        transform().setPosition(initPos);  // no machine to sit in
        return;
    }
    transform().setLocalPosition(kind().seat);
}

void SideRequestMover::placeGlass() {
    transform().setLocalPosition(kind().place);
    if (auto* r = gameObject().getComponent<kv::Renderer>()) r->setEnabled(true);
}

// Reports to the station only, without changing the item's tag, parent or position itself.
void SideRequestMover::putBackAtStation() {
    if (SingleItemStation* s = restingStation()) s->itemPutBack(*this);
}

void SideRequestMover::backToMadePlace() {
    gameObject().tag = "sideRequest";
    // initPos is a world position, so the item returns to the same spot whatever its parent is.
    transform().setPosition(initPos);
}

void SideRequestMover::setMaterial(const kv::Material& m) { KitchenInput::setMaterial(&gameObject(), m); }

// ---- helpers

SingleItemStation* SideRequestMover::restingStation() const {
    // An assigned `station` takes precedence over the machine found by tag. Reports of serving,
    // putting back and destruction go here, while those of starting and finishing go to the
    // machine that processes the item.
    return SingleItemStation::on((station ? station : processorMachine).get());
}

void SideRequestMover::hideHandSprite() { TutorialHand::hide(HelpingHand); }

void SideRequestMover::setFruitGlassTween(bool on) {
    // Climbs from the item towards the root and switches only the nearest UITweenScale; if there
    // is none, nothing happens.
    for (kv::GameObject* g = &gameObject(); g; g = g->transform.parent().get())
        if (auto* tween = g->getComponent<kv::UITweenScale>()) {
            tween->setEnabled(on);
            return;
        }
}
