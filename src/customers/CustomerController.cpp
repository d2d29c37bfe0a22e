/*
 * Runs a customer's whole visit. awake fixes the patience and draws the wishes, goToSeat walks to
 * the seat or waits in line, and on arrival a flag makes update start the patience countdown. A
 * plate or a single item handed over is compared with the open wishes; the last one served settles
 * the customer, while a countdown that reaches zero sends it off. Both ends meet in leave, which
 * pays once, walks out and frees the seat. Wishes, recipes and picture slots share one index, so a
 * served wish is overwritten with -1 and never removed.
 */
#include "customers/CustomerController.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/Globals.h"
#include "core/Labels.h"
#include "core/LevelSession.h"
#include "core/ProductManager.h"
#include "core/Refusal.h"
#include "core/Sound.h"
#include "core/StoreKeys.h"
#include "customers/RecipeCard.h"
#include "core/ThemeDescription.h"
#include "core/TutorialHand.h"
#include "customers/CandyController.h"
#include "customers/TextMeshController.h"
#include "customers/WishPopUpScript.h"
#include "platform/tween.h"
#include "platform/ui.h"


namespace {

// Neither reference is tested here, so callers must make sure both objects exist. The distance is
// three-dimensional: a difference in z counts too.
float distanceBetween(kv::ObjectRef a, kv::ObjectRef b) {
    return kv::Vec3::distance(a->transform.position(), b->transform.position());
}

// A customer close to the carried plate, item or candy is shown darker: its mood's colour at half
// brightness, so the highlight never hides how the customer feels.
constexpr float kCloseShade = 0.5f;
const kv::Color kComplaintRed{1, 0, 0, 1};

// Where the kitchens' own product lists sit among the fields: after the shared ones.
constexpr const char* kKitchenProductsPlace = "kitchenProducts";
constexpr const char* kKitchenPicturesPlace = "kitchenPictures";

// The themes that registered product lists of their own (addKitchenProducts).
std::set<int>& kitchensWithOwnProducts() {
    // Built at the first call, so a registration made from another file's static initialiser finds
    // the set ready whatever order the files are initialised in.
    static std::set<int> themes;
    return themes;
}

// Eases in and out between 0 and 1: 0.25 gives about 0.16, 0.5 gives 0.5 and 0.75 gives about
// 0.84. Input outside the range is clamped, so an overlong frame cannot overshoot.
float smoothstep01(float u) {
    u = std::clamp(u, 0.f, 1.f);
    return u * u * (3 - 2 * u);
}

}  // namespace

void CustomerController::bindFields(kv::FieldBinder<CustomerController>& b) {
    using C = CustomerController;
    // The two place() marks stand right after the shared product and picture lists;
    // addKitchenProducts names the same marks when it adds a kitchen's own fields. The strings are
    // the names the fields are known by outside this class, so their spelling has to stay even
    // where a member is renamed.
    b.field("customerPatience", &C::customerPatience)
        .field("currentCustomerPatience", &C::currentCustomerPatience)
        .field("mySeat", &C::mySeat)
        .field("destination", &C::destination)
        .field("queueSpacing", &C::queueSpacing)
        .field("recipeCard", &C::recipeCard)
        .field("recipeCardOffset", &C::recipeCardOffset)
        .field("isWaitingInLine", &C::isWaitingInLine)
        .field("startingPosition", &C::startingPosition)
        .field("speed", &C::speed)
        .field("timeVariance", &C::timeVariance)
        .field("isOnSeat", &C::isOnSeat)
        .field("creationTime", &C::creationTime)
        .field("patienceBarSliderFlag", &C::patienceBarSliderFlag)
        .field("moodIndex", &C::moodIndex)
        .field("customerMoods", &C::customerMoods)
        .field("moodTexture", &C::moodTexture)
        .field("animationIndex", &C::animationIndex)
        .field("canAnimate", &C::canAnimate)
        .field("isLeaving", &C::isLeaving)
        .field("isThisDead", &C::isThisDead)
        .field("gameController", &C::gameController)
        .field("requestBubble", &C::requestBubble)
        .field("patienceBarFG", &C::patienceBarFG)
        .field("patienceBarBG", &C::patienceBarBG)
        .field("patienceBarColors", &C::patienceBarColors)
        .field("orderIsOkSfx", &C::orderIsOkSfx)
        .field("currentLevel", &C::currentLevel)
        .field("customerName", &C::customerName)
        .field("wishCount", &C::wishCount)
        .field("customerNeeds", &C::customerNeeds)
        .field("correctServedProduct", &C::correctServedProduct)
        .field("IngredientsList", &C::IngredientsList)
        .field("IntgredientsLength", &C::IntgredientsLength)
        .field("wishHolderFrame", &C::wishHolderFrame)
        .field("currentNeedsFrame", &C::currentNeedsFrame)
        .field("availableProducts", &C::availableProducts)
        .place(kKitchenProductsPlace)
        .field("availableProductsToShow", &C::availableProductsToShow)
        .place(kKitchenPicturesPlace)
        .field("isAbleToRecieve", &C::isAbleToRecieve)
        .field("deliveryPlate", &C::deliveryPlate)
        .field("isCloseEnoughToDelivery", &C::isCloseEnoughToDelivery)
        .field("isCloseEnoughToSideRequest", &C::isCloseEnoughToSideRequest)
        .field("distanceToDelivery", &C::distanceToDelivery)
        .field("frameDistanceToDelivery", &C::frameDistanceToDelivery)
        .field("distanceToSideRequest", &C::distanceToSideRequest)
        .field("frameDistanceToSideRequest", &C::frameDistanceToSideRequest)
        .field("deliverySideRequest", &C::deliverySideRequest)
        .field("money3dText", &C::money3dText)
        .field("moneyTextOffset", &C::moneyTextOffset)
        .field("servedEffect", &C::servedEffect)
        .field("coinTemplate", &C::coinTemplate)
        .field("angryMsg", &C::angryMsg)
        .field("isMoneyGiven", &C::isMoneyGiven)
        .field("orderIsNotOkSfx", &C::orderIsNotOkSfx)
        .field("tipSfx", &C::tipSfx)
        .field("leftAngrySfx", &C::leftAngrySfx)
        .field("isCloseEnoughToCandy", &C::isCloseEnoughToCandy)
        .field("distanceToCandy", &C::distanceToCandy)
        .field("deliveryCandy", &C::deliveryCandy)
        .field("receivedSomethingGoodSfx", &C::receivedSomethingGoodSfx);
    b.staticField("isCorrectProduct", &C::isCorrectProduct)
        .staticField("isCorrectSideRequest", &C::isCorrectSideRequest);
    b.method("settle", &C::settle)
        .method("fillCustomerPatience", &C::fillCustomerPatience)
        .method("receiveCandy", &C::receiveCandy)
        .method("NeedsFrameAnimateIn", &C::NeedsFrameAnimateIn)
        .method("NeedsFrameAnimateOut", &C::NeedsFrameAnimateOut);
}

