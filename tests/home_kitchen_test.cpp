// The home kitchen, played on the real "ThemeHome" scene through the input layer: pouring tea,
// milk packets, pasta on the grills and plates, eggs in the frying pans, the soup pot's slots, and
// the held-item lock coming free on every way back to rest.
#include "level_fixture.h"
#include "player_input.h"

#include <functional>
#include <string>
#include <vector>

#include "kitchen/CookingDevice.h"
#include "kitchen/IngredientsController.h"
#include "themes/home/FryPanController.h"
#include "kitchen/PlateController.h"
#include "kitchen/SideRequestMover.h"
#include "kitchen/SideRequestsController.h"
#include "themes/home/Eggs.h"
#include "themes/home/Milk.h"
#include "themes/home/Pasta.h"
#include "themes/home/SoupController.h"
#include "themes/home/Tea.h"

namespace {

// A point far from every customer, plate and station.
constexpr kv::Vec3 kNowhere{-8.3f, -0.3f, 0};

class HomeKitchen : public LevelWorld, public PlayerInput<HomeKitchen> {
    friend class PlayerInput<HomeKitchen>;  // drives `world`

protected:
    // Level 22: every station out, three frying pans, no tutorial. The intro's wall goes after 5 s.
    void SetUp() override {
        LevelWorld::SetUp();
        play("ThemeHome", 3, 22);
        seconds(5.2f);
    }

    kv::GameObject& obj(const char* name) {
        kv::GameObject* g = world.find(name);
        EXPECT_NE(g, nullptr) << name;
        return *g;
    }
    kv::Vec3 at(const char* name) { return obj(name).transform.position(); }
    template <class T>
    T& the(const char* name) {
        return *obj(name).getComponent<T>();
    }
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> out;
        for (kv::GameObject* g : world.sceneObjects())
            if (auto* c = g->getComponent<T>(); c && g->activeInHierarchy()) out.push_back(c);
        return out;
    }
    // A seated customer who now wishes for exactly this product.
    CustomerController& customerWanting(int product) {
        EXPECT_TRUE(until([&] { return firstSeated() != nullptr; }, 20));
        CustomerController* c = firstSeated();
        c->customerNeeds = {product};
        return *c;
    }
    kv::Vec3 centreOf(const CustomerController& c) { return c.transform().position(); }
    // Presses the milk station: a new packet comes only while nothing is held.
    bool milkStationTakesAPress() {
        const size_t before = all<MilkMover>().size();
        press(at("Milk"));
        const bool made = all<MilkMover>().size() > before;
        release(at("Milk"));
        seconds(0.2f);
        return made;
    }
    // Lifts the pot and holds it over a point for some frames, without letting go.
    void holdPotOver(const kv::Vec3& p, int frameCount) {
        press(at("TeaPot"));
        moveTo(p);
        frames(frameCount - 1);
    }
    bool streamShown() { return obj("TeaStream").getComponent<kv::Renderer>()->enabled(); }
};

TEST_F(HomeKitchen, TeapotFillsACupOnlyWhileHeldOverItAndAFullCupTakesNoMore) {
    TeaCupMover& cup = the<TeaCupMover>("Cup1");
    const kv::Vec3 potRest = at("TeaPot");

    holdPotOver(at("DummyCup1"), 75);
    EXPECT_FLOAT_EQ(cup.fillingCount, 75);
    EXPECT_TRUE(streamShown());
    EXPECT_EQ(obj("TeaPot").transform.eulerAngles().z, 60);

    moveTo(kNowhere);  // away from both cups: no pouring
    frames(20);
    EXPECT_FLOAT_EQ(cup.fillingCount, 75);
    EXPECT_FALSE(streamShown());

    release(kNowhere);  // let go anywhere: the pot goes back upright; the cup keeps its count
    EXPECT_EQ(at("TeaPot"), potRest);
    EXPECT_EQ(obj("TeaPot").transform.eulerAngles().z, 0);
    EXPECT_FLOAT_EQ(cup.fillingCount, 75);

    holdPotOver(at("DummyCup1"), 80);
    EXPECT_TRUE(cup.isReady);
    EXPECT_TRUE(cup.lable.get()->activeSelf());
    EXPECT_FALSE(streamShown()) << "the stream stops once the cup is full";
    frames(30);
    EXPECT_FLOAT_EQ(cup.fillingCount, TeaCupMover::kFullCount);
    EXPECT_FLOAT_EQ(the<TeaCupMover>("Cup2").fillingCount, 0);
    release(at("DummyCup1"));
}

