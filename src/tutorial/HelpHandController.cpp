/*
 * Drives the pointing hand through a dish's tutorial: itemName picks the dish, currentStep the
 * step, and the hand loops between that step's two points. A finished step arrives at advance(),
 * which raises currentStep and lets OnStepCompleted() find the dish's method. That method hands
 * its point lists and gating rule to runSteps(), which switches ingredient colliders and sends the
 * points through AddMovement() to startLoop(). A lesson skips the dish methods and calls
 * AddMovement() directly. When the component is disabled, the gated colliders are switched on
 * again.
 */
#include "tutorial/HelpHandController.h"

#include "platform/ui.h"

KV_REGISTER_COMPONENT(HelpHandController)

namespace {
// How a dish's steps restrict tapping.
enum class Gating { None, EachStep, FirstEntryAtStepOne, TeaPot };

// Does nothing for a null reference or an object without a box collider, so ingredient lists may
// hold empty entries for steps where nothing is to be tapped.
void setColliderEnabled(kv::ObjectRef o, bool on) {
    if (kv::GameObject* g = o.get())
        if (auto* c = g->getComponent<kv::BoxCollider>()) c->setEnabled(on);
}
}  // namespace

// One row of the dish table: the point lists and the gating list of a dish.
struct HelpHandController::DishSteps {
    // Pointers to members rather than copies of the lists: one runSteps() serves every dish and
    // reads the lists as they are at the time of the call.
    std::vector<kv::Vec3> HelpHandController::*from;
    std::vector<kv::Vec3> HelpHandController::*to;
    Gating gating = Gating::None;
    // Has to be set for EachStep and FirstEntryAtStepOne, because runSteps() dereferences it there
    // without a check; None and TeaPot don't read it.
    std::vector<kv::ObjectRef> HelpHandController::*ingredients = nullptr;
};

using H = HelpHandController;

