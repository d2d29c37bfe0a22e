// The tutorial hand: a pointing hand on the UI layer that loops between two points over the next
// thing the new player has to do, and for the plate dishes lets only that step's ingredient be
// tapped. Kitchen pieces report a finished step through stepDone(); the hand then moves on.
#pragma once
#include <string>
#include <vector>

#include "core/TutorialHand.h"
#include "platform/engine.h"

class HelpHandController : public kv::Component, public TutorialHand {
    KV_COMPONENT(HelpHandController)
public:
    int currentStep = 1;   // the step the hand shows, counted from 1
    std::string itemName;  // the running tutorial's dish key

    // Per dish: where the hand starts and ends for each step (entry k for step k + 1), UI coordinates.
    std::vector<kv::Vec3> burgerPositionsFrom, burgerPositionTo;
    std::vector<kv::Vec3> cheesBurgerPositionsFrom, cheesBurgerPositionsTo;
    std::vector<kv::Vec3> hotdogPositionFrom, hotdogPositionTo;
    std::vector<kv::Vec3> cheesHotdogPositionFrom, cheesHotdogPositionTo;
    std::vector<kv::Vec3> teaPositionFrom, teaPositionTo;
    std::vector<kv::Vec3> juicePositionFrom, juicePositionTo;
    std::vector<kv::Vec3> popcornPositionFrom, popcornPositionTo;
    std::vector<kv::Vec3> fish1PositionFrom, fish1PositionTo;
    std::vector<kv::Vec3> fish2PositionFrom, fish2PositionTo;
    std::vector<kv::Vec3> icecreamPositionFrom, icecreamPositionTo;
    std::vector<kv::Vec3> pomgranadePositionFrom, pomgranadePositionTo;
    std::vector<kv::Vec3> coconutPositionFrom, coconutPositionTo;
    std::vector<kv::Vec3> watermelonPositionFrom, watermelonPositionTo;
    std::vector<kv::Vec3> sandwitchPositionFrom, sandwitchPositionTo;
    std::vector<kv::Vec3> pastaPositionFrom, pastaPositionTo;
    std::vector<kv::Vec3> omlatePositionFrom, omlatePositionTo;
    std::vector<kv::Vec3> homeTeaFrom, homeTeaTo;
    std::vector<kv::Vec3> soupFrom, soupTo;
    std::vector<kv::Vec3> milkFrom, milkTo;
    std::vector<kv::Vec3> bakeryIceCreamFrom, bakeryIceCreamTo;
    std::vector<kv::Vec3> bakeryCreamCupFrom, bakeryCreamCupTo;
    std::vector<kv::Vec3> donutFrom, donutTo;
    std::vector<kv::Vec3> pastryFrom, pastryTo;
    std::vector<kv::Vec3> cakeFrom, cakeTo;

    // Per dish with tap gating: the ingredient to tap at step k + 1 at entry k (null: nothing to tap).
    std::vector<kv::ObjectRef> burgerIngredients, cheesBurgerIngredients, hotDogIngredients, cheesHotDogIngredients;
    std::vector<kv::ObjectRef> fish1Ingredients, fish2Ingredients, juiceIngredients, sandwitchIngredients;
    kv::ObjectRef teaObject;  // the home kitchen's tea pot

    // The movement last given to the hand (after the +50/-50 offset), so that a player or a test
    // can see where it points.
    kv::Vec3 movementFrom, movementTo;
    float movementTime = 0;

    static void bindFields(kv::FieldBinder<HelpHandController>& b);

    void onDisable() override;

    // Starts the hand's looping movement from one point to another over `time` seconds.
    void AddMovement(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, float time);
    // Shows the current step of the running tutorial (dispatches on itemName).
    void OnStepCompleted();
    // A lesson of one gesture outside the tutorials (a station's first-time hint): the hand shows
    // the press at `from` and the drag to `to` (UI points, as the point lists) under `lesson`, the
    // name the model players read as the dish; endLesson() hides it and names nothing again.
    void showLesson(const std::string& lesson, kv::Vec3 from, kv::Vec3 to);
    void endLesson();

    void BurgerTutorial();
    void CheesBurgerTutorial();
    void HotDogTutorial();
    void CheesHotDogTutorial();
    void TeaTutorial();
    void JuiceTutorial();
    void PopcornTutorial();
    void Fish1Tutorial();
    void Fish2Tutorial();
    void IceCreamTutorial();
    void PomGranadeTutorial();
    void CoconutTutorial();
    void WaterMelonTutorial();
    void SandwitchTutorial();
    void PastaTutorial();
    void OmlateTutorial();
    void HomeTeaTutorial();
    void SoupTutorial();
    void MilkTutorial();
    void BakeryIcecreamTutorial();
    void BakeryCreamCup();
    void DonutTutorial();
    void PastryTutorial();
    void CakeTutorial();

    // Collider switches the level driver uses at level start.
    void DesableBurgerIngredients();
    void DesableCheesBurgerIngredients();
    void DesableHotDogIngredients();
    void DesableCheesHotDogIngredients();
    void DesableFish1Ingredients();
    void DesableFish2Ingredients();
    void DesableJuiceIngredients();
    void DesableSandwithIngredients();
    void DesableTeaPot();

    // The hand's picture on or off (the enabled flag of its UISprite; it loops with its UITweenPosition).
    void setSpriteShown(bool shown) override;
    bool spriteShown() const;
    Pointing pointing() const override;
    void advance() override;

private:
    struct DishSteps;
    void runSteps(const DishSteps& dish);
    void startLoop();
};
