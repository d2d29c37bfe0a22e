// The sea beach kitchen, played through the input layer on the real scene "ThemeSeaBeach": fish
// fried and laid on plates with a lemon, ice creams, juices and fruit shelves, and the held-item
// lock that keeps one thing in the hand at a time.
#include <gtest/gtest.h>

#include "kitchen_level_fixture.h"

#include "kitchen/IngredientsController.h"
#include "kitchen/KitchenStations.h"
#include "kitchen/PlateController.h"
#include "themes/seabeach/Fish.h"
#include "themes/seabeach/FruitShelves.h"
#include "themes/seabeach/IceCream.h"
#include "themes/seabeach/Juices.h"

namespace {

class SeaBeach : public KitchenLevel {
protected:
    // A level past the introductions: every station out, no tutorial; the intro wall gone.
    void open(int level = 16) {
        play("ThemeSeaBeach", 2, level);
        seconds(5.2f);
    }

    PlateController& plate(int n) { return comp<PlateController>("singlePlate_" + std::to_string(n)); }
    SeaPanController& pan(int n) { return comp<SeaPanController>("Pan" + std::to_string(n)); }

    // A station's item is carried up left of the finger: the point to let go so that it lies on `target`.
    static kv::Vec3 dropFor(const kv::Vec3& target, float dx, float dy) { return target - kv::Vec3{dx, dy, 0}; }

    FishMover* fishOn(int panNumber) {
        for (FishMover* f : every<FishMover>())
            if (f->gameObject().transform.parent() == obj("Pan" + std::to_string(panNumber)).ref()) return f;
        return nullptr;
    }
    // A raw fish of a station dropped on a pan and fried (3 s and a frame).
    FishMover* friedFish(const std::string& station, int panNumber) {
        drag(at(station), at("Pan" + std::to_string(panNumber)));
        seconds(3.1f);
        return fishOn(panNumber);
    }
    void fishToPlate(int panNumber, int plateNumber) {
        drag(fishOn(panNumber)->transform().position(), at("singlePlate_" + std::to_string(plateNumber)));
    }
    void lemonToPlate(int plateNumber) { drag(at("Lemon"), at("singlePlate_" + std::to_string(plateNumber))); }
};

TEST_F(SeaBeach, FishFriesForThreeSecondsAndNotBefore) {
    open();
    drag(at("Fish_1"), at("Pan1"));
    FishMover* fish = fishOn(1);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->gameObject().name.rfind("Fish_1_", 0), 0u) << fish->gameObject().name;
    EXPECT_EQ(fish->gameObject().name.size(), 10u);
    EXPECT_FALSE(pan(1).isEmpty);
    EXPECT_TRUE(obj("Pan1").transform.find("Smoke")->activeSelf());
    seconds(2.8f);
    EXPECT_TRUE(fish->isProcessing);
    EXPECT_FALSE(fish->isProcessed);
    seconds(0.3f);
    EXPECT_TRUE(fish->isProcessed);
    EXPECT_EQ(fish->gameObject().tag, "ingredient");
    EXPECT_FALSE(obj("Pan1").getComponent<kv::BoxCollider>()->enabled());  // presses reach the fish
    EXPECT_FALSE(obj("Pan1").transform.find("Smoke")->activeSelf());
}

// A raw fish goes only onto a free pan, close enough: anywhere else it is thrown away.
TEST_F(SeaBeach, RawFishAwayFromAFreePanIsThrownAway) {
    open();
    drag(at("Fish_1"), at("Pan1") + kv::Vec3{0, 2.5f, 0});  // over the counter, far from both pans
    EXPECT_TRUE(every<FishMover>().empty());
    EXPECT_TRUE(pan(1).isEmpty);

    drag(at("Fish_1"), at("Pan1"));
    drag(at("Fish_2"), at("Pan1"));  // the pan holds a fish already
    ASSERT_EQ(every<FishMover>().size(), 1u);
    EXPECT_EQ(fishOn(1)->productId, 1);
    EXPECT_FALSE(IngredientsController::itemIsInHand);
}