// The strings are the names under which fields and methods are bound. They are independent of the
// C++ identifiers, so renaming a member here must leave its string alone, odd spelling included.
void HelpHandController::bindFields(kv::FieldBinder<HelpHandController>& b) {
    b.staticField("isThisTutorial", &H::isThisTutorial);
    b.field("currentStep", &H::currentStep).field("itemName", &H::itemName);
    b.field("burgerPositionsFrom", &H::burgerPositionsFrom).field("burgerPositionTo", &H::burgerPositionTo);
    b.field("cheesBurgerPositionsFrom", &H::cheesBurgerPositionsFrom)
        .field("cheesBurgerPositionsTo", &H::cheesBurgerPositionsTo);
    b.field("hotdogPositionFrom", &H::hotdogPositionFrom).field("hotdogPositionTo", &H::hotdogPositionTo);
    b.field("cheesHotdogPositionFrom", &H::cheesHotdogPositionFrom)
        .field("cheesHotdogPositionTo", &H::cheesHotdogPositionTo);
    b.field("teaPositionFrom", &H::teaPositionFrom).field("teaPositionTo", &H::teaPositionTo);
    b.field("juicePositionFrom", &H::juicePositionFrom).field("juicePositionTo", &H::juicePositionTo);
    b.field("popcornPositionFrom", &H::popcornPositionFrom).field("popcornPositionTo", &H::popcornPositionTo);
    b.field("fish1PositionFrom", &H::fish1PositionFrom).field("fish1PositionTo", &H::fish1PositionTo);
    b.field("fish2PositionFrom", &H::fish2PositionFrom).field("fish2PositionTo", &H::fish2PositionTo);
    b.field("icecreamPositionFrom", &H::icecreamPositionFrom).field("icecreamPositionTo", &H::icecreamPositionTo);
    b.field("pomgranadePositionFrom", &H::pomgranadePositionFrom)
        .field("pomgranadePositionTo", &H::pomgranadePositionTo);
    b.field("coconutPositionFrom", &H::coconutPositionFrom).field("coconutPositionTo", &H::coconutPositionTo);
    b.field("watermelonPositionFrom", &H::watermelonPositionFrom)
        .field("watermelonPositionTo", &H::watermelonPositionTo);
    b.field("sandwitchPositionFrom", &H::sandwitchPositionFrom)
        .field("sandwitchPositionTo", &H::sandwitchPositionTo);
    b.field("pastaPositionFrom", &H::pastaPositionFrom).field("pastaPositionTo", &H::pastaPositionTo);
    b.field("omlatePositionFrom", &H::omlatePositionFrom).field("omlatePositionTo", &H::omlatePositionTo);
    b.field("homeTeaFrom", &H::homeTeaFrom).field("homeTeaTo", &H::homeTeaTo);
    b.field("soupFrom", &H::soupFrom).field("soupTo", &H::soupTo);
    b.field("milkFrom", &H::milkFrom).field("milkTo", &H::milkTo);
    b.field("bakeryIceCreamFrom", &H::bakeryIceCreamFrom).field("bakeryIceCreamTo", &H::bakeryIceCreamTo);
    b.field("bakeryCreamCupFrom", &H::bakeryCreamCupFrom).field("bakeryCreamCupTo", &H::bakeryCreamCupTo);
    b.field("donutFrom", &H::donutFrom).field("donutTo", &H::donutTo);
    b.field("pastryFrom", &H::pastryFrom).field("pastryTo", &H::pastryTo);
    b.field("cakeFrom", &H::cakeFrom).field("cakeTo", &H::cakeTo);
    b.field("burgerIngredients", &H::burgerIngredients)
        .field("cheesBurgerIngredients", &H::cheesBurgerIngredients)
        .field("hotDogIngredients", &H::hotDogIngredients)
        .field("cheesHotDogIngredients", &H::cheesHotDogIngredients)
        .field("fish1Ingredients", &H::fish1Ingredients)
        .field("fish2Ingredients", &H::fish2Ingredients)
        .field("juiceIngredients", &H::juiceIngredients)
        .field("sandwitchIngredients", &H::sandwitchIngredients)
        .field("teaObject", &H::teaObject);
    b.field("movementFrom", &H::movementFrom).field("movementTo", &H::movementTo).field("movementTime", &H::movementTime);

    // A dish method called by name shows currentStep of its own dish but sets neither itemName nor
    // currentStep. Both have to be right beforehand, or the next advance() goes on with another
    // dish or step.
    b.method("OnStepCompleted", &H::OnStepCompleted);
    b.method("BurgerTutorial", &H::BurgerTutorial).method("CheesBurgerTutorial", &H::CheesBurgerTutorial);
    b.method("HotDogTutorial", &H::HotDogTutorial).method("CheesHotDogTutorial", &H::CheesHotDogTutorial);
    b.method("TeaTutorial", &H::TeaTutorial).method("JuiceTutorial", &H::JuiceTutorial);
    b.method("PopcornTutorial", &H::PopcornTutorial).method("Fish1Tutorial", &H::Fish1Tutorial);
    b.method("Fish2Tutorial", &H::Fish2Tutorial).method("IceCreamTutorial", &H::IceCreamTutorial);
    b.method("PomGranadeTutorial", &H::PomGranadeTutorial).method("CoconutTutorial", &H::CoconutTutorial);
    b.method("WaterMelonTutorial", &H::WaterMelonTutorial).method("SandwitchTutorial", &H::SandwitchTutorial);
    b.method("PastaTutorial", &H::PastaTutorial).method("OmlateTutorial", &H::OmlateTutorial);
    b.method("HomeTeaTutorial", &H::HomeTeaTutorial).method("SoupTutorial", &H::SoupTutorial);
    b.method("MilkTutorial", &H::MilkTutorial).method("BakeryIcecreamTutorial", &H::BakeryIcecreamTutorial);
    b.method("BakeryCreamCup", &H::BakeryCreamCup).method("DonutTutorial", &H::DonutTutorial);
    b.method("PastryTutorial", &H::PastryTutorial).method("CakeTutorial", &H::CakeTutorial);
    b.method("DesableBurgerIngredients", &H::DesableBurgerIngredients)
        .method("DesableCheesBurgerIngredients", &H::DesableCheesBurgerIngredients)
        .method("DesableHotDogIngredients", &H::DesableHotDogIngredients)
        .method("DesableCheesHotDogIngredients", &H::DesableCheesHotDogIngredients)
        .method("DesableFish1Ingredients", &H::DesableFish1Ingredients)
        .method("DesableFish2Ingredients", &H::DesableFish2Ingredients)
        .method("DesableJuiceIngredients", &H::DesableJuiceIngredients)
        .method("DesableSandwithIngredients", &H::DesableSandwithIngredients)
        .method("DesableTeaPot", &H::DesableTeaPot);
}