KV_REGISTER_COMPONENT(CustomerController)

LevelSession* CustomerController::driver() const {
    // Null when no controller was found or it carries no LevelSession. Callers test for that and
    // go on with a default or leave the report out.
    kv::GameObject* g = gameController.get();
    return g ? g->getComponent<LevelSession>() : nullptr;
}

// ---- creation

void CustomerController::awake() {
    if (kv::GameObject* bubble = requestBubble.get()) bubble->setActive(false);
    isCloseEnoughToDelivery = isCloseEnoughToSideRequest = isCloseEnoughToCandy = false;
    isOnSeat = false;
    moodIndex = 0;
    isLeaving = false;

    startingPosition = transform().position();
    // The undimmed colour that tint works from; setMood replaces it whenever the material changes.
    if (kv::Renderer* r = renderer()) moodColor_ = r->material.color;

    // Must come before LoadPatience and Init: both ask the driver for the level's values and would
    // otherwise fall back to the customer's own patience and to level 20 as the first with two
    // wishes.
    if (kv::GameObject* g = kv::findWithTag("GameController")) gameController = g->ref();
    if (kv::GameObject* plate = kv::findWithTag("serverPlate")) deliveryPlate = plate->ref();

    customerPatience = currentCustomerPatience = LoadPatience();

    // Chooses currentNeedsFrame and the patience bar objects, which goToSeat and patienceBar use,
    // so it runs before the routines start.
    Init();

    startRoutine(goToSeat());
    startRoutine(AnimateCustomer());
}

// Reads customerPatience, and awake writes the result back into it, so it may run only once per
// customer. Without a driver, 30 with a global extra of 5 becomes 35; a second call would make it
// 40.
float CustomerController::LoadPatience() {
    const LevelSession* d = driver();
    return (d ? d->customerPatienceOfLevel(customerPatience) : customerPatience) + Globals::customerPatience;
}

// ---- walking in, idle animation, mood

kv::Routine CustomerController::goToSeat() {
    // A random shift of the step cycle, so that customers walking at the same time do not bob in
    // unison.
    timeVariance = kv::Random::value();
    while (!isOnSeat) {
        kv::Vec3 p = transform().position();
        // A seat still taken (a tutorial sends every customer to the same one) is waited for in a
        // line beside it, each place a body's width further back, so no one stands on another.
        const float stop = destination.x - placeInLine() * queueSpacing;
        // The place is counted anew each frame, so the line moves up as soon as someone ahead
        // starts to leave. With a seat at x 2, a spacing of 1.5 and two customers ahead, the stop
        // is 2 - 2 x 1.5 = -1.
        isWaitingInLine = stop < destination.x;
        p.x += kv::Time::deltaTime() * speed;
        // Stops at the place in line without ever walking backwards. With the stop at 0.5, a step
        // from 0.48 to 0.55 is cut to 0.5, while a customer already at 1.0 stays at 1.0.
        if (isWaitingInLine) p.x = std::min(p.x, std::max(transform().position().x, stop));
        p.y = stepHeight(kv::Time::time() + timeVariance);
        if (p.x >= destination.x) {
            isOnSeat = true;
            isWaitingInLine = false;
            p.z = 0;
            transform().setPosition(p);
            // Needs the final position set just above: the height at arrival is whatever the step
            // cycle gave in this frame.
            hangWishesAtSeatHeight();
            // Patience and the tip clock both start at the seat, so time spent walking or standing
            // in line costs the customer nothing.
            patienceBarSliderFlag = true;
            creationTime = kv::Time::time();
            if (kv::GameObject* frame = currentNeedsFrame.get()) frame->setActive(true);
            NeedsFrameAnimateIn();
            showRecipeCard();
            if (LevelSession* d = driver()) d->customerSeated();
            break;
        }
        transform().setPosition(p);
        co_await kv::NextFrame{};
    }
}

