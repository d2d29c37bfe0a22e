// The delivery drag: a plate dragged onto a customer is served or refused, the later of two close
// customers receives it, the trash bin empties it outside tutorials, plates rest 0.25 s after a
// return, and an empty plate does not move.
#include "customers/CustomerController.h"
#include "kitchen_fixture.h"

namespace {

class Delivery : public KitchenWorld {
protected:
    // Customers in scene order (their names are drawn when they come).
    CustomerController& customer(int i) {
        return *world.findAllWithTag("customer")[i]->getComponent<CustomerController>();
    }
    // Bun and tomato: what both fixture customers of level 1 want.
    void makeQuickBurger(const std::string& plateName = "serverPlate_1") {
        drag(at("BunDispenser"), at(plateName));
        drag(at("TomatoDispenser"), at(plateName));
        ASSERT_EQ(plate(plateName).itemOnPlate, 2);
    }
    const kv::Vec3 nearA{-3, 3, 0};           // the plate lands within 2 units of customer A only
    const kv::Vec3 nearBoth{-1, 2.5f, 0};     // ... of both customers
};

TEST_F(Delivery, ServedPlateComesBackEmpty) {
    load();
    makeQuickBurger();
    const kv::Vec3 rest = at("serverPlate_1");
    drag(rest, nearA);
    EXPECT_EQ(customer(0).correctServedProduct, (std::vector<int>{0}));
    EXPECT_EQ(plate().itemOnPlate, 0);
    EXPECT_TRUE(plate().deliveredProduct.empty());
    EXPECT_EQ(MainGameController::deliveryQueueItems, 0);
    EXPECT_TRUE(MainGameController::deliveryQueueItemsContent->empty());
    frames(1);
    EXPECT_EQ(count("BunBottom") + count("Tomato"), 0) << "the served pieces are gone";
    EXPECT_EQ(at("serverPlate_1"), rest);
    EXPECT_FLOAT_EQ(obj("serverPlate_1").getComponent<kv::Renderer>()->material.color.a, 1);
}

TEST_F(Delivery, RefusedPlateComesBackWithItsContentAndCanGoAgain) {
    load();
    drag(at("HotDogBunDispenser"), at("serverPlate_1"));  // not what anyone wants
    const kv::Vec3 rest = at("serverPlate_1");
    drag(rest, nearA);
    EXPECT_TRUE(customer(0).correctServedProduct.empty());
    EXPECT_EQ(at("serverPlate_1"), rest);
    EXPECT_EQ(plate().deliveredProduct, (std::vector<int>{5}));
    EXPECT_EQ(plate().IngredientsList[0]->transform.parent(), obj("serverPlate_1").ref());
    EXPECT_FLOAT_EQ(obj("serverPlate_1").getComponent<kv::Renderer>()->material.color.a, 1);
    press(rest);
    moveTo(nearA);
    EXPECT_NE(at("serverPlate_1"), rest) << "a refusal leaves the plates free to drag at once";
    release(nearA);
}

// A customer who wishes for two different dishes takes the first once: a second copy of it is
// refused and comes back, and the customer waits on for the other dish.
TEST_F(Delivery, SecondCopyOfAServedDishIsRefused) {
    load();
    CustomerController& c = customer(0);
    c.customerNeeds = {0, 1};
    c.IngredientsList = {c.IngredientsList.at(0), {5, 7, 6}};  // the second wish: a hot dog
    makeQuickBurger();
    drag(at("serverPlate_1"), nearA);
    ASSERT_EQ(c.correctServedProduct, (std::vector<int>{0}));
    seconds(1.1f);  // the dispensers are ready again
    makeQuickBurger();
    const kv::Vec3 rest = at("serverPlate_1");
    drag(rest, nearA);
    EXPECT_EQ(c.correctServedProduct, (std::vector<int>{0}));
    EXPECT_EQ(c.customerNeeds, (std::vector<int>{-1, 1}));
    EXPECT_FALSE(c.isLeaving);
    EXPECT_EQ(at("serverPlate_1"), rest);
    EXPECT_EQ(plate().itemOnPlate, 2) << "the refused burger is still on its plate";
}

TEST_F(Delivery, LaterOfTwoCloseCustomersReceives) {
    load();
    makeQuickBurger();
    drag(at("serverPlate_1"), nearBoth);
    EXPECT_TRUE(customer(0).correctServedProduct.empty());
    EXPECT_EQ(customer(1).correctServedProduct, (std::vector<int>{0}));
}

TEST_F(Delivery, TrashBinEmptiesThePlateExceptInATutorial) {
    for (bool tutorial : {false, true}) {
        load(1, 1, tutorial);
        makeQuickBurger();
        drag(at("serverPlate_1"), at("TrashBin"));
        EXPECT_EQ(plate().itemOnPlate, tutorial ? 2 : 0) << (tutorial ? "tutorial" : "level");
        EXPECT_EQ(plate().itemToMake, tutorial ? "burger" : "") << (tutorial ? "tutorial" : "level");
        EXPECT_TRUE(customer(0).correctServedProduct.empty());
    }
}

TEST_F(Delivery, PlatesRestAQuarterSecondAfterAReturn) {
    load();
    makeQuickBurger("serverPlate_2");
    drag(at("serverPlate_2"), kv::Vec3{5, 1, 0});  // nobody there: straight back
    EXPECT_FALSE(PlateController::canDeliverOrder);
    const kv::Vec3 rest = at("serverPlate_2");
    press(rest);
    moveTo(nearA);
    EXPECT_EQ(at("serverPlate_2"), rest) << "pressed within 0.25 s of the return";
    release(nearA);
    seconds(0.3f);
    EXPECT_TRUE(PlateController::canDeliverOrder);
    press(rest);
    moveTo(nearA);
    EXPECT_NE(at("serverPlate_2"), rest);
    release(nearA);
}

TEST_F(Delivery, EmptyPlateDoesNotFollowTheFinger) {
    load();
    const kv::Vec3 rest = at("serverPlate_1");
    press(rest);
    moveTo(nearA);
    EXPECT_EQ(at("serverPlate_1"), rest);
    EXPECT_FALSE(IngredientsController::itemIsInHand);
    release(nearA);
}

}  // namespace