TEST_F(SeaBeach, RefusedFishGoesBackToItsPanAndCanBeTakenAgain) {
    open();
    friedFish("Fish_1", 1);
    fishToPlate(1, 1);
    EXPECT_EQ(plate(1).deliveredProduct, std::vector<int>{1});
    EXPECT_TRUE(pan(1).isEmpty);

    FishMover* second = friedFish("Fish_2", 2);
    ASSERT_NE(second, nullptr);
    fishToPlate(2, 1);  // a plate takes one fish
    EXPECT_EQ(plate(1).deliveredProduct, std::vector<int>{1});
    ASSERT_EQ(fishOn(2), second);
    EXPECT_FALSE(pan(2).isEmpty);
    const kv::Vec3 rest = second->transform().localPosition();
    EXPECT_NEAR(rest.x, 0.1f, 1e-4f);
    EXPECT_NEAR(rest.y, 0.45f, 1e-4f);
    EXPECT_FALSE(IngredientsController::itemIsInHand);

    fishToPlate(2, 2);
    EXPECT_EQ(plate(2).deliveredProduct, std::vector<int>{2});
    EXPECT_TRUE(pan(2).isEmpty);
}

// The sea beach plate takes its pieces in any order, and a customer takes the dish either way.
TEST_F(SeaBeach, LemonAndFishInEitherOrderMakeTheDish) {
    open(2);  // fried fish with lemon only
    friedFish("Fish_1", 1);
    fishToPlate(1, 1);
    lemonToPlate(1);
    lemonToPlate(1);  // one lemon per plate: the second goes
    lemonToPlate(2);
    friedFish("Fish_1", 1);
    fishToPlate(1, 2);
    EXPECT_EQ(plate(1).deliveredProduct, (std::vector<int>{1, 3}));
    EXPECT_EQ(plate(2).deliveredProduct, (std::vector<int>{3, 1}));
    EXPECT_EQ(every<LemonMove>().size(), 2u);
    EXPECT_NEAR(plate(1).IngredientsList[1]->transform.localScale().x, 0.15f, 1e-4f);

    for (int n : {1, 2}) {
        ASSERT_TRUE(until([&] { return firstSeated() != nullptr; }, 30));
        CustomerController* guest = firstSeated();
        drag(at("singlePlate_" + std::to_string(n)), guest->transform().position() + kv::Vec3{0.5f, -0.5f, 0});
        EXPECT_TRUE(plate(n).deliveredProduct.empty()) << "plate " << n;
        EXPECT_TRUE(guest->isLeaving) << "plate " << n;
    }
    EXPECT_GE(MainGameController::totalMoneyMade, 80);
}

TEST_F(SeaBeach, IceCreamMachineIsBusyUntilItsGlassIsServed) {
    open();
    tap(at("IceCreamMaker_Vanilla"));
    tap(at("IceCreamMaker_Vanilla"));
    auto& machine = comp<IceCreamMaker>("IceCreamMaker_Vanilla");
    ASSERT_EQ(every<IceCreamGlass>().size(), 1u);
    IceCreamGlass* glass = every<IceCreamGlass>()[0];
    EXPECT_FALSE(machine.isEmpty);
    seconds(machine.processTime - 0.1f);
    EXPECT_FALSE(glass->isReadyToServe);
    seconds(0.2f);
    ASSERT_TRUE(glass->isReadyToServe);
    EXPECT_NEAR(kv::Vec3::distance(glass->transform().position(), glass->initPos), 0, 1e-4f);

    drag(glass->transform().position(), at("Pan1"));  // nobody there: back to its place
    EXPECT_NEAR(kv::Vec3::distance(glass->transform().position(), glass->initPos), 0, 1e-4f);
    EXPECT_FALSE(machine.isEmpty);
    tap(at("IceCreamMaker_Vanilla"));
    EXPECT_EQ(every<IceCreamGlass>().size(), 1u);

    CustomerController* guest = guestWanting(glass->productId);
    ASSERT_NE(guest, nullptr);
    drag(glass->transform().position(), dropFor(guest->transform().position(), -0.8f, 0.8f));
    EXPECT_TRUE(machine.isEmpty);
    seconds(0.2f);
    EXPECT_TRUE(every<IceCreamGlass>().empty());
    tap(at("IceCreamMaker_Vanilla"));
    EXPECT_EQ(every<IceCreamGlass>().size(), 1u);
}

