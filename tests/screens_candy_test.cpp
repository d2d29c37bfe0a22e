// Candy: taking one from the jar, dragging it onto a customer, buying more, and levels without it.
#include "customers/CandyController.h"
#include "customers/CandyMover.h"
#include "customers/CustomerController.h"
#include "kitchen/IngredientsController.h"
#include "level/MainGameController.h"
#include "customers/TextMeshController.h"
#include "screens_fixture.h"

namespace {

// Plays the candy jar through pointer input and reads the outcome from statics, scene objects and
// texts. A press on the jar spawns a candy and marks the hand as full; carrying it near a customer
// marks that customer, and the release feeds one, which refills its patience and takes one off the
// shared stock. SetUp resets the statics before it builds the jar from two templates, a count text
// and a buy button, so stock and flags start afresh. The tests step the world by hand, since the
// jar shows a changed stock only after a frame has run.
class CandyTest : public ScreensWorld {
protected:
    CandyController* jar = nullptr;
    kv::ObjectRef jarObject, countText, buyButton;
    const kv::Vec3 jarAt{-5, -3, 0};
    const kv::Vec3 buyAt{-3, -3, 0};

    void SetUp() override {
        ScreensWorld::SetUp();
        // Set after the base SetUp, which puts the statics back to their start values, and before
        // the jar exists, because a jar switches itself off where this is false.
        MainGameController::canUseCandy = true;
        kv::AudioSource::setMasterVolume(1);
        buildJar();
    }

    void buildJar() {
        kv::ObjectRef candy = world.createTemplate("Candy");
        candy->addComponent<CandyMover>();
        candy->addComponent<kv::BoxCollider>();
        kv::ObjectRef money = world.createTemplate("MoneyText");
        money->addComponent<kv::TextMesh>();
        money->addComponent<TextMeshController>();

        countText = world.create("CandyCount");
        countText->addComponent<kv::TextMesh>();
        buyButton = boxAt("BuyCandy", buyAt);
        buyButton->tag = "buyMoreCandy";
        jarObject = world.create("CandyJar");
        jarObject->tag = "candy";
        jarObject->transform.setPosition(jarAt);
        jarObject->addComponent<kv::BoxCollider>();
        jarObject->addComponent<kv::Renderer>();
        jarObject->addComponent<kv::AudioSource>();
        jar = &jarObject->addComponent<CandyController>();
        jar->candyGO = candy;
        jar->moneyText = money;
        // The jar's own object serves as the icon, so jarAlpha() can read the dimming of an empty
        // jar from this object's renderer.
        jar->ingameCandyIcon = jarObject;
        jar->availableCandyText = countText;
        jar->buyMoreCandyBtn = buyButton;
        // One frame lets the jar write its count and hide the buy button; the first test expects
        // both without a step of its own.
        world.step();
    }

    // A seated customer whose patience is half gone.
    CustomerController* customerAt(const kv::Vec3& at) {
        kv::ObjectRef o = world.create("Customer");
        o->tag = "customer";
        o->addComponent<kv::Renderer>();
        o->transform.setPosition(at);
        auto& c = o->addComponent<CustomerController>();
        c.destination = {at.x - 1, at.y, 0};
        frames(2);
        // Halved after the two frames, from the customerPatience in force by then. Half keeps an
        // unfed customer under the three-quarter mark that the tests use to tell it from a fed
        // one.
        c.currentCustomerPatience = c.customerPatience / 2;
        return &c;
    }

    // Press on the jar, carry the candy to a point and let go; the driver frees the hand after.
    void dragCandyTo(const kv::Vec3& to) {
        press(jarAt);
        // The way leads through the midpoint: a drop at (2, 0, 0) passes (-1.5, -1.5, 0).
        moveTo((jarAt + to) * 0.5f);
        moveTo(to);
        release(to);
        world.step();
        IngredientsController::itemIsInHand = false;
        // 15 frames at 50 a second, just over the jar's quarter-second wait. Customers lose
        // patience meanwhile, hence the wider tolerance after a drag.
        seconds(0.3f);  // the jar is ready again
    }

