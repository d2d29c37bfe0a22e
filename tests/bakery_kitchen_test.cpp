// The bakery kitchen, played through the input layer on the real scene "ThemeBakery": the four racks
// of ready items and the juice machines, every product handed over singly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "kitchen_level_fixture.h"

#include "kitchen/IngredientsController.h"
#include "themes/bakery/Juice.h"
#include "themes/bakery/Racks.h"
#include "tutorial/HelpHandController.h"

namespace {

class Bakery : public KitchenLevel {
protected:
    // A level past the introductions: every rack and machine out, no tutorial; the intro wall gone.
    void open(int level = 12) {
        play("ThemeBakery", 4, level);
        seconds(5.2f);
    }

    std::vector<std::string> itemsOf(const std::string& rack) {
        std::vector<std::string> out;
        for (BakeryItemsMover* m : every<BakeryItemsMover>())
            if (m->transform().parent() == obj(rack).ref()) out.push_back(m->gameObject().name);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Bakery items are carried up left of the finger: the point to let go so that one lies on `target`.
    static kv::Vec3 dropFor(const kv::Vec3& target) { return target - kv::Vec3{-0.8f, 0.8f, 0}; }
    // A point of a rack below its items (a press there is on the rack, not on an item).
    kv::Vec3 rackBelowItems(const std::string& rack) { return at(rack) + kv::Vec3{0, -0.45f, 0}; }
    const kv::Vec3 nowhere{0, -0.9f, 0};
};

TEST_F(Bakery, EveryRackIsFullOnTheFirstFrameNamedAfterItsPlaces) {
    play("ThemeBakery", 4, 12);
    frames(1);
    EXPECT_EQ(itemsOf("CakeRack"), (std::vector<std::string>{"cake_0", "cake_1"}));
    EXPECT_EQ(itemsOf("DonutRack"), (std::vector<std::string>{"donut_0", "donut_1"}));
    EXPECT_EQ(itemsOf("PastryRack"), (std::vector<std::string>{"pastry_0", "pastry_1"}));
    EXPECT_EQ(itemsOf("IceCreamRack"), (std::vector<std::string>{"iceCream_0", "iceCream_1"}));
    for (const char* rack : {"CakeRack", "DonutRack", "PastryRack", "IceCreamRack"})
        EXPECT_EQ(obj(rack).tag, "sideRequest") << rack;
}

// Served from place 1 and place 0, refilled by presses: the lowest free place first, each new item
// baking for the rack's restock time (out of reach meanwhile, and the rack deaf to more presses),
// and a press on a full rack or one made while something is held makes nothing.
TEST_F(Bakery, AServedItemFreesItsPlaceAndAPressRefillsTheLowestFreePlace) {
    struct Rack {
        const char* object;
        const char* prefix;
        int product;
    };
    for (const Rack& r : {Rack{"DonutRack", "donut_", 1}, Rack{"CakeRack", "cake_", 3}, Rack{"IceCreamRack", "iceCream_", 0},
                          Rack{"PastryRack", "pastry_", 2}}) {
        SCOPED_TRACE(r.object);
        open();
        auto& rack = *dynamic_cast<ShelfController*>(obj(r.object).getComponent<ShelfController>());
        const std::string p = r.prefix;
        const size_t full = itemsOf(r.object).size();
        tap(rackBelowItems(r.object));
        EXPECT_EQ(itemsOf(r.object).size(), full);

        auto serve = [&](const char* place) {
            CustomerController* guest = guestWanting(r.product);
            ASSERT_NE(guest, nullptr);
            drag(at(p + place), dropFor(guest->transform().position()));
            seconds(0.2f);
        };
        serve("1");
        // A press while an item is held does nothing: a moving touch presses what it passes over.
        pointer(kv::InputEvent::Kind::TouchBegan, at(p + "0"));
        pointer(kv::InputEvent::Kind::TouchMoved, at(p + "0"));
        for (int i = 0; i < 3; ++i) pointer(kv::InputEvent::Kind::TouchMoved, rackBelowItems(r.object));
        EXPECT_TRUE(IngredientsController::itemIsInHand);
        pointer(kv::InputEvent::Kind::TouchMoved, nowhere);
        pointer(kv::InputEvent::Kind::TouchEnded, nowhere);
        frames(2);
        EXPECT_EQ(itemsOf(r.object).size(), full - 1);
        serve("0");
        EXPECT_EQ(itemsOf(r.object).size(), full - 2);
        EXPECT_TRUE(rack.emptyPos[0] && rack.emptyPos[1]);

        ASSERT_GT(rack.restockTime, 1);
        tap(rackBelowItems(r.object));
        EXPECT_FALSE(rack.emptyPos[0]);
        EXPECT_TRUE(rack.emptyPos[1]);
        EXPECT_NEAR(kv::Vec3::distance(at(p + "0"), rack.emptyPositions[0]), 0, 1e-4f);
        auto pickUp = [&] {  // true when a touch on the new item takes it into the hand
            pointer(kv::InputEvent::Kind::TouchBegan, at(p + "0"));
            pointer(kv::InputEvent::Kind::TouchMoved, at(p + "0"));
            const bool inHand = IngredientsController::itemIsInHand;
            pointer(kv::InputEvent::Kind::TouchEnded, at(p + "0"));
            frames(2);
            return inHand;
        };
        EXPECT_FALSE(pickUp());  // still baking
        tap(rackBelowItems(r.object));
        EXPECT_TRUE(rack.emptyPos[1]);  // one item at a time
        seconds(rack.restockTime);
        EXPECT_TRUE(pickUp());
        tap(rackBelowItems(r.object));
        tap(rackBelowItems(r.object));
        EXPECT_EQ(itemsOf(r.object).size(), full);
    }
}

TEST_F(Bakery, AnItemDroppedAwayFromEveryCustomerGoesBackToItsPlace) {
    open();
    for (const char* item : {"donut_1", "cake_0", "pastry_1", "iceCream_1"}) {
        const kv::Vec3 home = at(item);
        drag(home, nowhere);
        EXPECT_NEAR(kv::Vec3::distance(at(item), home), 0, 1e-4f) << item;
        EXPECT_EQ(obj(item).tag, "sideRequest") << item;
        EXPECT_FALSE(IngredientsController::itemIsInHand) << item;
    }
}

TEST_F(Bakery, AJuiceMachineIsBusyUntilItsGlassIsServedAndTheGlassWaitsInside) {
    open();
    auto& machine = comp<JuiceController>("ColaMachine");
    tap(at("ColaMachine"));
    tap(at("ColaMachine"));
    ASSERT_EQ(every<BakeryJuiceMover>().size(), 1u);
    BakeryJuiceMover* glass = every<BakeryJuiceMover>()[0];
    EXPECT_EQ(glass->gameObject().name.rfind("Juice_", 0), 0u);
    EXPECT_FALSE(machine.isEmpty);
    drag(glass->transform().position(), nowhere);  // not ready: it cannot be taken
    EXPECT_NEAR(kv::Vec3::distance(glass->transform().position(), machine.makePosition), 0, 1e-4f);
    seconds(machine.processTime + 0.1f);
    ASSERT_TRUE(glass->isReadyToServe);
    EXPECT_NEAR(kv::Vec3::distance(glass->transform().position(), machine.makePosition), 0, 1e-4f);

    drag(glass->transform().position(), nowhere);  // nobody there: back inside the machine
    EXPECT_NEAR(kv::Vec3::distance(glass->transform().position(), machine.makePosition), 0, 1e-4f);
    EXPECT_FALSE(machine.isEmpty);
    tap(at("ColaMachine"));
    EXPECT_EQ(every<BakeryJuiceMover>().size(), 1u);

    CustomerController* guest = guestWanting(glass->productId);
    ASSERT_NE(guest, nullptr);
    drag(glass->transform().position(), dropFor(guest->transform().position()));
    EXPECT_TRUE(machine.isEmpty);
    seconds(0.2f);
    EXPECT_TRUE(every<BakeryJuiceMover>().empty());
    tap(at("ColaMachine"));
    EXPECT_EQ(every<BakeryJuiceMover>().size(), 1u);
}

// A glass is named "Juice_" and a number drawn from 100 to 999, and a press finds the glass by its
// name: a second glass drawn the number of one already out must get another, or a press on it would
// pick up the first one. The game's draws are led to that number before the second machine is
// pressed; the glass pressed is the glass carried.
TEST_F(Bakery, TwoGlassesOutAtOnceNeverShareANameAndAPressTakesTheOnePressed) {
    open();
    tap(at("ColaMachine"));
    ASSERT_EQ(every<BakeryJuiceMover>().size(), 1u);
    BakeryJuiceMover& cola = *every<BakeryJuiceMover>()[0];
    const int taken = std::stoi(cola.gameObject().name.substr(std::string("Juice_").size()));
    uint64_t seed = 1;
    for (kv::RandomSource draw;; ++seed) {
        draw.seed(seed);
        if (draw.range(100, 1000) == taken) break;
    }
    world.random().seed(seed);
    tap(at("OrangeJuiceMachine"));
    ASSERT_EQ(every<BakeryJuiceMover>().size(), 2u);
    BakeryJuiceMover* orange = nullptr;
    for (BakeryJuiceMover* g : every<BakeryJuiceMover>())
        if (g != &cola) orange = g;
    ASSERT_NE(orange, nullptr);
    EXPECT_NE(orange->gameObject().name, cola.gameObject().name);
    EXPECT_EQ(orange->gameObject().name.rfind("Juice_", 0), 0u);

    seconds(comp<JuiceController>("OrangeJuiceMachine").processTime + 0.1f);
    ASSERT_TRUE(orange->isReadyToServe && cola.isReadyToServe);
    const kv::Vec3 colaRest = cola.transform().position(), orangeRest = orange->transform().position();
    press(orangeRest);
    moveTo(nowhere);
    moveTo(nowhere);
    EXPECT_GT(kv::Vec3::distance(orange->transform().position(), orangeRest), 1) << "the glass pressed is carried";
    EXPECT_NEAR(kv::Vec3::distance(cola.transform().position(), colaRest), 0, 1e-4f) << "the other one stays";
    release(nowhere);
}

// The bakery's later first-time products are introduced by the presenter's message alone: after
// the start button the kitchen is open and no hand shows or moves, whatever the player does; the
// tutorial ends with its customer served from the rack. Started as a player starts: a fresh store,
// the level's own customer and wish.
TEST_F(Bakery, TheLaterTutorialsAreThePresentersMessageAloneWithNoHand) {
    struct Tutorial {
        int level;
        const char* key;
        const char* message;
        const char* itemPrefix;
    };
    for (const Tutorial& t : {Tutorial{3, "firstbakerycreamcup", "Now Enjoy Ice Cream!!!!", "iceCream_"},
                              Tutorial{5, "firstdonut", "Nut Nut .The customer wants Donut ", "donut_"},
                              Tutorial{7, "firstcake", "A little Touch of sweetness ", "cake_"},
                              Tutorial{9, "firstpastry", "\u2013 Just Bake and Offer Delicious cake", "pastry_"}}) {
        SCOPED_TRACE(t.key);
        CustomerController* customer = tutorialCustomer("ThemeBakery", 4, t.level);
        ASSERT_NE(customer, nullptr);
        EXPECT_EQ(driver().gameMsg, t.message);
        HelpHandController& hand = comp<HelpHandController>("HelpHand");
        const kv::Vec3 handRest = hand.movementFrom;

        tapWidget("StartButton");
        EXPECT_FALSE(active("GameCharacter"));
        EXPECT_FALSE(active("Wall")) << "the kitchen is open";
        EXPECT_EQ(hand.itemName, "");
        EXPECT_FALSE(hand.spriteShown());

        const std::vector<int> wishes = customer->customerNeeds;
        ASSERT_FALSE(wishes.empty());
        for (int product : wishes) {
            BakeryItemsMover* item = nullptr;
            for (BakeryItemsMover* m : every<BakeryItemsMover>())
                if (m->productId == product && m->gameObject().activeInHierarchy() && !item) item = m;
            ASSERT_NE(item, nullptr) << "product " << product;
            EXPECT_EQ(item->gameObject().name.rfind(t.itemPrefix, 0), 0u) << item->gameObject().name;
            EXPECT_FALSE(hand.spriteShown()) << "no hand while the player works";
            EXPECT_EQ(hand.movementFrom, handRest) << "the hand never moves";
            drag(item->transform().position(), dropFor(customer->transform().position()));
            seconds(0.3f);
        }
        EXPECT_TRUE(until([&] { return kv::Store::getInt(t.key) == 1; }, 3)) << "the tutorial's customer is served";
        EXPECT_FALSE(active("HelpHand"));
        EXPECT_EQ(hand.currentStep, 1) << "no step of any hand routine was counted";
    }
}

}  // namespace
