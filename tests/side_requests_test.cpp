// Single items for customers: the side-request stations, the ready-piece dispenser, the item's
// way through its machine, the hand-over to the customers and every way back to rest, popcorn
// batches and a soup bowl's place. Played on tests/fixtures/side through the input layer.
#include <gtest/gtest.h>

#include "asset_world.h"
#include "player_input.h"
#include "fixtures/fixture_components.h"

#include <string>

#include "core/BoolListCodec.h"
#include "core/Globals.h"
#include "customers/CustomerController.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/KitchenStations.h"
#include "kitchen/ProductMover.h"
#include "kitchen/SideRequestMover.h"
#include "kitchen/SideRequestsController.h"
#include "level/MainGameController.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "themes/restaurant/PopCornController.h"
#include "tutorial/HelpHandController.h"

namespace {

class SideRequests : public AssetWorld, public PlayerInput<SideRequests> {
    friend class PlayerInput<SideRequests>;  // drives `world`

protected:
    SideRequests() : AssetWorld("side") {}

    void SetUp() override {
        AssetWorld::SetUp();
        if (HasFatalFailure()) return;
        std::string err;
        kv::resetStatics();  // every static at its start value, as a fresh app has them
        Globals::currentTheme = 1;
        Globals::currentLavel = 13;
        Globals::buildProductList(1);
        SideRequestsController::canDeliverSideRequest = true;  // left over from an earlier level
        ASSERT_TRUE(world.loadSceneNow("side", err)) << err;
        frames(1);
    }

    kv::GameObject* find(const std::string& name) { return world.find(name); }
    // A child by name, active or not.
    kv::GameObject& part(const std::string& parent, const std::string& name) { return *obj(parent).transform.find(name); }
    SideRequestMover& mover(const std::string& name) { return *obj(name).getComponent<SideRequestMover>(); }
    CoffeeMakerController& coffeeMaker() { return *obj("CoffeeMaker").getComponent<CoffeeMakerController>(); }

    // The customers in scene order (they rename themselves when they sit down).
    CustomerController& customer(size_t i) {
        std::vector<kv::GameObject*> all = world.findAllWithTag("customer");
        if (i >= all.size()) ADD_FAILURE() << "no customer " << i;
        return *all.at(i)->getComponent<CustomerController>();
    }


    // Where the finger goes so that a carried item (below left of it) is right at a customer.
    kv::Vec3 handOverPoint(size_t i) { return customer(i).transform().position() + kv::Vec3{0.5f, 0.5f, 0}; }