// Stores the shifted end points before starting the loop, since startLoop() and pointing() both
// read them from the fields. A point (100, 200, 0) becomes (150, 150, 0); z is not shifted.
void HelpHandController::AddMovement(float fromX, float fromY, float fromZ, float toX, float toY, float toZ,
                                     float time) {
    // The points name the thing to touch; the hand's fingertip sits at the picture's top left,
    // so the picture is drawn a little right of and below the point.
    movementFrom = {fromX + 50, fromY - 50, fromZ};
    // Both ends get the same shift, which keeps the direction and length of the gesture.
    movementTo = {toX + 50, toY - 50, toZ};
    movementTime = time;
    startLoop();
}

// Shows currentStep of one dish: first the gating of the colliders, then the hand's movement. The
// two are independent, so a step that has an ingredient but no points still changes what can be
// tapped.
void HelpHandController::runSteps(const DishSteps& dish) {
    // A hidden hand belongs to a finished tutorial: it points at nothing and gates nothing.
    if (!gameObject().activeInHierarchy()) return;
    // Steps count from 1 and list entries from 0. Raising anything below 1 to 1 keeps k - 1 from
    // wrapping around to a huge unsigned index.
    const size_t k = static_cast<size_t>(currentStep < 1 ? 1 : currentStep);
    switch (dish.gating) {
    case Gating::EachStep: {
        const auto& list = this->*dish.ingredients;
        // Everything goes off before the one entry goes on. An ingredient listed for several steps
        // therefore ends up enabled when its step is current, whatever its other entries are.
        for (kv::ObjectRef o : list) setColliderEnabled(o, false);
        // At step 2 of a three-entry list only entry 1 is switched on. Past the end, at step 4,
        // the whole list stays off.
        if (k - 1 < list.size()) setColliderEnabled(list[k - 1], true);
        break;
    }
    case Gating::FirstEntryAtStepOne: {
        const auto& list = this->*dish.ingredients;
        for (kv::ObjectRef o : list) setColliderEnabled(o, false);
        // From step 2 on the whole list stays off, even if it has more entries.
        if (k == 1 && !list.empty()) setColliderEnabled(list[0], true);
        break;
    }
    case Gating::TeaPot:
        // The pot is switched on at whichever step is shown, which undoes DesableTeaPot() as soon
        // as the tutorial's first step appears.
        setColliderEnabled(teaObject, true);
        break;
    case Gating::None:
        break;
    }
    // Past the end of the lists the hand keeps looping over its last movement.
    const auto& from = this->*dish.from;
    const auto& to = this->*dish.to;
    // Both lists have to reach the step: with four start points and three end points, step 4
    // starts no new movement.
    if (from.size() >= k && to.size() >= k) {
        const kv::Vec3 a = from[k - 1], b = to[k - 1];
        AddMovement(a.x, a.y, a.z, b.x, b.y, b.z, 2);
    }
}

