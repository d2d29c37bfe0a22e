#include <algorithm>
#include <map>

#include "core/StoreKeys.h"
#include "customers/WishPopUpScript.h"
#include "kitchen/PlateController.h"
#include "level_fixture.h"
#include "tutorial/HelpHandController.h"

namespace {

using Customers = LevelWorld;

// Patience 30 + a bought bonus of 5 = 35 s: bored (mood 2) at half, angry (mood 1) at a sixth,
// gone 35 s after sitting down, leaving in the mood it had.
TEST_F(Customers, PatienceRunsDownThroughTheMoods) {
    kv::Store::setInt("firstburger", 1);
    kv::Store::setFloat(StoreKeys::customerPatience, 5);
    play(smallLevel(), 1, 1);
    ASSERT_TRUE(until([&] { return !customers().empty() && customers()[0]->isOnSeat; }, 12));
    CustomerController& c = *customers()[0];
    EXPECT_FLOAT_EQ(c.customerPatience, 35);
    const float sat = c.creationTime;
    float boredAt = -1, angryAt = -1;
    ASSERT_TRUE(until(
        [&] {
            if (boredAt < 0 && c.moodIndex == 2) boredAt = c.currentCustomerPatience;
            if (angryAt < 0 && c.moodIndex == 1) angryAt = c.currentCustomerPatience;
            return c.isLeaving;
        },
        40));
    EXPECT_NEAR(boredAt, 17.5f, 0.05f);
    EXPECT_NEAR(angryAt, 35.f / 6, 0.05f);
    EXPECT_NEAR(kv::Time::time() - sat, 35, 0.1);
    EXPECT_EQ(c.moodIndex, 1);
    EXPECT_EQ(kv::find(c.customerName.c_str())->getComponent<kv::Renderer>()->material.mainTexture,
              c.customerMoods[1].mainTexture);
    // Unserved: pays nothing.
    EXPECT_FLOAT_EQ(MainGameController::totalMoneyMade, 0);
}

// The highlight while a plate is carried close shades the mood's own colour: an angry customer
// stays visibly angry under it, and gets its mood colour back when the plate moves away.
TEST_F(Customers, CloseHighlightKeepsTheMoodColour) {
    kv::Store::setInt("firstburger", 1);
    play(smallLevel(), 1, 1);
    ASSERT_TRUE(until([&] { return !customers().empty() && customers()[0]->isOnSeat; }, 12));
    CustomerController& c = *customers()[0];
    frames(2);  // the patience bar has started
    c.currentCustomerPatience = c.customerPatience / 10;
    frames(1);
    ASSERT_EQ(c.moodIndex, 1);
    const kv::Color angry = c.customerMoods[1].color;
    ASSERT_NE(angry, (kv::Color{1, 1, 1, 1}));
    kv::Renderer& look = *c.gameObject().getComponent<kv::Renderer>();
    kv::ObjectRef plate = world.create("CarriedPlate");
    c.deliveryPlate = plate;
    PlateController::canDeliverOrder = true;
    plate->transform.setPosition(c.transform().position() + kv::Vec3{10, 0, 0});
    frames(1);
    EXPECT_EQ(look.material.color, angry);
    plate->transform.setPosition(c.transform().position());
    frames(1);
    EXPECT_EQ(look.material.color, (kv::Color{angry.r * 0.5f, angry.g * 0.5f, angry.b * 0.5f, angry.a}));
    plate->transform.setPosition(c.transform().position() + kv::Vec3{10, 0, 0});
    frames(1);
    EXPECT_EQ(look.material.color, angry);
    PlateController::canDeliverOrder = false;
}

// A customer is counted gone once, pays once and frees its own seat, even when leave runs twice.
TEST_F(Customers, CountedGoneOnceWhenLeaveRunsTwice) {
    kv::Store::setInt("firstburger", 1);
    play(smallLevel(), 1, 2);
    ASSERT_TRUE(until([&] { return firstSeated() != nullptr; }, 12));
    CustomerController& c = *firstSeated();
    const int seat = c.mySeat;
    const kv::ObjectRef self = c.objectRef();
    serveAll(c);  // settle starts leave
    ASSERT_TRUE(c.isLeaving);
    const float paid = MainGameController::totalMoneyMade;
    EXPECT_GT(paid, 0);
    c.startRoutine(c.leave());
    c.startRoutine(c.leave());
    ASSERT_TRUE(until([&] { return !self; }, 10));
    EXPECT_EQ(driver().deadCustomerCount, 1);
    EXPECT_FLOAT_EQ(MainGameController::totalMoneyMade, paid);
    EXPECT_TRUE(driver().availableSeatForCustomers[seat]);
}

class WishDraw : public ::testing::Test {
protected:
    kv::World world;
    CustomerController* customer = nullptr;
    void SetUp() override {
        kv::resetStatics();  // every static at its start value, as a fresh app has them
        world.setStore(std::make_unique<kv::SqliteStore>(":memory:"));
        for (int t = 1; t <= 4; ++t) Globals::buildProductList(t);
        customer = &world.create("c")->addComponent<CustomerController>();
    }
    std::vector<int> draw(int theme, int level, int count) {
        Globals::currentTheme = theme;
        Globals::currentLavel = customer->currentLevel = level;
        customer->GetNeedsArrayFill(count);
        return customer->customerNeeds;
    }
};

TEST_F(WishDraw, OneWishBelowLevel20AndNoRepeats) {
    for (int i = 0; i < 200; ++i) {
        Globals::currentLavel = 19;
        customer->Init();
        EXPECT_EQ(customer->wishCount, 1);
        Globals::currentLavel = 25;
        customer->Init();
        EXPECT_TRUE(customer->wishCount == 1 || customer->wishCount == 2);
    }
    struct Case {
        int theme, level;
    };
    for (Case c : {Case{1, 20}, Case{2, 16}, Case{3, 15}, Case{4, 11}, Case{1, 25}, Case{2, 29}}) {
        for (int i = 0; i < 300; ++i) {
            const int previous = Globals::prevDemand;
            std::vector<int> needs = draw(c.theme, c.level, 2);
            ASSERT_EQ(needs.size(), 2u);
            EXPECT_NE(needs[0], needs[1]);
            if (c.level > 20) {
                EXPECT_NE(needs[0], previous) << "theme " << c.theme << " level " << c.level;
            }
            EXPECT_EQ(Globals::prevDemand, needs[1]);
            const std::vector<int>& table = *Globals::productTable(c.theme, c.level);
            for (int id : needs) EXPECT_NE(std::find(table.begin(), table.end(), id + 1), table.end());
        }
    }
}

// Above level 20 the draw avoids the product accepted last, and stops early only when no other
// product is left: a table of two products still gives two wishes, the last accepted one second.
TEST_F(WishDraw, TwoProductTableAboveLevel20GivesTwoWishes) {
    (*Globals::productList(1))[24] = {1, 2, 2};
    for (int i = 0; i < 50; ++i) {
        Globals::prevDemand = 0;
        EXPECT_EQ(draw(1, 25, 2), (std::vector<int>{1, 0}));
    }
    (*Globals::productList(1))[24] = {3};
    Globals::prevDemand = 2;
    EXPECT_TRUE(draw(1, 25, 2).empty()) << "the only product was accepted last";
    Globals::prevDemand = 0;
    EXPECT_EQ(draw(1, 25, 2), (std::vector<int>{2}));
}

// Repeated entries weigh more: theme 1 level 16 is 1, 2, 5, 3, 5.
TEST_F(WishDraw, RepeatedEntriesAreDrawnMoreOften) {
    std::map<int, int> seen;
    const int n = 10000;
    for (int i = 0; i < n; ++i) seen[draw(1, 16, 1)[0]]++;
    EXPECT_NEAR(seen[4] / double(n), 0.4, 0.03);
    for (int id : {0, 1, 2}) EXPECT_NEAR(seen[id] / double(n), 0.2, 0.03);
    EXPECT_EQ(seen.size(), 4u);
    // From level 20 on the sea beach fish dishes alternate: even levels 8, odd levels 9.
    EXPECT_EQ(Globals::productTable(2, 20)->back(), 8);
    EXPECT_EQ(Globals::productTable(2, 21)->back(), 9);
    // Choosing a theme twice appends a second copy; the first 30 tables stay the ones used.
    Globals::buildProductList(1);
    EXPECT_EQ(Globals::productList(1)->size(), 60u);
    EXPECT_EQ(*Globals::productTable(1, 16), (std::vector<int>{1, 2, 5, 3, 5}));
}

// A plate matches a wish by its ingredient ids: in order in themes 1 and 3, in any order in theme 2.
TEST_F(WishDraw, PlateMatching) {
    struct Case {
        int theme;
        std::vector<int> recipe, plate;
        bool served;
    };
    const Case cases[] = {
        {1, {1, 2, 3, 6}, {1, 2, 3, 6}, true},  {1, {1, 2, 3, 6}, {1, 3, 2, 6}, false},
        {1, {1, 2, 3, 6}, {1, 2, 3}, false},    {2, {1, 3}, {3, 1}, true},
        {2, {1, 3}, {1, 2}, false},             {3, {4, 5, 3, 2, 6}, {4, 5, 3, 6, 2}, false},
        {3, {7}, {7}, true},
    };
    for (const Case& c : cases) {
        Globals::currentTheme = c.theme;
        customer->customerNeeds = {0};
        customer->correctServedProduct.clear();
        customer->IngredientsList = {c.recipe};
        customer->isAbleToRecieve = true;
        customer->isLeaving = false;
        customer->receiveOrder(c.plate);
        EXPECT_EQ(CustomerController::isCorrectProduct, c.served) << "theme " << c.theme;
        EXPECT_EQ(customer->customerNeeds[0], c.served ? -1 : 0);
    }
    // Not yet able to receive, or leaving: refused.
    customer->customerNeeds = {0, 1};
    customer->isAbleToRecieve = false;
    customer->receiveOrder({7});
    EXPECT_FALSE(CustomerController::isCorrectProduct);
}

// The tip is f x money x 0.6, halves to even, nothing below f = 0.3, nothing in a tutorial.
TEST_F(WishDraw, TipTable) {
    struct Case {
        float money, unusedShare;
        int tip;
    };
    customer->customerPatience = 20;
    for (Case c : {Case{10, 0.75f, 4}, Case{10, 0.29f, 0}, Case{0, 0.9f, 0}, Case{30, 0.5f, 9}, Case{25, 1.f, 15},
                   Case{10, 0.3f, 2}}) {
        world.time().time = 100;
        customer->creationTime = 100 - (1 - c.unusedShare) * customer->customerPatience;
        EXPECT_EQ(customer->CalculateBonus(c.money), c.tip) << c.money << " at " << c.unusedShare;
    }
    HelpHandController::isThisTutorial = true;
    customer->creationTime = 100;
    EXPECT_EQ(customer->CalculateBonus(50), 0);
    HelpHandController::isThisTutorial = false;
}

// Paying: the level's money takes price and tip, the coin balance the price only; a served single
// item is not taken twice, and a customer that has started walking out takes nothing more.
TEST_F(Customers, PaymentAndSingleItems) {
    kv::Store::setFloat("gameCoin", 100);
    play("ThemeBakery", 4, 25);  // bakery: every product is a single item; one or two wishes
    CustomerController* c = nullptr;
    ASSERT_TRUE(until([&] { return (c = firstSeated()) != nullptr && c->wishCount == 2; }, 200));
    const int first = c->customerNeeds[0], second = c->customerNeeds[1];
    const auto price = [&](int id) { return c->productTemplates()[id]->getComponent<ProductManager>()->price; };
    c->receiveSideRequest(0, first);
    EXPECT_TRUE(CustomerController::isCorrectSideRequest);
    EXPECT_FALSE(c->isLeaving);
    c->receiveSideRequest(0, first);
    EXPECT_FALSE(CustomerController::isCorrectSideRequest);  // already served
    const float before = MainGameController::totalMoneyMade;
    c->receiveSideRequest(0, second);
    EXPECT_TRUE(c->isLeaving);
    const float earned = MainGameController::totalMoneyMade - before;
    EXPECT_GT(earned, price(first) + price(second));  // served at once: a tip on top
    EXPECT_FLOAT_EQ(kv::Store::getFloat("gameCoin"), 100 + price(first) + price(second));
    EXPECT_FLOAT_EQ(Globals::_totalGameCoin, kv::Store::getFloat("gameCoin"));

    // One whose patience ran out has paid already (nothing) and takes no item on its way out.
    CustomerController* late = nullptr;
    ASSERT_TRUE(until([&] { return (late = firstSeated()) != nullptr; }, 30));
    const int wish = late->customerNeeds[0];
    late->currentCustomerPatience = 0.001f;
    frames(2);
    ASSERT_TRUE(late->isLeaving);
    late->receiveSideRequest(0, wish);
    EXPECT_FALSE(CustomerController::isCorrectSideRequest);
    EXPECT_EQ(late->customerNeeds[0], wish);
}

}  // namespace
