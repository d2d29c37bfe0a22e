// The tutorial hand in the kitchen: only the current step's ingredient can be tapped, a finished
// step moves the hand on, past the end of its lists the hand keeps its last movement, and the
// cheese hot dog starts with the hot dog's first step.
#include "kitchen_fixture.h"

namespace {

class TutorialHand : public KitchenWorld {
protected:
    HelpHandController& hand() { return *obj("HelpHand").getComponent<HelpHandController>(); }
    // What the level driver does when the player taps the presenter's start button.
    void start(const char* dish, void (HelpHandController::*firstStep)()) {
        hand().itemName = dish;
        (hand().*firstStep)();
    }
    bool pressable(const std::string& dispenser) { return obj(dispenser).getComponent<kv::BoxCollider>()->enabled(); }
};

TEST_F(TutorialHand, OnlyTheCurrentStepsIngredientCanBeTapped) {
    load(1, 1, true);
    hand().DesableBurgerIngredients();
    press(at("BunDispenser"));
    EXPECT_EQ(count("BunBottom"), 0) << "nothing can be tapped before the tutorial starts";
    release(at("BunDispenser"));

    start("burger", &HelpHandController::BurgerTutorial);
    EXPECT_TRUE(pressable("BunDispenser"));
    EXPECT_FALSE(pressable("PattyDispenser"));
    tap(at("TomatoDispenser"));
    EXPECT_EQ(count("Tomato"), 0);

    drag("BunDispenser", "serverPlate_1");
    EXPECT_EQ(hand().currentStep, 2);
    EXPECT_FALSE(pressable("BunDispenser"));
    EXPECT_TRUE(pressable("PattyDispenser"));
    drag("PattyDispenser", "Grill_1");
    EXPECT_EQ(count("Patty-RAW"), 1);
    EXPECT_EQ(hand().movementFrom, (kv::Vec3{-288 + 50, -168 - 50, 0}));
}

TEST_F(TutorialHand, PastTheEndOfItsListsTheHandKeepsItsLastMovement) {
    load(1, 1, true);
    start("burger", &HelpHandController::BurgerTutorial);
    drag("BunDispenser", "serverPlate_1");
    const kv::Vec3 from = hand().movementFrom, to = hand().movementTo;
    cookPatty();  // a cooked patty is a finished step: step 3, past the two entries of the fixture lists
    EXPECT_EQ(hand().currentStep, 3);
    EXPECT_EQ(hand().movementFrom, from);
    EXPECT_EQ(hand().movementTo, to);
    EXPECT_FALSE(pressable("TomatoDispenser")) << "gating goes on: step 3 taps nothing";
}

TEST_F(TutorialHand, CheeseHotDogStartsWithTheHotDogsFirstStep) {
    load(1, 9, true);
    hand().DesableCheesHotDogIngredients();
    start("cheeshotdog", &HelpHandController::HotDogTutorial);
    EXPECT_EQ(hand().movementFrom, (kv::Vec3{-72 + 50, -168 - 50, 0})) << "the hot dog's first movement";
    EXPECT_TRUE(pressable("HotDogBunDispenser"));
    drag("HotDogBunDispenser", "serverPlate_1");
    EXPECT_EQ(hand().currentStep, 2);
    EXPECT_EQ(hand().movementFrom, (kv::Vec3{2 + 50, 2 - 50, 0})) << "then the cheese hot dog's own lists";
    EXPECT_TRUE(pressable("SausageDispenser"));
    EXPECT_FALSE(pressable("WhiteSauce"));
}

TEST_F(TutorialHand, ServedTutorialFreesTheKitchen) {
    // Once the tutorial dish is served the hand is hidden and the level goes on with more customers:
    // every dispenser can be tapped again, and the presenter's start button pressed once more
    // (it comes back with each customer) gates nothing.
    load(1, 1, true);
    hand().DesableBurgerIngredients();
    start("burger", &HelpHandController::BurgerTutorial);
    HelpHandController& hidden = hand();
    obj("HelpHand").setActive(false);
    for (const char* d : {"BunDispenser", "PattyDispenser", "TomatoDispenser", "LettuceDispenser", "TopBunDispenser"})
        EXPECT_TRUE(pressable(d)) << d;
    hidden.BurgerTutorial();
    EXPECT_TRUE(pressable("PattyDispenser"));
}

}  // namespace