// The dish methods differ only in the lists and the gating they pass. A call that names just two
// lists gets Gating::None and touches no collider.
void H::BurgerTutorial() { runSteps({&H::burgerPositionsFrom, &H::burgerPositionTo, Gating::EachStep, &H::burgerIngredients}); }
void H::CheesBurgerTutorial() {
    runSteps({&H::cheesBurgerPositionsFrom, &H::cheesBurgerPositionsTo, Gating::EachStep, &H::cheesBurgerIngredients});
}
void H::HotDogTutorial() {
    // The cheese hot dog borrows the hot dog's first step only; shown again later (the presenter's
    // start button pressed once more), its own lists go on.
    if (itemName == "cheeshotdog" && currentStep > 1) {
        // After step 1, advance() reaches the cheese hot dog's method through itemName without
        // passing here. This branch covers a direct call of HotDogTutorial() at a later step,
        // which would otherwise gate by the plain hot dog's ingredients.
        CheesHotDogTutorial();
        return;
    }
    runSteps({&H::hotdogPositionFrom, &H::hotdogPositionTo, Gating::EachStep, &H::hotDogIngredients});
}
void H::CheesHotDogTutorial() {
    runSteps({&H::cheesHotdogPositionFrom, &H::cheesHotdogPositionTo, Gating::EachStep, &H::cheesHotDogIngredients});
}
void H::TeaTutorial() { runSteps({&H::teaPositionFrom, &H::teaPositionTo}); }
void H::JuiceTutorial() { runSteps({&H::juicePositionFrom, &H::juicePositionTo}); }
void H::PopcornTutorial() { runSteps({&H::popcornPositionFrom, &H::popcornPositionTo}); }
void H::Fish1Tutorial() { runSteps({&H::fish1PositionFrom, &H::fish1PositionTo, Gating::EachStep, &H::fish1Ingredients}); }
void H::Fish2Tutorial() { runSteps({&H::fish2PositionFrom, &H::fish2PositionTo, Gating::EachStep, &H::fish2Ingredients}); }
void H::IceCreamTutorial() { runSteps({&H::icecreamPositionFrom, &H::icecreamPositionTo}); }
// Gates with the juice ingredient list, as there is no list of its own: entry 0 can be tapped at
// step 1, and none from step 2 on.
void H::PomGranadeTutorial() {
    runSteps({&H::pomgranadePositionFrom, &H::pomgranadePositionTo, Gating::FirstEntryAtStepOne, &H::juiceIngredients});
}
void H::CoconutTutorial() { runSteps({&H::coconutPositionFrom, &H::coconutPositionTo}); }
void H::WaterMelonTutorial() { runSteps({&H::watermelonPositionFrom, &H::watermelonPositionTo}); }
void H::SandwitchTutorial() {
    runSteps({&H::sandwitchPositionFrom, &H::sandwitchPositionTo, Gating::EachStep, &H::sandwitchIngredients});
}
void H::PastaTutorial() { runSteps({&H::pastaPositionFrom, &H::pastaPositionTo}); }
void H::OmlateTutorial() { runSteps({&H::omlatePositionFrom, &H::omlatePositionTo}); }
void H::HomeTeaTutorial() { runSteps({&H::homeTeaFrom, &H::homeTeaTo, Gating::TeaPot}); }
void H::SoupTutorial() { runSteps({&H::soupFrom, &H::soupTo}); }
void H::MilkTutorial() { runSteps({&H::milkFrom, &H::milkTo}); }
void H::BakeryIcecreamTutorial() { runSteps({&H::bakeryIceCreamFrom, &H::bakeryIceCreamTo}); }
void H::BakeryCreamCup() { runSteps({&H::bakeryCreamCupFrom, &H::bakeryCreamCupTo}); }
void H::DonutTutorial() { runSteps({&H::donutFrom, &H::donutTo}); }
void H::PastryTutorial() { runSteps({&H::pastryFrom, &H::pastryTo}); }
void H::CakeTutorial() { runSteps({&H::cakeFrom, &H::cakeTo}); }

// Shows the current step again without changing it; advance() does the counting. A name without a
// route, such as a lesson's or the empty one after endLesson(), leaves hand and colliders
// untouched.
void HelpHandController::OnStepCompleted() {
    struct Route {
        const char* key;
        void (H::*step)();
    };
    // The keys must match the dish keys given in the themes' tutorial rows letter for letter, for
    // example "pomgranadejuice" in the sea beach.
    static const Route routes[] = {
        {"burger", &H::BurgerTutorial},         {"cheesburger", &H::CheesBurgerTutorial},
        {"hotdog", &H::HotDogTutorial},         {"cheeshotdog", &H::CheesHotDogTutorial},
        {"tea", &H::TeaTutorial},               {"juice", &H::JuiceTutorial},
        {"popcorn", &H::PopcornTutorial},       {"fish1", &H::Fish1Tutorial},
        {"fish2", &H::Fish2Tutorial},           {"icecream", &H::IceCreamTutorial},
        {"pomgranadejuice", &H::PomGranadeTutorial}, {"coconut", &H::CoconutTutorial},
        {"watermelon", &H::WaterMelonTutorial}, {"sandwitch", &H::SandwitchTutorial},
        {"pasta", &H::PastaTutorial},           {"omlate", &H::OmlateTutorial},
        {"hometea", &H::HomeTeaTutorial},       {"soup", &H::SoupTutorial},
        {"milk", &H::MilkTutorial},             {"bakeryicecream", &H::BakeryIcecreamTutorial},
        {"bakerycreamcup", &H::BakeryIcecreamTutorial}, {"donut", &H::DonutTutorial},
        {"cake", &H::DonutTutorial},            {"pastry", &H::PastryTutorial},
    };
    for (const Route& r : routes)
        if (itemName == r.key) {
            (this->*r.step)();
            return;
        }
}