TEST_F(HomeKitchen, FullCupServedComesBackEmptyRefusedComesBackFull) {
    TeaCupMover& cup = the<TeaCupMover>("Cup1");
    holdPotOver(at("DummyCup1"), 155);
    release(at("DummyCup1"));
    ASSERT_TRUE(cup.isReady);
    const kv::Vec3 rest = at("Cup1");
    const kv::Vec3 carry{TeaCupMover::kCarryPose.offset.x, TeaCupMover::kCarryPose.offset.y, 0};

    CustomerController& c = customerWanting(4);  // milk, not tea
    drag(rest, centreOf(c) - carry, 10);
    EXPECT_TRUE(cup.isReady);
    EXPECT_EQ(at("Cup1"), rest);
    EXPECT_EQ(obj("Cup1").tag, "teacup");

    c.customerNeeds = {3};
    drag(rest, centreOf(c) - carry, 10);
    EXPECT_EQ(c.correctServedProduct, std::vector<int>{3});
    EXPECT_FALSE(cup.isReady);
    EXPECT_FLOAT_EQ(cup.fillingCount, 0);
    EXPECT_FALSE(cup.lable.get()->activeSelf());
    EXPECT_EQ(at("Cup1"), rest);
}

TEST_F(HomeKitchen, MilkPacketIsGoneAfterEveryReleaseServedOrNot) {
    drag(at("Milk"), kNowhere, 6);
    ASSERT_EQ(all<MilkMover>().size(), 1u) << "the packet lasts a moment after the release";
    seconds(0.12f);
    EXPECT_TRUE(all<MilkMover>().empty());

    CustomerController& c = customerWanting(4);
    drag(at("Milk"), centreOf(c), 10);
    EXPECT_EQ(c.correctServedProduct, std::vector<int>{4});
    seconds(0.12f);
    EXPECT_TRUE(all<MilkMover>().empty());
    EXPECT_FALSE(SideRequestsController::canDeliverSideRequest);
}

// Sauce squeezed onto a sandwich lies over the bread as a flat layer in its spread look, not
// standing up in the bottle's upright box.
TEST_F(HomeKitchen, SauceLiesSpreadOverTheSandwich) {
    drag(at("BreadBox"), at("plate_1"), 8);
    drag(at("Saucce"), at("plate_1"), 8);
    seconds(0.25f);  // past the landing squash
    PlateController& plate = the<PlateController>("plate_1");
    ASSERT_EQ(plate.deliveredProduct, (std::vector<int>{4, 6}));
    kv::GameObject& bread = *plate.IngredientsList[0].get();
    kv::GameObject& sauce = *plate.IngredientsList[1].get();
    EXPECT_EQ(sauce.name, "Sauce");
    EXPECT_NEAR(sauce.transform.localEulerAngles().z, 0, 1e-3f) << "the bottle's slant is undone";
    EXPECT_EQ(sauce.getComponent<kv::Renderer>()->material.mainTexture, "ketchupSauce");
    auto drawn = [](const kv::GameObject& g) {
        const kv::Vec3 size = g.getComponent<kv::Renderer>()->size, scale = g.transform.localScale();
        return kv::Vec3{size.x * scale.x, size.y * scale.y, 0};
    };
    EXPECT_GT(drawn(sauce).x, 4 * drawn(sauce).y) << "a layer, wider than it is tall";
    EXPECT_LE(drawn(sauce).y, drawn(bread).y) << "no taller than the slice it lies on";
    EXPECT_GT(drawn(sauce).x, 0.6f * drawn(bread).x) << "over most of the slice";
}

TEST_F(HomeKitchen, PastaCooksOnAGrillAndGoesOnlyOntoAnEmptyPlate) {
    drag(at("Pasta"), at("plate_1"), 8);  // raw pasta is no dish
    frames(1);
    EXPECT_TRUE(all<PastaMover>().empty());

    drag(at("Pasta"), at("Grill_1"), 8);
    ASSERT_EQ(all<PastaMover>().size(), 1u);
    PastaMover& pasta = *all<PastaMover>()[0];
    EXPECT_EQ(pasta.transform().localScale(), (kv::Vec3{0.24f, -0.24f, 0.24f}));
    GrillController& grill = the<GrillController>("Grill_1");
    EXPECT_FALSE(grill.isEmpty);
    seconds(3.1f);
    ASSERT_TRUE(pasta.isProcessed);
    EXPECT_EQ(pasta.gameObject().name.rfind("Cooked_Pasta_", 0), 0u) << pasta.gameObject().name;

    drag(at("BreadBox"), at("plate_2"), 8);
    const kv::Vec3 onGrill = pasta.transform().position();
    drag(onGrill, at("plate_2"), 8);  // a plate holding bread: back to the grill
    EXPECT_EQ(pasta.transform().parent().get(), &obj("Grill_1"));
    EXPECT_EQ(the<PlateController>("plate_2").deliveredProduct, std::vector<int>{4});

    drag(pasta.transform().position(), at("plate_1"), 8);
    PlateController& plate = the<PlateController>("plate_1");
    EXPECT_EQ(plate.deliveredProduct, std::vector<int>{7});
    EXPECT_EQ(pasta.transform().localPosition(), (kv::Vec3{0, 0.1f, -0.05f}));
    EXPECT_EQ(pasta.gameObject().tag, "deliveryQueueItem");
    EXPECT_TRUE(grill.isEmpty);
    EXPECT_FALSE(grill.isWarm);
}