TEST_F(SeaBeach, JuiceGlassFillsOnlyOnItsOwnMachine) {
    open();
    // The empty glass hangs above left of the finger; let go where it lies on a machine.
    drag(at("AppleBasket"), dropFor(at("OrangeJuicer"), -0.8f, 0.8f));
    drag(at("AppleBasket"), dropFor(at("PomegranateJuicer"), -0.8f, 0.8f));
    EXPECT_TRUE(every<JuiceMover>().empty());

    drag(at("AppleBasket"), dropFor(at("AppleJuicer"), -0.8f, 0.8f));
    ASSERT_EQ(every<JuiceMover>().size(), 1u);
    JuiceMover* glass = every<JuiceMover>()[0];
    auto& machine = comp<CoffeeMakerController>("AppleJuicer");
    EXPECT_TRUE(glass->isProcessing);
    EXPECT_TRUE(machine.isOn);
    drag(at("AppleBasket"), dropFor(at("AppleJuicer"), -0.8f, 0.8f));  // busy: the second glass goes
    EXPECT_EQ(every<JuiceMover>().size(), 1u);

    seconds(5.1f);
    EXPECT_TRUE(glass->isProcessed);
    EXPECT_FALSE(machine.isOn);
    EXPECT_FALSE(machine.isEmpty);
    EXPECT_NEAR(glass->transform().localScale().y, 1.3f, 1e-4f);
    EXPECT_NEAR(kv::Vec3::distance(glass->transform().position(), glass->finalPosition), 0, 1e-4f);

    CustomerController* guest = guestWanting(glass->productId);
    ASSERT_NE(guest, nullptr);
    drag(glass->transform().position(), dropFor(guest->transform().position(), -0.8f, 0.8f));
    EXPECT_TRUE(machine.isEmpty);
}

TEST_F(SeaBeach, ShelfRefillsItsLowestFreePlaceAndAFullShelfIgnoresPresses) {
    open();
    auto& shelf = comp<WaterMelonController>("WatermelonShelf");
    const auto names = [&] {
        std::vector<std::string> out;
        for (SeaBeachItemMover* f : every<SeaBeachItemMover>())
            if (f->isWaterMelon) out.push_back(f->gameObject().name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"waterMelon0", "waterMelon1", "waterMelon2"}));
    tap(shelf.emptyPositions[0] + kv::Vec3{0, -0.45f, 0});  // the shelf below a fruit: full, nothing
    EXPECT_EQ(names().size(), 3u);

    CustomerController* guest = guestWanting(1);
    ASSERT_NE(guest, nullptr);
    drag(at("waterMelon1"), dropFor(guest->transform().position(), -0.5f, 0.5f));
    seconds(0.2f);
    EXPECT_EQ(names(), (std::vector<std::string>{"waterMelon0", "waterMelon2"}));
    EXPECT_EQ(shelf.emptyPos, (ShelfPlaces<bool>{false, true, false}));

    tap(shelf.emptyPositions[1]);
    tap(shelf.emptyPositions[1]);
    EXPECT_EQ(names().size(), 3u);
    EXPECT_FALSE(shelf.emptyPos[1]);
    EXPECT_NEAR(kv::Vec3::distance(at("waterMelon1"), shelf.emptyPositions[1]), 0, 1e-4f);
}