// Bypasses runSteps(), so no collider is switched. The points get the same +50/-50 shift as a
// dish's points, and the loop takes 2 seconds as theirs does.
void HelpHandController::showLesson(const std::string& lesson, kv::Vec3 from, kv::Vec3 to) {
    itemName = lesson;  // no dish key: the kitchen's finished steps move nothing on
    // Resets the count a previous tutorial may have left, so that pointing() reports the lesson as
    // step 1.
    currentStep = 1;
    setSpriteShown(true);
    AddMovement(from.x, from.y, from.z, to.x, to.y, to.z, 2);
}

// Hides only the picture: currentStep and the last movement keep their values, and the object
// stays active, so this does not by itself lead to onDisable().
void HelpHandController::endLesson() {
    setSpriteShown(false);
    itemName.clear();
}

namespace {
void disableAll(const std::vector<kv::ObjectRef>& list) {
    for (kv::ObjectRef o : list) setColliderEnabled(o, false);
}
}  // namespace

// These switches turn a dish's whole list off. In this class an entry comes back on through a
// gated step or onDisable(). The sea beach's ice cream row turns the juice list off while its
// tutorial has no gating, so there the list waits for onDisable().
void H::DesableBurgerIngredients() { disableAll(burgerIngredients); }
void H::DesableCheesBurgerIngredients() { disableAll(cheesBurgerIngredients); }
void H::DesableHotDogIngredients() { disableAll(hotDogIngredients); }
void H::DesableCheesHotDogIngredients() { disableAll(cheesHotDogIngredients); }
void H::DesableFish1Ingredients() { disableAll(fish1Ingredients); }
void H::DesableFish2Ingredients() { disableAll(fish2Ingredients); }
void H::DesableJuiceIngredients() { disableAll(juiceIngredients); }
void H::DesableSandwithIngredients() { disableAll(sandwitchIngredients); }
void H::DesableTeaPot() { setColliderEnabled(teaObject, false); }

// Goes through the lists of all gated dishes instead of looking at itemName, because the list
// switched off at level start need not belong to the running dish.
void HelpHandController::onDisable() {
    // The hand is hidden once the tutorial dish has been served: the rest of the level is played
    // freely, so every ingredient the tutorial held back can be tapped again.
    for (auto list : {&H::burgerIngredients, &H::cheesBurgerIngredients, &H::hotDogIngredients,
                      &H::cheesHotDogIngredients, &H::fish1Ingredients, &H::fish2Ingredients, &H::juiceIngredients,
                      &H::sandwitchIngredients})
        for (kv::ObjectRef o : this->*list) setColliderEnabled(o, true);
    // The tea pot is a single reference outside the lists and needs its own call.
    setColliderEnabled(teaObject, true);
}

// The count goes up before the dispatch, since the dish method reads currentStep. It also goes up
// while the hand is inactive, although runSteps() then shows nothing.
void HelpHandController::advance() {
    currentStep += 1;
    OnStepCompleted();
}

// Switches the sprite component, not the game object, so hiding the picture this way leaves gating
// and movement running.
void HelpHandController::setSpriteShown(bool shown) {
    if (auto* sprite = gameObject().getComponent<kv::UISprite>()) sprite->setEnabled(shown);
}

// False when there is no sprite. It reads the sprite's own flag only and does not ask whether the
// object is active in the hierarchy.
bool HelpHandController::spriteShown() const {
    auto* sprite = gameObject().getComponent<kv::UISprite>();
    return sprite && sprite->enabled();
}

// Reports the shifted end points, not the raw list entries: anyone who needs the touched point has
// to take 50 off x and add 50 to y.
TutorialHand::Pointing HelpHandController::pointing() const {
    return {itemName, currentStep, movementFrom, movementTo, spriteShown()};
}

// Without a position tween nothing moves, but movementFrom and movementTo are already stored, so
// pointing() still reports the step.
void HelpHandController::startLoop() {
    auto* tween = gameObject().getComponent<kv::UITweenPosition>();
    if (!tween) return;
    tween->style = kv::TweenLoop::Restart;
    tween->from = movementFrom;
    tween->to = movementTo;
    tween->duration = movementTime;
    // The tween may be midway through the previous step's loop, so it is rewound after the new end
    // points are set and before it plays.
    tween->resetToBeginning();
    tween->playForward();
}