// Shows the card of the first wished plate dish that this player has not met in this theme. Side
// requests have no card and are passed over. What was shown is remembered in the store per theme
// and product, so the card does not come back with a later customer.
void CustomerController::showRecipeCard() {
    const std::vector<kv::ObjectRef>& products = productTemplates();
    const std::vector<kv::ObjectRef>& pictures = productPictures();
    for (int id : customerNeeds) {
        if (id < 0 || id >= static_cast<int>(products.size()) || id >= static_cast<int>(pictures.size())) continue;
        const auto* product = products[id] ? products[id]->getComponent<ProductManager>() : nullptr;
        if (!product || product->isSideRequest) continue;
        const std::string key = StoreKeys::recipeCardShown(Globals::currentTheme, id);
        if (kv::Store::getInt(key) == 1) continue;
        // A tutorial teaches its dish with the hand; its card is not needed after it.
        if (TutorialHand::isThisTutorial) {
            kv::Store::setInt(key, 1);
            continue;
        }
        // One card at a time: a second new dish has its card when it is next wished for.
        if (!recipeCard || kv::find("RecipeCard")) return;
        const kv::GameObject* frame = currentNeedsFrame.get();
        const kv::Vec3 from = frame ? frame->transform.position() : transform().position();
        // Places the card on the side of the bubble that faces the screen's middle. With an offset
        // of 1.5, a bubble at x -2 puts it at -0.5 and one at x 2 puts it at 0.5.
        const float towardsMiddle = from.x < 0 ? 1.f : -1.f;
        const kv::Vec3 at{from.x + towardsMiddle * recipeCardOffset.x, from.y + recipeCardOffset.y, recipeCardOffset.z};
        kv::ObjectRef card = kv::instantiate(recipeCard, at);
        kv::GameObject* shown = card.get();
        if (!shown) return;
        shown->name = "RecipeCard";
        // The key is written only when the card really showed its picture; otherwise the card gets
        // another chance with a later customer.
        if (auto* c = shown->getComponent<RecipeCard>(); c && c->show(pictures[id])) kv::Store::setInt(key, 1);
        return;
    }
}

void CustomerController::hangWishesAtSeatHeight() {
    // A row of wishes at one height reads as a row, and the highest stays clear of the HUD bar.
    const float scale = transform().lossyScale().y;
    // How far above the lowest point of the step the customer came to rest. The frames are moved
    // in the customer's local units, hence the division by its scale: a lift of 0.16 at scale 2
    // lowers them by 0.08. The shift is relative, so a second call would lower the frames again.
    const float lift = transform().position().y - (startingPosition.y - kStepDip);
    if (scale == 0 || lift == 0) return;
    for (kv::ObjectRef f : wishHolderFrame)
        if (kv::GameObject* frame = f.get()) {
            kv::Vec3 at = frame->transform.localPosition();
            at.y -= lift / scale;
            frame->transform.setLocalPosition(at);
        }
}

// Counts the customers with the same seat that are ahead of this one; 0 means the seat can be
// walked to. A customer that is leaving no longer counts, so the next one sets off before the seat
// is officially freed.
int CustomerController::placeInLine() const {
    const float x = transform().position().x;
    int ahead = 0;
    for (kv::GameObject* g : kv::findAllWithTag("customer")) {
        const CustomerController* other = g->getComponent<CustomerController>();
        if (!other || other == this || other->mySeat != mySeat || other->isLeaving) continue;
        // Ahead: seated, or further along the walk (customers come at least the level's gap apart).
        const float ox = other->transform().position().x;
        if (other->isOnSeat || ox > x) ++ahead;
    }
    return ahead;
}

kv::Routine CustomerController::AnimateCustomer() {
    while (canAnimate) {
        co_await kv::WaitForSeconds{1};
        // Tested again because the mood may have changed during the second of waiting; an idle
        // picture set now would cover the mood's material. Once canAnimate is false the routine
        // ends for good.
        if (!canAnimate) break;
        kv::Renderer* r = renderer();
        if (r && !moodTexture.empty()) r->material.mainTexture = moodTexture[animationIndex % moodTexture.size()];
        ++animationIndex;
    }
}

void CustomerController::update() {
    // patienceBar lowers the flag as its first act, which keeps update from starting another
    // countdown in every frame.
    if (patienceBarSliderFlag) startRoutine(patienceBar());
    updateCustomerMood();
}

void CustomerController::updateCustomerMood() {
    if (isLeaving) return;
    // With a total of 30, patience of 5 or less gives mood 1, up to 15 gives mood 2 and anything
    // above gives mood 0. The lower limit has to be tested first, since values under it also pass
    // the second test.
    const float p = currentCustomerPatience, total = customerPatience;
    if (p <= total / 6)
        moodIndex = 1;
    else if (p <= total * 0.5f)
        moodIndex = 2;
    else {
        moodIndex = 0;
        return;
    }
    // Ends the idle picture changes, which would otherwise replace the texture of the mood
    // material set next.
    canAnimate = false;
    setMood(moodIndex);
    // About to leave: a short shake now and then, so the player sees who to serve first.
    if (moodIndex == 1 && isOnSeat && kv::Time::time() >= nextWarningShake_) {
        nextWarningShake_ = kv::Time::time() + 1.2f;
        kv::Tween::shakePosition(gameObject(), {0.07f, 0, 0}, {.time = 0.35f});
    }
}

// A missing renderer or a mood without a material leaves the look as it is. The base colour is
// read again after the change, so that tint darkens the new mood and not the previous one.
void CustomerController::setMood(int mood) {
    kv::Renderer* r = renderer();
    if (!r || mood < 0 || mood >= static_cast<int>(customerMoods.size())) return;
    r->material = customerMoods[mood];
    moodColor_ = r->material.color;
}