TEST_F(HomeKitchen, PastaLeftOnItsGrillBurnsAndFreesTheGrillAtOnce) {
    drag(at("Pasta"), at("Grill_2"), 8);
    seconds(3.1f + 5.1f);
    PastaMover& burnt = *all<PastaMover>()[0];
    ASSERT_TRUE(burnt.isOverburned);
    EXPECT_TRUE(the<GrillController>("Grill_2").isEmpty);
    drag(burnt.transform().position(), at("TrashBin"), 10);
    frames(1);
    EXPECT_TRUE(all<PastaMover>().empty());
}

TEST_F(HomeKitchen, EggOnABusyPanIsThrownAwayAndAnOmeletteWaitsWithoutBurning) {
    FryPanController& pan = the<FryPanController>("FryPan_1");
    drag(at("Egg"), at("FryPan_1"), 8);
    ASSERT_EQ(all<EggController>().size(), 1u);
    EggController& egg = *all<EggController>()[0];
    EXPECT_FALSE(pan.isEmpty);

    drag(at("Egg"), at("FryPan_1"), 8);  // the pan is taken: the egg does not go in
    seconds(0.15f);
    EXPECT_EQ(all<EggController>().size(), 1u);

    seconds(60);
    EXPECT_TRUE(egg.isProcessed);
    EXPECT_EQ(egg.gameObject().tag, "sideRequest");
    EXPECT_FALSE(pan.isEmpty) << "the omelette still holds its pan";

    CustomerController& c = customerWanting(0);
    drag(egg.transform().position(), centreOf(c), 10);
    EXPECT_EQ(c.correctServedProduct, std::vector<int>{0});
    EXPECT_TRUE(pan.isEmpty);
}

TEST_F(HomeKitchen, SoupPotFillsTheLowestFreeSlotAndAServedBowlFreesItsSlot) {
    SoupController& pot = the<SoupController>("Soup");
    tap(at("Soup"));
    seconds(0.3f);
    tap(at("Soup"));  // within the half second: nothing
    EXPECT_EQ(pot.emptyPos, (std::vector<bool>{false, true, true}));
    seconds(0.6f);
    tap(at("Soup"));
    seconds(0.6f);
    tap(at("Soup"));
    EXPECT_EQ(pot.emptyPos, (std::vector<bool>{false, false, false}));
    seconds(0.6f);
    tap(at("Soup"));  // every slot taken: only the sound
    EXPECT_EQ(all<SideRequestMover>().size(), 3u);

    CustomerController& c = customerWanting(1);
    const kv::Vec3 carry{SideRequestMover::kCarryPose.offset.x, SideRequestMover::kCarryPose.offset.y, 0};
    drag(at("Soup1"), centreOf(c) - carry, 10);
    EXPECT_EQ(c.correctServedProduct, std::vector<int>{1});
    EXPECT_EQ(pot.emptyPos, (std::vector<bool>{false, true, false}));
    seconds(0.6f);
    tap(at("Soup"));
    EXPECT_EQ(pot.emptyPos, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(obj("Soup1").transform.position(), kv::Vec3(pot.createPos[1]));
}

// Whatever the finger let go of, the next press on a station works.
TEST_F(HomeKitchen, TheHeldItemLockComesFreeOnEveryWayBackToRest) {
    const kv::Vec3 nowhere = kNowhere;
    struct Way {
        const char* what;
        std::function<void()> gesture;
    };
    const std::vector<Way> ways = {
        {"teapot let go", [&] { drag(at("TeaPot"), nowhere, 6); }},
        {"raw pasta dropped away from the grills", [&] { drag(at("Pasta"), nowhere, 6); }},
        {"egg dropped away from the pans", [&] { drag(at("Egg"), nowhere, 6); }},
        {"sandwich piece dropped away from the plates", [&] { drag(at("BreadBox"), nowhere, 6); }},
        {"milk packet let go", [&] { drag(at("Milk"), nowhere, 6); }},
        {"full cup let go", [&] {
             holdPotOver(at("DummyCup2"), 155);
             release(at("DummyCup2"));
             drag(at("Cup2"), nowhere, 6);
         }},
        {"omelette let go", [&] {
             drag(at("Egg"), at("FryPan_3"), 6);
             seconds(4.2f);
             drag(at("FryPan_3"), nowhere, 6);
         }},
        {"soup bowl let go", [&] {
             tap(at("Soup"));
             drag(at("Soup0"), nowhere, 6);
         }},
    };
    for (const Way& way : ways) {
        way.gesture();
        seconds(1.1f);  // dispensers take a piece a second
        EXPECT_TRUE(milkStationTakesAPress()) << way.what;
    }
}

}  // namespace
