// Dish assembly on a serving plate: the first piece choosing the dish, repeats, where each piece
// lies, sauce spread flat, and the finished-dish model for the exact order only.
#include <tuple>

#include "kitchen_fixture.h"

namespace {

// Each test starts with load(), which resets the statics, so the plate and the delivery queue
// begin empty. A test that loads twice gets two independent kitchens.
class Plates : public KitchenWorld {
protected:
    // Drags a ready piece from a dispenser onto plate 1, waiting out the cooldown first.
    void put(const std::string& dispenser) {
        seconds(1.05f);
        drag(dispenser, "serverPlate_1");
    }
    // Reads the model's own active flag. The child is found even while inactive, so a hidden model
    // gives false rather than a failed look-up.
    bool modelShown(const std::string& model) { return child("serverPlate_1", model).activeSelf(); }
};

TEST_F(Plates, FirstPieceChoosesTheDish) {
    struct Case {
        int theme;
        const char* dispenser;
        const char* dish;  // "" = refused
    };
    // The theme counts as much as the piece: BunDispenser starts a burger in theme 1 but an omlate
    // in theme 3, while lettuce starts nothing in either.
    const Case cases[] = {{1, "BunDispenser", "burger"},      {1, "HotDogBunDispenser", "hotdog"},
                          {1, "LettuceDispenser", ""},        {3, "TopBunDispenser", "sandwitch"},
                          {3, "LettuceDispenser", ""},        {3, "BunDispenser", "omlate"}};
    for (const Case& c : cases) {
        load(c.theme);
        put(c.dispenser);
        frames(1);
        EXPECT_EQ(plate().itemToMake, c.dish) << c.dispenser << " theme " << c.theme;
        // An empty dish name has the terminator as its first character, so a refused piece expects
        // a count of 0.
        EXPECT_EQ(plate().itemOnPlate, *c.dish ? 1 : 0) << c.dispenser << " theme " << c.theme;
        EXPECT_EQ(MainGameController::deliveryQueueItems, plate().itemOnPlate);
    }
    // Relies on the last case of the table: its theme 3 kitchen is still loaded, with the omlate's
    // first piece on the plate.
    put("LettuceDispenser");  // nothing goes onto an omelette
    EXPECT_EQ(plate().itemOnPlate, 1);
}

TEST_F(Plates, RepeatsAreRefusedExceptSauce) {
    load();
    put("HotDogBunDispenser");
    put("Saucce");
    put("Saucce");
    EXPECT_EQ(plate().deliveredProduct, (std::vector<int>{5, 6, 6}));
    put("HotDogBunDispenser");
    // The refused bun is gone only after a frame; the one bun then counted is the piece already on
    // the plate.
    frames(1);
    EXPECT_EQ(plate().deliveredProduct, (std::vector<int>{5, 6, 6}));
    EXPECT_EQ(count("HotDogBun"), 1) << "the refused piece is destroyed";
    EXPECT_EQ(MainGameController::deliveryQueueItemsContent, (std::vector<int>{5, 6, 6}));
}

TEST_F(Plates, PiecesStackUpAndSauceLiesFlat) {
    // The third piece: 0.07 higher and 0.04 nearer per piece, starting 0.14 higher in the home kitchen.
    for (auto [theme, first, height] : {std::tuple{1, "BunDispenser", 0.14f}, std::tuple{3, "TopBunDispenser", 0.28f}}) {
        load(theme);
        put(first);
        put("LettuceDispenser");
        put("TomatoDispenser");
        // Stops the test here if a piece was refused, since index 2 below would be out of range.
        ASSERT_EQ(plate().itemOnPlate, 3) << "theme " << theme;
        kv::GameObject* third = plate().IngredientsList[2].get();
        EXPECT_NEAR(third->transform.localPosition().y, height, 1e-4f) << "theme " << theme;
        EXPECT_NEAR(third->transform.localPosition().z, -0.12f, 1e-4f);
        EXPECT_FALSE(third->getComponent<ProductMover>()->enabled());
    }

    load();
    put("HotDogBunDispenser");
    put("WhiteSauce");
    seconds(0.25f);  // past the landing squash
    kv::GameObject* cream = plate().IngredientsList[1].get();
    EXPECT_NEAR(cream->transform.localEulerAngles().z, 0, 1e-3f) << "the bottle's slant is undone";
    EXPECT_NEAR(cream->transform.localScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(cream->transform.localScale().y, 0.22f, 1e-4f);
    // Stacking by 0.04 a piece would put this second piece at -0.08; the spread has a depth of its
    // own.
    EXPECT_NEAR(cream->transform.localPosition().z, -0.15f, 1e-4f);
    EXPECT_EQ(cream->getComponent<kv::Renderer>()->material.name, "Spread");
}

TEST_F(Plates, FinishedModelOnlyForTheExactOrder) {
    load();
    put("BunDispenser");
    cookPatty();
    // The cooked patty is picked up where it lies, as the grill's child at index 2, so cookPatty()
    // must come first.
    drag(obj("Grill_1").transform.child(2)->transform.position(), at("serverPlate_1"));
    put("TomatoDispenser");
    put("LettuceDispenser");
    EXPECT_FALSE(modelShown("BurgerModel"));
    put("TopBunDispenser");
    EXPECT_EQ(plate().deliveredProduct, (std::vector<int>{1, 2, 10, 3, 4}));
    EXPECT_TRUE(modelShown("BurgerModel"));
    // The pieces stay in the list when the model replaces them; only their renderers are switched
    // off.
    for (kv::ObjectRef p : plate().IngredientsList) EXPECT_FALSE(p->getComponent<kv::Renderer>()->enabled());

    load();
    put("BunDispenser");
    cookPatty();
    drag(obj("Grill_1").transform.child(2)->transform.position(), at("serverPlate_1"));
    // Gives 1, 2, 3, 10, 4 instead of 1, 2, 10, 3, 4: all five are accepted, but the model needs
    // the same sequence, not just the same pieces.
    put("LettuceDispenser");  // lettuce before tomato
    put("TomatoDispenser");
    put("TopBunDispenser");
    EXPECT_EQ(plate().itemOnPlate, 5);
    EXPECT_FALSE(modelShown("BurgerModel"));
    for (kv::ObjectRef p : plate().IngredientsList) EXPECT_TRUE(p->getComponent<kv::Renderer>()->enabled());
}

TEST_F(Plates, PieceDroppedFarFromAPlateIsDestroyed) {
    load();
    // put() always releases on the plate, so this test waits out the cooldown itself and drops 2
    // units to the side.
    seconds(1.05f);
    drag(at("BunDispenser"), at("serverPlate_1") + kv::Vec3{2.0f, 0.3f, 0});
    frames(1);
    EXPECT_EQ(count("BunBottom"), 0);
    EXPECT_EQ(plate().itemOnPlate, 0);
}

}  // namespace