kv::Routine CustomerController::patienceBar() {
    patienceBarSliderFlag = false;
    currentCustomerPatience = customerPatience;
    while (currentCustomerPatience > 0) {
        const LevelSession* d = driver();
        // The loss per second is the target frame rate x 0.02: at 50 it is 1 and at 60 it is 1.2,
        // so a patience of 30 then lasts 25 seconds. deltaTime keeps this independent of the frame
        // rate really reached. In a tutorial level nothing is taken off, but the bar is still
        // drawn.
        if (!(d && d->isTutorialLevel()))
            currentCustomerPatience -= kv::Time::deltaTime() * static_cast<float>(kv::Time::targetFrameRate()) * 0.02f;
        showPatience();
        co_await kv::NextFrame{};
    }
    if (kv::GameObject* fg = patienceBarFG.get())
        if (auto* r = fg->getComponent<kv::Renderer>()) r->setEnabled(false);
    // A customer already served may get here while walking out, as the countdown is not stopped by
    // settle; leave then ends at its isLeaving test.
    startRoutine(leave());
}

void CustomerController::showPatience() {
    kv::GameObject* fg = patienceBarFG.get();
    if (!fg) return;
    // A total of zero or less counts as empty, which avoids a division by zero.
    const float left = customerPatience > 0 ? std::clamp(currentCustomerPatience / customerPatience, 0.f, 1.f) : 0;
    kv::Vec3 s = fg->transform.localScale();
    s.x = left;
    fg->transform.setLocalScale(s);
    auto* bar = fg->getComponent<kv::Renderer>();
    if (bar) {
        // Shrinks towards its left end on screen, like a gauge running down (the customer is
        // turned to face the kitchen, so its local x may point either way).
        const kv::Vec3 origin = fg->transform.transformPoint({0, 0, 0});
        const float screenRight = fg->transform.transformPoint({1, 0, 0}).x >= origin.x ? 1.f : -1.f;
        kv::Vec3 p = fg->transform.localPosition();
        // Scaling works about the middle, so the bar is moved by half of what it lost to hold its
        // left end still. For a width of 2 with a quarter left, it moves (1 - 0.25) x 2 / 2 = 0.75
        // to the screen's left.
        p.x = -screenRight * (1 - left) * bar->size.x / 2;
        fg->transform.setLocalPosition(p);
    }
    if (patienceBarColors.size() < 3 || !bar) return;
    // Full to half blends the first colour into the second, half to empty the second into the third.
    const bool upperHalf = left >= 0.5f;
    const kv::Color& a = upperHalf ? patienceBarColors[1] : patienceBarColors[2];
    const kv::Color& b = upperHalf ? patienceBarColors[0] : patienceBarColors[1];
    // Stretches each half of the bar to a full 0 to 1 blend. At 0.75 left, u is 0.5 between the
    // second and first colours; at 0.25 it is 0.5 between the third and second. At exactly one
    // half the result is the second colour, so the halves join without a jump.
    const float u = upperHalf ? (left - 0.5f) * 2 : left * 2;
    bar->material.color = {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}

// The running countdown reads the same member each frame, so it simply goes on from the full value
// and needs no restart. creationTime is not moved, so the refill buys waiting time but does not
// raise the tip.
void CustomerController::fillCustomerPatience() {
    currentCustomerPatience = customerPatience;
    showPatience();  // full again (at its place, scale 1), and green
}

// ---- leaving

void CustomerController::settle() {
    // leave puts on whichever mood is set here, so a customer served at the last moment still
    // walks out with mood 0. One that ran out of patience keeps the mood it had.
    moodIndex = 0;
    playSfx(orderIsOkSfx);
    isAbleToRecieve = false;
    startRoutine(leave());
}

kv::Routine CustomerController::leave() {
    NeedsFrameAnimateOut();
    if (isLeaving) co_return;  // a second leave neither pays nor walks again

    // Pays for whatever was served, even when patience ran out before the rest came: one dish out
    // of two is still paid. It has to stay behind the isLeaving test, or a second leave would pay
    // again.
    GetProductMoney();
    showHowItLeaves();
    // From here updateCustomerMood does nothing, so the mood set next lasts for the whole walk
    // out.
    isLeaving = true;
    setMood(moodIndex);

    startRoutine(animate(0, patienceBarBG, 0.7f, 0.8f));
    co_await kv::WaitForSeconds{0.3f};
    startRoutine(animate(0, requestBubble, 0.75f, 0.95f));
    co_await kv::WaitForSeconds{0.4f};

    kv::Vec3 p = transform().position();
    while (p.x < kRemovedX) {
        p.x += kv::Time::deltaTime() * speed;
        p.y = stepHeight(kv::Time::time());
        // Slightly behind the seated customers, who stand at z 0, so the one walking out passes
        // behind them.
        p.z = 0.1f;
        transform().setPosition(p);
        // The position test stays true in all later frames; isThisDead makes sure the driver hears
        // of this customer only once.
        if (p.x >= kCountedGoneX && !isThisDead) {
            isThisDead = true;
            if (LevelSession* d = driver()) d->customerGone();
        }
        if (p.x >= kRemovedX) break;
        co_await kv::NextFrame{};
        p = transform().position();
    }
    // The seat is given back only when the customer is out of sight, and before the object that
    // holds the seat number is destroyed.
    if (LevelSession* d = driver()) d->seatFreed(mySeat);
    kv::destroy(objectRef());
}

void CustomerController::showHowItLeaves() {
    // Done before the walk starts (0.7 s from now): a shake ends where it began.
    kv::Tween::stop(gameObject(), kv::TweenKind::ShakePosition);
    // One served dish is enough for the happy hop, even if another wish stayed open; only a
    // customer that got nothing stomps off.
    if (correctServedProduct.empty()) {
        kv::Tween::shakePosition(gameObject(), {0.14f, 0.06f, 0}, {.time = 0.5f});  // stomps off
        return;
    }
    const kv::Vec3 s = transform().localScale();  // hops for joy
    kv::Tween::scaleFrom(gameObject(), {s.x * 0.85f, s.y * 1.2f, s.z}, {.time = 0.45f, .ease = kv::Ease::Spring});
}

// Widens the object from _in to _out in about 0.1 seconds, then narrows it to almost nothing in
// about 0.5 and switches it off. _go is passed by value on purpose: the routine outlives the call,
// and both lambdas refer to the copy kept in its own frame. An object destroyed on the way is
// skipped.
kv::Routine CustomerController::animate(float /*_time*/, kv::ObjectRef _go, float _in, float _out) {
    auto setScaleX = [&](float x) {
        if (kv::GameObject* g = _go.get()) {
            kv::Vec3 s = g->transform.localScale();
            s.x = x;
            g->transform.setLocalScale(s);
        }
    };
    auto scaleX = [&] {
        kv::GameObject* g = _go.get();
        return g ? g->transform.localScale().x : 0.f;
    };
    float t = 0;
    while (t <= 1) {
        t += kv::Time::deltaTime() * 10;
        // The last step writes _out itself and not a computed value, because the comparison after
        // the loop would end the routine if rounding left the scale a little short.
        setScaleX(t >= 1 ? _out : _in + (_out - _in) * smoothstep01(t));
        co_await kv::NextFrame{};
    }
    // Without an object scaleX gives 0, so the routine ends here. It also ends when something else
    // has made the object narrower in the meantime.
    if (scaleX() < _out) co_return;
    const float gone = 0.01f;
    float r = 0;
    while (r <= 1) {
        r += kv::Time::deltaTime() * 2;
        setScaleX(r >= 1 ? gone : _out + (gone - _out) * smoothstep01(r));
        if (scaleX() <= gone)
            if (kv::GameObject* g = _go.get()) g->setActive(false);
        co_await kv::NextFrame{};
    }
}

// ---- wishes

const std::vector<kv::ObjectRef>& CustomerController::productTemplates() const {
    // A product id is an index into the list returned here, so the same id can mean different
    // products in different themes. productPictures follows the same rule, and a theme's two lists
    // have to be in the same order.
    const int theme = ThemeDescription::current().number;
    return kitchensWithOwnProducts().count(theme) ? kitchenProducts.value(theme) : availableProducts;
}

const std::vector<kv::ObjectRef>& CustomerController::productPictures() const {
    const int theme = ThemeDescription::current().number;
    return kitchensWithOwnProducts().count(theme) ? kitchenPictures.value(theme) : availableProductsToShow;
}

// Both fields are registered under the theme's number, and the theme then counts as having lists
// of its own. From then on productTemplates and productPictures no longer use the shared lists for
// it, so both of its lists must be filled.
bool CustomerController::addKitchenProducts(int theme, const char* productsField, const char* picturesField) {
    const char* cls = "CustomerController";
    kv::addSlotField(cls, kKitchenProductsPlace, theme, productsField, &CustomerController::kitchenProducts, theme);
    kv::addSlotField(cls, kKitchenPicturesPlace, theme, picturesField, &CustomerController::kitchenPictures, theme);
    kitchensWithOwnProducts().insert(theme);
    return true;
}

namespace {
// Null for an id outside the list, which includes the -1 of a served wish, for an empty entry and
// for a template without a ProductManager. Callers have to handle that.
ProductManager* productOf(const std::vector<kv::ObjectRef>& templates, int id) {
    if (id < 0 || id >= static_cast<int>(templates.size())) return nullptr;
    kv::GameObject* g = templates[id].get();
    return g ? g->getComponent<ProductManager>() : nullptr;
}
}  // namespace

void CustomerController::Init() {
    currentLevel = Globals::currentLavel;
    customerName = "Customer_" + std::to_string(kv::Random::range(100, 10000));
    gameObject().name = customerName;
    const LevelSession* d = driver();
    // The upper bound of range is excluded, so range(1, 3) gives one or two wishes. The steps
    // after it depend on each other: the wishes must be drawn before their pictures and recipes
    // can be looked up.
    wishCount = currentLevel < (d ? d->firstLevelOfTwoWishes() : 20) ? 1 : kv::Random::range(1, 3);
    GetNeedsArrayFill(wishCount);
    SetWishPopUp(wishCount);
    SetIngredientsIds();
}

void CustomerController::GetNeedsArrayFill(int count) {
    customerNeeds.clear();
    const std::vector<int>* table = Globals::productTable(Globals::currentTheme, currentLevel);
    if (!table || table->empty()) return;  // the theme's table was never built: nothing to wish
    // Never the same product twice in one customer, and above level 20 never the product accepted
    // last for anyone; each accepted draw becomes prevDemand (after the first wish, that is this
    // customer's own last wish). The draw stops early only when no product of the table is left
    // that it could accept: a table of too few products gives as many wishes as it can.
    const bool avoidPrevious = Globals::currentLavel > 20;
    auto acceptable = [&](int id) {
        return std::find(customerNeeds.begin(), customerNeeds.end(), id) == customerNeeds.end() &&
               !(avoidPrevious && id == Globals::prevDemand);
    };
    auto anyLeft = [&] {
        return std::any_of(table->begin(), table->end(), [&](int entry) { return acceptable(entry - 1); });
    };
    while (static_cast<int>(customerNeeds.size()) < count && anyLeft()) {
        // Tables hold the product id + 1, hence the - 1. From {1, 1, 2, 2} with two wishes, a
        // first draw of id 0 means that further zeros are thrown back until id 1 comes. From {3,
        // 3, 3} only id 2 can be drawn, so the customer ends with a single wish.
        const int id = (*table)[kv::Random::range(0, static_cast<int>(table->size()))] - 1;
        if (!acceptable(id)) continue;
        Globals::prevDemand = id;
        customerNeeds.push_back(id);
    }
}

void CustomerController::SetWishPopUp(int count) {
    for (kv::ObjectRef f : wishHolderFrame)
        if (kv::GameObject* g = f.get()) g->setActive(false);
    if (count < 1 || count > static_cast<int>(wishHolderFrame.size())) return;
    // There is one frame for each number of wishes: the first holds one wish, the second two.
    currentNeedsFrame = wishHolderFrame[count - 1];
    kv::GameObject* frameObject = currentNeedsFrame.get();
    if (!frameObject) return;
    frameObject->setActive(true);
    if (auto* frame = frameObject->getComponent<WishPopUpScript>()) {
        // The patience bar belongs to the chosen frame, so the customer's own references are
        // pointed at it before the countdown draws anything.
        patienceBarFG = frame->patienceBarFG;
        patienceBarBG = frame->patienceBarBG;
        for (int i = 0; i < static_cast<int>(customerNeeds.size()); ++i) {
            ProductManager* product = productOf(productTemplates(), customerNeeds[i]);
            frame->LoadWishImage(customerNeeds[i], i, product ? product->isSideRequest : true);
        }
    }
    frameObject->setActive(false);  // it opens when the customer sits down
}

// Copies each wish's recipe, so that receiveOrder can compare a plate without looking at the
// templates. In a theme without plates the list stays empty, and a plate could match nothing.
void CustomerController::SetIngredientsIds() {
    if (ThemeDescription::current().plateMatching == PlateMatching::NoPlates) return;  // all handed over singly
    for (int id : customerNeeds) {
        ProductManager* product = productOf(productTemplates(), id);
        IntgredientsLength.push_back(product ? product->totalIngredients : 0);
    }
    for (int id : customerNeeds) {
        ProductManager* product = productOf(productTemplates(), id);
        std::vector<int> recipe;
        if (product) {
            // Only the first totalIngredients ids count, and no more than there are: a total of 3
            // with five ids takes three, a total of 5 with three ids also takes three, and a
            // negative total takes none.
            const size_t n = std::min<size_t>(std::max(product->totalIngredients, 0), product->ingredientsIDs.size());
            recipe.assign(product->ingredientsIDs.begin(), product->ingredientsIDs.begin() + n);
        }
        // Added even when the product is missing, as an empty recipe, so that entry i still
        // belongs to wish i.
        IngredientsList.push_back(std::move(recipe));
    }
}

void CustomerController::NeedsFrameAnimateIn() {
    if (kv::GameObject* frame = currentNeedsFrame.get())
        kv::Tween::scaleFrom(frame, {0.1f, 0.1f, 0.1f}, {.ease = kv::Ease::InBounce, .onComplete = "OnWishAnimComplete"});
}

void CustomerController::NeedsFrameAnimateOut() {
    if (kv::GameObject* frame = currentNeedsFrame.get())
        kv::Tween::scaleTo(frame, {0.1f, 0.1f, 0.1f}, {.ease = kv::Ease::InBounce, .onComplete = "OnDeactivePanel"});
}

// ---- proximity, after every frame's updates (the carried thing has moved by then)

void CustomerController::lateUpdate() {
    // update has already put on the mood's colour in this frame, so the shade laid on here is not
    // overwritten before it is drawn.
    if (PlateHandOver::canDeliverOrder) checkDistanceToDelivery();
    if (ItemHandOver::canDeliverSideRequest) checkDistanceToSideRequest();
    if (CandyController::canDeliverCandy) checkDistanceToCandy();
}

void CustomerController::tint(bool close) {
    kv::Renderer* r = renderer();
    if (!r) return;
    const float shade = close ? kCloseShade : 1;
    // Always computed from the stored mood colour. Darkening the material's current colour would
    // halve it again each frame: 0.5, 0.25 and so on.
    r->material.color = {moodColor_.r * shade, moodColor_.g * shade, moodColor_.b * shade, moodColor_.a};
}

void CustomerController::checkDistanceToDelivery() {
    if (!deliveryPlate) return;
    distanceToDelivery = distanceBetween(objectRef(), deliveryPlate);
    // Being near either the body or the bubble is enough. Without a bubble the body's distance
    // stands in, so the second test adds nothing.
    frameDistanceToDelivery = requestBubble ? distanceBetween(requestBubble, deliveryPlate) : distanceToDelivery;
    isCloseEnoughToDelivery =
        (distanceToDelivery < kCloseDistance || frameDistanceToDelivery < kCloseDistance) && !isWaitingInLine;
    tint(isCloseEnoughToDelivery);
}

void CustomerController::checkDistanceToSideRequest() {
    // Looked up anew each frame, because the item being carried may be a different object each
    // time.
    kv::GameObject* item = kv::findWithTag("deliverySideRequest");
    if (!item) return;
    deliverySideRequest = item->ref();
    distanceToSideRequest = distanceBetween(objectRef(), deliverySideRequest);
    frameDistanceToSideRequest =
        requestBubble ? distanceBetween(requestBubble, deliverySideRequest) : distanceToSideRequest;
    isCloseEnoughToSideRequest =
        (distanceToSideRequest < kCloseDistance || frameDistanceToSideRequest < kCloseDistance) && isAbleToRecieve;
    tint(isCloseEnoughToSideRequest);
}

void CustomerController::checkDistanceToCandy() {
    // A candy once found is kept while it exists; after it is gone the reference tests as empty
    // and the next one is looked for.
    if (!deliveryCandy)
        if (kv::GameObject* candy = kv::findWithTag("deliveryCandy")) deliveryCandy = candy->ref();
    if (!deliveryCandy) return;
    distanceToCandy = distanceBetween(objectRef(), deliveryCandy);
    isCloseEnoughToCandy = distanceToCandy < kCloseDistance && !isWaitingInLine;
    tint(isCloseEnoughToCandy);
}

// ---- hand-over

void CustomerController::receiveOrder(const std::vector<int>& _getOrder) {
    // Static, so it carries the answer for the latest plate offered to anyone. It is cleared first
    // so that an early refusal cannot leave an older success standing.
    isCorrectProduct = false;
    if (!isLeaving && isAbleToRecieve) {
        const bool anyOrder = ThemeDescription::current().plateMatching == PlateMatching::AnyOrder;
        for (int i = 0; i < static_cast<int>(IngredientsList.size()); ++i) {
            // A wish already served is closed: a second copy of its dish would be taken and lost
            // unpaid while the other wish stays open, so it is refused and goes back.
            if (i < static_cast<int>(customerNeeds.size()) && customerNeeds[i] < 0) continue;
            const std::vector<int>& recipe = IngredientsList[i];
            if (recipe.size() != _getOrder.size()) continue;
            // The sizes are already equal here. With AnyOrder each id on the plate has to occur in
            // the recipe, so {3, 1, 2} fits {1, 2, 3}; otherwise the sequence itself must be the
            // same, and that plate is refused.
            const bool match =
                anyOrder ? std::all_of(_getOrder.begin(), _getOrder.end(),
                                       [&](int id) { return std::find(recipe.begin(), recipe.end(), id) != recipe.end(); })
                         : recipe == _getOrder;
            if (match) {
                isCorrectProduct = true;
                OnCorrectMatch(i);
                // One plate serves one wish, so the search ends at the first match.
                break;
            }
        }
    }
    if (!isCorrectProduct) refuse();
}

void CustomerController::refuse() {
    // The wish shakes its head, or the customer when it shows none (walking out).
    kv::GameObject* wish = currentNeedsFrame.get();
    Refusal::show(wish && wish->activeInHierarchy() ? *wish : gameObject(), gameObject(), orderIsNotOkSfx);
}

void CustomerController::receiveSideRequest(int /*_ID*/, int _originalId) {
    isCorrectSideRequest = false;
    // A customer walking out has paid already: an item handed to it now would be lost unpaid.
    if (isLeaving) return refuse();
    auto wish = std::find(customerNeeds.begin(), customerNeeds.end(), _originalId);
    // The test for a negative id matters because served wishes are stored as -1: such an id would
    // otherwise be found in a slot that is already closed.
    if (_originalId < 0 || wish == customerNeeds.end()) return refuse();
    isCorrectSideRequest = true;
    OnCorrectMatch(static_cast<int>(wish - customerNeeds.begin()));
}

void CustomerController::receiveCandy() {
    playSfx(receivedSomethingGoodSfx);
    fillCustomerPatience();
}

void CustomerController::OnCorrectMatch(int itemNo) {
    if (itemNo < 0 || itemNo >= static_cast<int>(customerNeeds.size())) return;
    // The id has to be recorded before the slot is overwritten with -1 below, since payment looks
    // up the prices from this list.
    correctServedProduct.push_back(customerNeeds[itemNo]);
    if (kv::GameObject* frame = currentNeedsFrame.get())
        if (auto* wish = frame->getComponent<WishPopUpScript>())
            if (itemNo < static_cast<int>(wish->ItemPosObject.size()))
                if (kv::GameObject* slot = wish->ItemPosObject[itemNo].get()) {
                    // Uses the slot's position, so the effect appears where the wish picture
                    // vanishes.
                    popServed(slot->transform.position());
                    slot->setActive(false);
                }
    // Marks the wish as closed but keeps its place. Erasing it would shift the later wishes
    // against IngredientsList and the picture slots.
    customerNeeds[itemNo] = -1;

    // With two wishes the first hand-over compares 1 with 2 and the customer stays; the second
    // compares 2 with 2 and settles.
    if (correctServedProduct.size() != customerNeeds.size()) return;
    settle();
    kv::GameObject* driverObject = kv::find("GameController");
    if (LevelSession* d = driverObject ? driverObject->getComponent<LevelSession>() : nullptr) d->customerSettled();
}

// ---- payment

void CustomerController::GetProductMoney() {
    auto unpaidRepeat = std::find(correctServedProduct.begin(), correctServedProduct.end(), -1);
    if (unpaidRepeat != correctServedProduct.end()) correctServedProduct.erase(unpaidRepeat);

    // Stays 0 when nothing was served; further down that chooses the complaint text and the angry
    // sound and keeps the coins from flying.
    int money = 0;
    for (int id : correctServedProduct)
        if (ProductManager* product = productOf(productTemplates(), id)) money += product->price;
    const int tip = CalculateBonus(static_cast<float>(money));
    LevelSession::totalMoneyMade += static_cast<float>(money + tip);
    if (money > 0) flyCoins(money + tip);

    if (kv::GameObject* textTemplate = money3dText.get()) {
        kv::ObjectRef text = kv::instantiate(textTemplate->ref(), transform().position() + moneyTextOffset);
        kv::GameObject* textObject = text.get();
        // The first child of the money text is its second line: the tip for a paying customer, or
        // a complaint from one that pays nothing.
        kv::GameObject* caption = textObject ? textObject->transform.child(0) : nullptr;
        kv::TextMesh* captionMesh = caption ? caption->getComponent<kv::TextMesh>() : nullptr;
        if (!isMoneyGiven && textObject) {
            if (money > 0) {
                if (auto* rising = textObject->getComponent<TextMeshController>())
                    rising->myText = "+" + std::to_string(money);
                isMoneyGiven = true;
                if (captionMesh) {
                    if (tip > 0) {
                        setLabelKey(caption->ref(), {"customer.tips"}, {kv::formatNumber(tip)});
                        captionMesh->color = ThemeDescription::current().tipColour;
                    } else {
                        // Without a tip the caption is emptied, so that the text it has from the
                        // template is not shown.
                        setLabelText(caption->ref(), "");
                        captionMesh->color = kComplaintRed;
                    }
                }
            } else if (captionMesh) {
                // An empty message list gives an empty key, as there would be no entry to draw.
                setLabelKey(caption->ref(),
                            angryMsg.empty() ? kv::TextKey{} : angryMsg[kv::Random::range(0, static_cast<int>(angryMsg.size()))]);
                captionMesh->color = kComplaintRed;
            }
        }
        // The customer's own source is busy with its order sound: the money text speaks for it.
        if (textObject) {
            if (tip > 0) playCue(*textObject, tipSfx);
            else if (money == 0) playCue(*textObject, leftAngrySfx);
        }
    }

    // The coin balance grows by the prices only; tips count for the level's target alone.
    const float coins = kv::Store::getFloat(StoreKeys::gameCoin) + static_cast<float>(money);
    kv::Store::setFloat(StoreKeys::gameCoin, coins);
    // Holds the same value as the stored balance, so both have to be changed together.
    Globals::_totalGameCoin = coins;
}

void CustomerController::popServed(const kv::Vec3& at) {
    kv::GameObject* effect = servedEffect.get();
    if (!effect) return;
    kv::ObjectRef pop = kv::instantiate(effect->ref(), at + kv::Vec3{0, 0, -0.6f});
    if (!pop) return;
    // Grows from a fifth of its size to full in 0.25 seconds, then stays until it is removed at
    // 0.6.
    kv::Tween::scaleFrom(pop, pop->transform.localScale() * 0.2f, {.time = 0.25f, .ease = kv::Ease::OutBack});
    kv::destroy(pop, 0.6f);
}

// Only for show: the money has been added before this is called, so a missing coin, box, camera or
// rectangle just means that no coins fly.
void CustomerController::flyCoins(int money) {
    kv::GameObject* coin = coinTemplate.get();
    const LevelSession* d = driver();
    kv::GameObject* box = d ? d->moneyBox() : nullptr;
    kv::Camera* camera = kv::Camera::main();
    kv::Rect boxRect;
    if (!coin || !box || !camera || !kv::uiScreenRect(*box, boxRect)) return;
    // Aimed at the coin at the box's left end; drawn in front of the customers.
    constexpr float kCoinZ = -1.5f;
    // The distance from the camera to the plane the coins fly in. A camera at z -10 gives -1.5 +
    // 10 = 8.5.
    const float depth = kCoinZ - camera->transform().position().z;
    const kv::Vec3 target = camera->screenToWorldPoint({boxRect.x + boxRect.height / 2, boxRect.centre().y, depth});
    // One coin for each full ten, at least one and at most six: 5 gives 1, 35 gives 3 and 100
    // gives 6.
    const int coins = std::clamp(money / 10, 1, 6);
    constexpr float kFlight = 0.55f, kGap = 0.07f;
    const kv::Vec3 from = transform().position();
    for (int i = 0; i < coins; ++i) {
        // Spreads the coins evenly about the customer: three start at -0.3, 0 and 0.3, two at
        // -0.15 and 0.15.
        const kv::Vec3 start{from.x + (i - (coins - 1) / 2.f) * 0.3f, from.y + 0.2f, kCoinZ};
        kv::ObjectRef c = kv::instantiate(coin->ref(), start);
        kv::Tween::moveTo(c, {target.x, target.y, kCoinZ}, {.time = kFlight, .delay = i * kGap, .ease = kv::Ease::InQuad});
        // Each coin is removed just after it lands. The third one (i = 2) starts after 0.14
        // seconds, lands at 0.69 and goes at 0.71.
        kv::destroy(c, kFlight + i * kGap + 0.02f);
    }
    // The box bumps as the first coin lands: up, then back, as two tweens.
    const kv::Vec3 size = box->transform.localScale();
    // A small pulse: the box sits near the screen's left edge, which a bigger one would cross.
    constexpr float kPulse = 1.08f;
    kv::Tween::scaleTo(box, size * kPulse, {.time = 0.1f, .delay = kFlight, .ease = kv::Ease::OutQuad});
    // Shrinks back only after the last coin has landed. With three coins they land at 0.55, 0.62
    // and 0.69 seconds, and the box starts back at 0.79.
    kv::Tween::scaleTo(box, size, {.time = 0.25f, .delay = kFlight + 0.1f + (coins - 1) * kGap, .ease = kv::Ease::OutBack});
}

int CustomerController::CalculateBonus(float _finalMoney) {
    if (TutorialHand::isThisTutorial) return 0;
    if (customerPatience <= 0) return 0;
    // The share of patience left, measured in seconds since the customer sat down. A patience of
    // 30 served after 9 seconds leaves 0.7, and a price of 50 then earns 0.7 x 50 x 0.6 = 21.
    // After 22 seconds only about 0.27 is left, which is under the limit and earns no tip.
    const double unused = 1.0 - (static_cast<double>(kv::Time::time()) - creationTime) / customerPatience;
    if (unused < 0.3) return 0;
    // Halves go to the even neighbour (the default rounding mode).
    return static_cast<int>(std::nearbyint(unused * _finalMoney * 0.6));
}

void CustomerController::playSfx(const kv::SoundClip& clip) { playCue(gameObject(), clip); }