    // A coffee made by hand: a cup from the station into the machine, and the filling waited out.
    void makeCoffee() {
        drag(at("CupStation"), at("CoffeeMaker"));
        seconds(5.1f);
        ASSERT_TRUE(mover("Cup-RAW").isProcessed);
    }
    // The resting coffee carried to customer i and let go there.
    void serveCoffeeTo(size_t i) { drag(at("Cup-RAW"), handOverPoint(i), 8); }
};

TEST_F(SideRequests, StationMakesOneItemPerSecondAndNothingAfterTheLevelEnds) {
    EXPECT_FALSE(SideRequestsController::canDeliverSideRequest) << "cleared by the stations of a new scene";
    const kv::Vec3 station = at("CupStation");
    const kv::Vec3 away{-8, 4.5f, 0};
    press(station);
    ASSERT_EQ(count("Cup-RAW"), 1);
    kv::GameObject& cup = obj("Cup-RAW");
    EXPECT_EQ(cup.tag, "rawSideRequest");
    EXPECT_EQ(cup.getComponent<SideRequestMover>()->originalReqId, 2);
    EXPECT_EQ(cup.getComponent<SideRequestMover>()->processorTag, "coffeeMaker");
    EXPECT_TRUE(cup.getComponent<SideRequestMover>()->needsProcess);
    EXPECT_TRUE(IngredientsController::itemIsInHand);
    moveTo(away);
    release(away);
    frames(1);
    EXPECT_EQ(count("Cup-RAW"), 0) << "a raw item let go away from its machine is thrown away";

    // Half a second later the station is still cooling down; after the second it makes another.
    seconds(0.4f);
    tap(station);
    EXPECT_EQ(count("Cup-RAW"), 0);
    seconds(0.6f);
    press(station);
    EXPECT_EQ(count("Cup-RAW"), 1);
    moveTo(away);
    release(away);

    // After the end of the level: stations make nothing, the ready-piece dispenser still works.
    seconds(1.1f);
    MainGameController::gameIsFinished = true;
    press(station);
    EXPECT_EQ(count("Cup-RAW"), 0);
    release(station);
    press(at("PieceFactory"));
    ASSERT_EQ(count("Piece"), 1);
    kv::GameObject& piece = obj("Piece");
    EXPECT_EQ(piece.tag, "deliveryQueueItem");
    EXPECT_EQ(piece.getComponent<ProductMover>()->factoryID, 1);
    EXPECT_FALSE(piece.getComponent<ProductMover>()->needsProcess);
    EXPECT_FALSE(piece.getComponent<kv::BoxCollider>()->enabled());
    EXPECT_TRUE(IngredientsController::itemIsInHand);
}

TEST_F(SideRequests, UprightTemplatesAreNotTurnedReadyItemsAlwaysAre) {
    struct Case {
        const char* station;
        const char* item;
        float yaw;
    };
    const Case cases[] = {{"CupStation", "Cup-RAW", 180}, {"TallCupStation", "TallCup-RAW", 0}, {"ReadyStation", "ReadyDrink", 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        press(at(c.station));
        ASSERT_EQ(count(c.item), 1);
        EXPECT_NEAR(obj(c.item).transform.eulerAngles().y, c.yaw, 0.01f);
        EXPECT_NEAR(obj(c.item).transform.position().z, at(c.station).z - (c.yaw == 180 && c.item[0] == 'R' ? 0.5f : 2), 1e-4f);
        // Let go well away from everything: the item is gone.
        moveTo({-8, -4.5f, 0});
        release({-8, -4.5f, 0});
        frames(2);
        EXPECT_EQ(count(c.item), 0);
    }
}

TEST_F(SideRequests, LaterOfTwoCloseCustomersReceivesAReadyItem) {
    customer(0).customerNeeds = {2, 4};
    customer(1).customerNeeds = {2, 4};
    const kv::Vec3 between = (customer(0).transform().position() + customer(1).transform().position()) / 2;
    press(at("ReadyStation"));
    ASSERT_EQ(count("ReadyDrink"), 1);
    EXPECT_EQ(obj("ReadyDrink").tag, "deliverySideRequest");
    EXPECT_TRUE(SideRequestsController::canDeliverSideRequest);
    // A ready item is carried above left of the finger.
    const kv::Vec3 finger = between + kv::Vec3{0.5f, -0.5f, 0};
    for (int i = 1; i <= 5; ++i) moveTo(kv::Vec3::lerp(at("ReadyStation"), finger, i / 5.f));
    EXPECT_TRUE(customer(0).isCloseEnoughToSideRequest);
    EXPECT_TRUE(customer(1).isCloseEnoughToSideRequest);
    release(finger);
    EXPECT_TRUE(customer(0).correctServedProduct.empty());
    EXPECT_EQ(customer(1).correctServedProduct, std::vector<int>{2});
    EXPECT_FALSE(SideRequestsController::canDeliverSideRequest);
    frames(4);
    EXPECT_EQ(count("ReadyDrink"), 0);
}

TEST_F(SideRequests, CoffeeFillsOverFiveSecondsThenSteams) {
    drag(at("CupStation"), at("CoffeeMaker"));
    SideRequestMover& cup = mover("Cup-RAW");
    EXPECT_EQ(obj("Cup-RAW").transform.parent(), obj("CoffeeMaker").ref());
    EXPECT_TRUE(cup.isProcessing);
    EXPECT_TRUE(coffeeMaker().isOn);
    EXPECT_FALSE(coffeeMaker().isEmpty);
    kv::GameObject& mark = obj("FillMark");
    EXPECT_FALSE(find("Steam") && find("Steam")->activeInHierarchy());
    seconds(2.5f);
    EXPECT_NEAR(mark.transform.localScale().x, 0.05f, 0.002f);
    EXPECT_EQ(obj("Cup-RAW").tag, "rawSideRequest");
    seconds(2.6f);
    EXPECT_TRUE(cup.isProcessed);
    EXPECT_FALSE(cup.isProcessing);
    EXPECT_NEAR(mark.transform.localScale().x, 0.1f, 0.001f);
    EXPECT_TRUE(obj("Steam").activeInHierarchy());
    EXPECT_EQ(obj("Cup-RAW").tag, "sideRequest");
    EXPECT_EQ(obj("Cup-RAW").getComponent<kv::Renderer>()->material.mainTexture, "cupFull");
    EXPECT_FALSE(coffeeMaker().isOn);
    EXPECT_FALSE(coffeeMaker().isEmpty) << "occupied until the coffee is served";
    const kv::Vec3 seat = obj("Cup-RAW").transform.localPosition();
    EXPECT_NEAR(seat.x, 0.09f, 1e-4f);
    EXPECT_NEAR(seat.y, -0.56f, 1e-4f);
    EXPECT_NEAR(seat.z, -0.3f, 1e-4f);
}

TEST_F(SideRequests, SecondRawCupOnABusyMachineIsThrownAway) {
    drag(at("CupStation"), at("CoffeeMaker"));
    seconds(1.1f);
    drag(at("CupStation"), at("CoffeeMaker"));
    frames(2);
    EXPECT_EQ(count("Cup-RAW"), 1);
    EXPECT_TRUE(mover("Cup-RAW").isProcessing);
    EXPECT_EQ(obj("CoffeeMaker").getComponent<kv::Renderer>()->material.color, (kv::Color{1, 1, 1, 1}));
}

TEST_F(SideRequests, RawItemIsSeatedWithinOnePointEightOfItsMachine) {
    const kv::Vec3 machine = at("CoffeeMaker");
    struct Case {
        float distance;
        bool seated;
    };
    for (const Case c : {Case{1.79f, true}, Case{1.8f, false}}) {
        SCOPED_TRACE(c.distance);
        seconds(1.1f);  // the station's cooldown
        press(at("CupStation"));
        SideRequestMover& cup = mover("Cup-RAW");
        // Still held: put the cup exactly where it is let go.
        cup.canGetDragged = false;
        obj("Cup-RAW").transform.setPosition(machine + kv::Vec3{c.distance, 0, 0});
        release(at("CupStation"));
        frames(1);
        EXPECT_EQ(count("Cup-RAW"), c.seated ? 1 : 0);
        if (c.seated) {
            EXPECT_EQ(obj("Cup-RAW").transform.parent(), obj("CoffeeMaker").ref());
            EXPECT_TRUE(mover("Cup-RAW").processFlag);
            // Empty the machine again for the next case.
            world.destroy(obj("Cup-RAW").ref());
            coffeeMaker().isEmpty = true;
        }
    }
}

TEST_F(SideRequests, WrongCustomerSendsTheCoffeeBackIntoItsMachine) {
    customer(0).customerNeeds = {4};
    customer(1).customerNeeds = {4};
    makeCoffee();
    serveCoffeeTo(0);
    EXPECT_FALSE(CustomerController::isCorrectSideRequest);
    EXPECT_TRUE(customer(0).correctServedProduct.empty());
    kv::GameObject& cup = obj("Cup-RAW");
    EXPECT_EQ(cup.tag, "sideRequest");
    EXPECT_EQ(cup.transform.parent(), obj("CoffeeMaker").ref());
    EXPECT_NEAR(cup.transform.localPosition().y, -0.56f, 1e-4f);
    EXPECT_FALSE(coffeeMaker().isEmpty);
    EXPECT_FALSE(SideRequestsController::canDeliverSideRequest);
    EXPECT_EQ(mover("Cup-RAW").target, obj("CoffeeMaker").ref());

    // While anything is carried, the machine shows the coffee lying in it.
    press(at("ReadyStation"));
    EXPECT_EQ(obj("CoffeeMaker").getComponent<kv::Renderer>()->material.color, (kv::Color{0.5f, 0.5f, 0.5f, 1}));
    moveTo({-8, -4.5f, 0});
    release({-8, -4.5f, 0});

    // And it can be carried again, to a customer who wants it.
    customer(1).customerNeeds = {2, 4};
    serveCoffeeTo(1);
    EXPECT_EQ(customer(1).correctServedProduct, std::vector<int>{2});
    EXPECT_TRUE(coffeeMaker().isEmpty);
    frames(4);
    EXPECT_EQ(count("Cup-RAW"), 0);
}

TEST_F(SideRequests, CoffeeLetGoWithNobodyInTheSceneGoesBackToItsMachine) {
    makeCoffee();
    for (kv::GameObject* c : world.findAllWithTag("customer")) world.destroy(c->ref());
    frames(1);
    drag(at("Cup-RAW"), {-3, 3, 0}, 8);
    ASSERT_EQ(count("Cup-RAW"), 1) << "a coffee thrown away would keep the machine busy for the level";
    kv::GameObject& cup = obj("Cup-RAW");
    EXPECT_EQ(cup.tag, "sideRequest");
    EXPECT_EQ(cup.transform.parent(), obj("CoffeeMaker").ref());
    EXPECT_NEAR(cup.transform.localPosition().x, 0.09f, 1e-4f);
    EXPECT_FALSE(SideRequestsController::canDeliverSideRequest);
    EXPECT_FALSE(IngredientsController::itemIsInHand);
    // Picked up again, it is carried as before.
    press(at("Cup-RAW"));
    EXPECT_EQ(obj("Cup-RAW").tag, "deliverySideRequest");
    release(at("Cup-RAW"));
}

TEST_F(SideRequests, PopcornMachineStartsItsLevelWithNoBoxServed) {
    PopCornController::ServedPopCornCount = 1;  // one box of the last level's batch was served
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("side", err)) << err;
    frames(1);
    EXPECT_EQ(PopCornController::ServedPopCornCount, 0);
}

TEST_F(SideRequests, PopcornBatchKeepsTheMachineBusyUntilTwoBoxesAreServed) {
    // The customers stand close together: the later one takes what is let go by either.
    customer(1).customerNeeds = {3, 3, 2};
    PopCornController& popper = *obj("Popper").getComponent<PopCornController>();
    tap(at("Popper"));
    EXPECT_TRUE(popper.isProcessing);
    EXPECT_TRUE(part("Popper", "PopSmoke").activeSelf());
    EXPECT_TRUE(part("Popper", "PopDoor").activeSelf());
    seconds(2.1f);
    EXPECT_FALSE(part("Popper", "PopSmoke").activeSelf());
    ASSERT_EQ(count("popcorn0"), 1);
    ASSERT_EQ(count("popcorn1"), 1);
    EXPECT_EQ(obj("popcorn0").transform.position(), (kv::Vec3{-6.5f, -3, -0.3f}));
    EXPECT_EQ(obj("popcorn1").tag, "sideRequest");
    EXPECT_EQ(obj("popcorn1").getComponent<SideRequestMover>()->originalReqId, 3);
    EXPECT_TRUE(obj("popcorn1").getComponent<SideRequestMover>()->isProcessed);

    // Busy: a press makes no second batch.
    tap(at("Popper"));
    seconds(2.1f);
    EXPECT_EQ(count("popcorn0"), 1);

    // A box let go nowhere near a customer goes back to its place.
    drag(at("popcorn1"), {0, -1, 0});
    EXPECT_EQ(obj("popcorn1").transform.position(), (kv::Vec3{-5, -3, -0.3f}));
    EXPECT_EQ(PopCornController::ServedPopCornCount, 0);

    drag(at("popcorn0"), handOverPoint(0), 8);
    EXPECT_EQ(PopCornController::ServedPopCornCount, 1);
    EXPECT_TRUE(popper.isProcessing) << "one box of the batch still waits";
    drag(at("popcorn1"), handOverPoint(1), 8);
    EXPECT_EQ(customer(1).correctServedProduct, (std::vector<int>{3, 3}));
    frames(1);
    EXPECT_EQ(PopCornController::ServedPopCornCount, 0);
    EXPECT_FALSE(popper.isProcessing);
    frames(4);
    EXPECT_EQ(count("popcorn0") + count("popcorn1"), 0);
    tap(at("Popper"));
    EXPECT_TRUE(popper.isProcessing);
}

TEST_F(SideRequests, ServedSoupBowlFreesItsNumberedPlace) {
    customer(1).customerNeeds = {1, 2};
    auto* pot = obj("SoupPot").getComponent<kvfixture::ItemShelf>();
    ASSERT_NE(pot, nullptr);
    drag(at("Soup2"), handOverPoint(1), 8);
    EXPECT_EQ(customer(1).correctServedProduct, std::vector<int>{1});
    EXPECT_EQ(pot->emptyPos, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(pot->served, 1);
    frames(4);
    EXPECT_EQ(count("Soup2"), 0);
}

TEST_F(SideRequests, OrangeGlassStandsTallAtItsPlaceAfterPressing) {
    drag(at("OrangeStation"), at("OrangeJuicer"));
    kv::GameObject& glass = obj("OrangeGlass-RAW");
    EXPECT_FALSE(glass.getComponent<kv::Renderer>()->enabled()) << "hidden while pressed";
    EXPECT_TRUE(glass.getComponent<kv::UITweenScale>()->enabled());
    seconds(5.1f);
    EXPECT_TRUE(glass.getComponent<SideRequestMover>()->isProcessed);
    EXPECT_EQ(glass.transform.localScale(), (kv::Vec3{1, 1.7f, 1}));
    const kv::Vec3 place = glass.transform.localPosition();
    EXPECT_NEAR(place.x, -1.43f, 1e-4f);
    EXPECT_NEAR(place.y, 0.29f, 1e-4f);
    EXPECT_NEAR(place.z, -0.5f, 1e-4f);
    EXPECT_TRUE(glass.getComponent<kv::Renderer>()->enabled());
    EXPECT_FALSE(glass.getComponent<kv::UITweenScale>()->enabled());
}

}  // namespace