    std::string count() { return countText->getComponent<kv::TextMesh>()->text; }
    float jarAlpha() { return jarObject->getComponent<kv::Renderer>()->material.color.a; }
};

TEST_F(CandyTest, ACandyOnAnImpatientCustomerFillsItsPatience) {
    EXPECT_EQ(CandyController::availableCandy, 5);
    EXPECT_EQ(count(), "x5");
    EXPECT_FALSE(buyButton->activeSelf());
    CustomerController* customer = customerAt({2, 0, 0});
    const float half = customer->currentCustomerPatience;

    press(jarAt);
    kv::GameObject* candy = world.find("DeliveryCandy");
    ASSERT_NE(candy, nullptr);
    EXPECT_TRUE(candy->compareTag("deliveryCandy"));
    EXPECT_TRUE(CandyController::canDeliverCandy);
    EXPECT_TRUE(IngredientsController::itemIsInHand);
    moveTo({2, 0, 0});
    // Closeness is settled while the candy is still held, so the release finds the customer
    // already marked.
    EXPECT_TRUE(customer->isCloseEnoughToCandy);
    release({2, 0, 0});
    world.step();

    EXPECT_GT(customer->currentCustomerPatience, half);
    EXPECT_NEAR(customer->currentCustomerPatience, customer->customerPatience, 0.1f);  // full, then a frame
    EXPECT_EQ(CandyController::availableCandy, 4);
    EXPECT_EQ(count(), "x4");
    EXPECT_FALSE(CandyController::canDeliverCandy);
    EXPECT_EQ(world.find("DeliveryCandy"), nullptr);
}

// The drop point lies half a unit from both customers, so both are in reach and only their order
// decides. One candy leaves the stock, not two.
TEST_F(CandyTest, OfTwoCloseCustomersTheLaterInSceneOrderGetsIt) {
    CustomerController* first = customerAt({1.5f, 0, 0});
    CustomerController* second = customerAt({2.5f, 0, 0});
    dragCandyTo({2, 0, 0});
    EXPECT_LT(first->currentCustomerPatience, first->customerPatience * 0.75f);
    EXPECT_NEAR(second->currentCustomerPatience, second->customerPatience, 0.5f);  // full, then 0.3 s
    EXPECT_EQ(CandyController::availableCandy, 4);
}

// The drop at (0, -2) is about 5.7 units from the customer at (4, 2). The stock is charged on
// delivery, not on taking, so it stays at 5.
TEST_F(CandyTest, ACandyDroppedAwayFromEveryoneIsLostWithoutCostingOne) {
    CustomerController* customer = customerAt({4, 2, 0});
    dragCandyTo({0, -2, 0});
    EXPECT_EQ(world.find("DeliveryCandy"), nullptr);
    EXPECT_EQ(CandyController::availableCandy, 5);
    EXPECT_LT(customer->currentCustomerPatience, customer->customerPatience * 0.75f);
}

TEST_F(CandyTest, AnEmptyJarIsDimmedAndOffersFiveMoreForLevelMoney) {
    // Written straight into the static; the next frame dims the jar and sets canBuyCandy, and the
    // button is looked at one frame later.
    CandyController::availableCandy = 0;
    world.step();
    EXPECT_FLOAT_EQ(jarAlpha(), 0.5f);
    EXPECT_TRUE(jar->canBuyCandy);
    world.step();
    EXPECT_TRUE(buyButton->activeSelf());

    press(jarAt);  // nothing to take
    release(jarAt);
    EXPECT_EQ(world.find("DeliveryCandy"), nullptr);

    // One short of the price of 100, so the tap must change neither stock nor money.
    MainGameController::totalMoneyMade = 99;
    tap(buyAt);
    EXPECT_EQ(CandyController::availableCandy, 0);
    EXPECT_FLOAT_EQ(MainGameController::totalMoneyMade, 99);

    MainGameController::totalMoneyMade = 130;
    tap(buyAt);
    EXPECT_EQ(CandyController::availableCandy, 5);
    EXPECT_FLOAT_EQ(MainGameController::totalMoneyMade, 30);  // 5 x 20
    kv::GameObject* paid = world.find("MoneyText(Clone)");
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(paid->getComponent<TextMeshController>()->myText, "-$100");
    // The jar regains full alpha and hides the button in a frame, not within the purchase itself.
    world.step();
    EXPECT_FLOAT_EQ(jarAlpha(), 1);
    EXPECT_FALSE(buyButton->activeSelf());
}

TEST_F(CandyTest, TheJarWaitsAQuarterSecondBetweenCandies) {
    press(jarAt);
    release(jarAt);
    world.step();
    // With the hand freed, only the wait can refuse the next press. The null lookup after it also
    // shows that the first candy is gone.
    IngredientsController::itemIsInHand = false;
    press(jarAt);  // too soon
    EXPECT_EQ(world.find("DeliveryCandy"), nullptr);
    release(jarAt);
    // Rounds to 13 frames, 0.26 s, so the wait is over.
    seconds(0.25f);
    press(jarAt);
    EXPECT_NE(world.find("DeliveryCandy"), nullptr);
}

// Uses the bare fixture: the jar gets no templates, texts or button, and must switch itself off
// without them.
TEST_F(ScreensWorld, NoJarInALevelWithoutCandy) {
    MainGameController::canUseCandy = false;
    kv::ObjectRef jarObject = world.create("CandyJar");
    jarObject->addComponent<CandyController>();
    world.step();
    EXPECT_FALSE(jarObject->activeSelf());
    MainGameController::canUseCandy = true;
}

}  // namespace