TEST_F(SeaBeach, AShelfOfMoreThanTenPlacesIsRefusedNamingTheField) {
    const std::string dir = testing::TempDir() + "/seabeach_shelf_XXXXXX";
    std::vector<char> path(dir.begin(), dir.end());
    path.push_back('\0');
    ASSERT_NE(mkdtemp(path.data()), nullptr);
    const std::string scene = std::string(path.data()) + "/BigShelf.json";
    std::string places;
    for (int i = 0; i < 11; ++i) places += std::string(i ? "," : "") + "[" + std::to_string(i) + ",0,0]";
    FILE* f = std::fopen(scene.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, R"({"objects": [{"name": "Shelf", "components": {"CoconutFactoryController": {"emptyPositions": [%s]}}}]})",
                 places.c_str());
    std::fclose(f);
    std::string err;
    EXPECT_FALSE(world.loadSceneNow(scene, err));
    EXPECT_NE(err.find("Shelf: CoconutFactoryController.emptyPositions: a shelf has at most 10 places"), std::string::npos)
        << err;
}

// Whatever the finger holds, no other station gives anything, and every way of letting go frees
// the hand again.
TEST_F(SeaBeach, AHeldItemBlocksEveryOtherStationAndIsAlwaysLetGo) {
    open();
    const std::vector<std::string> stations = {"Fish_2", "Lemon", "IceCreamMaker_Vanilla", "OrangeBasket",
                                               "WatermelonShelf"};
    const auto touchAcross = [&](const kv::Vec3& from, const kv::Vec3& to) {
        auto& in = world.input();
        in.queue({kv::InputEvent::Kind::TouchBegan, screenOf(from), {}});
        world.step();
        in.queue({kv::InputEvent::Kind::TouchMoved, screenOf(from), {}});  // a moving touch presses
        world.step();
        for (const std::string& s : stations) {
            in.queue({kv::InputEvent::Kind::TouchMoved, screenOf(at(s)), {}});
            world.step();
            EXPECT_TRUE(IngredientsController::itemIsInHand) << "over " << s;
        }
        in.queue({kv::InputEvent::Kind::TouchMoved, screenOf(to), {}});
        world.step();
        in.queue({kv::InputEvent::Kind::TouchEnded, screenOf(to), {}});
        world.step();
        world.step();  // the lifted touch leaves the screen
    };
    const kv::Vec3 nowhere = at("Pan1") + kv::Vec3{0, 2.5f, 0};
    touchAcross(at("Fish_1"), nowhere);  // a raw fish, thrown away
    EXPECT_FALSE(IngredientsController::itemIsInHand);
    EXPECT_TRUE(every<FishMover>().empty());
    EXPECT_TRUE(every<LemonMove>().empty());
    EXPECT_TRUE(every<IceCreamGlass>().empty());
    EXPECT_TRUE(every<JuiceMover>().empty());
    EXPECT_EQ(every<SeaBeachItemMover>().size(), 6u);

    struct WayBack {
        const char* what;
        std::function<void()> play;
    };
    const std::vector<WayBack> ways = {
        {"a lemon let go away from the plates", [&] { drag(at("Lemon"), nowhere); }},
        {"a glass let go away from its machine", [&] { drag(at("OrangeBasket"), nowhere); }},
        {"a fried fish refused by a plate", [&] {
             friedFish("Fish_1", 1);
             fishToPlate(1, 1);
             friedFish("Fish_2", 2);
             fishToPlate(2, 1);
         }},
        {"a plate let go nowhere", [&] { drag(at("singlePlate_1"), nowhere); }},
        {"a fruit nobody takes", [&] { drag(at("coconut_0"), nowhere); }},
    };
    for (const WayBack& w : ways) {
        w.play();
        EXPECT_FALSE(IngredientsController::itemIsInHand) << w.what;
        // The hand is free: the next press makes something at once.
        const size_t lemons = every<LemonMove>().size();
        drag(at("Lemon"), nowhere);
        EXPECT_EQ(every<LemonMove>().size(), lemons) << w.what;  // made and thrown away
        EXPECT_FALSE(IngredientsController::itemIsInHand) << w.what;
    }
}

}  // namespace

