// A wish shows its recipe: every plate dish of every kitchen is drawn in its wish, and on the
// plate once finished, layer by layer from its own ingredients, the same layers the player stacks.
// A player who builds the dish by hand sees on the plate what the wish showed; the cheese burger's
// wish differs from the burger's by its cheese.
#include <algorithm>
#include <map>

#include "core/RecipePicture.h"
#include "customers/WishPopUpScript.h"
#include "kitchen/PlateController.h"
#include "kitchen_level_fixture.h"

namespace {

using Looks = std::vector<std::string>;

// One move of the player: press on `from`, drag to `to`; `cook` seconds are waited first when the
// piece has to cook on `from` (it is then picked up from the device it lies on).
struct Move {
    const char* from;
    const char* to;
    float cook = 0;
};

struct Dish {
    const char* name;
    const char* scene;
    int theme, level, product;
    std::vector<const char*> tutorialsDone;
    const char* plate;
    const char* model;  // the finished-dish model on the plate ("": the kitchen shows none)
    std::vector<Move> moves;
    Looks layers;  // bottom first
};

std::vector<Dish> dishes() {
    const std::vector<const char*> restaurant{"firstburger", "firsthotdog", "firstCheesBurger", "firstcheeshotdog"};
    const char* p = "serverPlate_2";
    return {
        {"burger", "ThemeRestaurent", 1, 12, 0, restaurant, p, "BurgerModel",
         {{"BurgerBunBox", p}, {"PattyBox", "Grill_1"}, {"Grill_1", p, 3.2f}, {"LettuceBox", p}, {"Saucce", p},
          {"TopBunBox", p}},
         {"bunBottom", "pattyCooked", "lettuceLeaf", "ketchupSauce", "bunTop"}},
        {"cheese burger", "ThemeRestaurent", 1, 12, 6, restaurant, p, "CheeseBurgerModel",
         {{"BurgerBunBox", p}, {"PattyBox", "Grill_1"}, {"Grill_1", p, 3.2f}, {"CheeseBox", p}, {"LettuceBox", p},
          {"Saucce", p}, {"TopBunBox", p}},
         {"bunBottom", "pattyCooked", "cheeseSlice", "lettuceLeaf", "ketchupSauce", "bunTop"}},
        {"hot dog", "ThemeRestaurent", 1, 12, 1, restaurant, p, "HotDogModel",
         {{"HotDogBunBox", p}, {"SausageBox", "HotDogPan_1"}, {"HotDogPan_1", p, 3.2f}, {"Saucce", p}},
         {"hotDogBun", "sausageCooked", "ketchupSauce"}},
        {"cheese hot dog", "ThemeRestaurent", 1, 12, 5, restaurant, p, "CheeseHotDogModel",
         {{"HotDogBunBox", p}, {"SausageBox", "HotDogPan_1"}, {"HotDogPan_1", p, 3.2f}, {"WhiteSauce", p}, {"Saucce", p}},
         {"hotDogBun", "sausageCooked", "mayoSauce", "ketchupSauce"}},
        {"sandwich", "ThemeHome", 3, 2, 2, {"firstsandwitch"}, "plate_1", "SandwichModel",
         {{"BreadBox", "plate_1"}, {"HamBox", "plate_1"}, {"CheeseBox", "plate_1"}, {"TomatoBox", "plate_1"},
          {"Saucce", "plate_1"}},
         {"breadSliceHome", "hamSlice", "cheeseSlice", "tomatoSlice", "ketchupSauce"}},
        {"fried fish", "ThemeSeaBeach", 2, 2, 7, {"firstfish1"}, "singlePlate_2", "",
         {{"Fish_1", "Pan1"}, {"Pan1", "singlePlate_2", 3.2f}, {"Lemon", "singlePlate_2"}},
         {"fishCooked", "lemonSlice"}},
    };
}

class WishRecipes : public KitchenLevel {
protected:
    // What a piece shows: its sprite, else its material's texture, else its look.
    static std::string shown(const kv::GameObject& g) {
        if (const auto* s = g.getComponent<kv::SpriteRenderer>(); s && !s->sprite.empty()) return s->sprite;
        const auto* r = g.getComponent<kv::Renderer>();
        return r ? r->shownLook() : "";
    }
    static Looks layersOf(const kv::GameObject* picture) {
        if (!picture) return {};
        for (const kv::GameObject* g = picture; g;) {
            if (const auto* p = g->getComponent<RecipePicture>()) return p->layerLooks();
            g = g->transform.childCount() ? g->transform.child(0) : nullptr;
        }
        return {};
    }
    // Where the piece cooking on a device lies: on its first child that can be pressed.
    kv::Vec3 pieceOn(const char* device) {
        kv::GameObject& d = obj(device);
        for (int i = 0; i < d.transform.childCount(); ++i) {
            const kv::GameObject* c = d.transform.child(i);
            const auto* box = c->getComponent<kv::BoxCollider>();
            if (c->activeInHierarchy() && box && box->enabled()) return c->transform.position();
        }
        return d.transform.position();
    }
    // The looks of the crates a player presses for a dish, in order (pieces taken from a device
    // it cooked on are not pressed at a crate).
    Looks cratesPressedFor(const Dish& d) {
        Looks out;
        for (const Move& m : d.moves)
            if (m.cook == 0) out.push_back(obj(m.from).getComponent<kv::Renderer>()->look);
        return out;
    }
    // The picture in the first wish slot of a customer wishing `product` alone.
    Looks wishedLayers(CustomerController& c, int product) {
        auto* frame = c.currentNeedsFrame->getComponent<WishPopUpScript>();
        frame->LoadWishImage(product, 0, false);
        return layersOf(frame->productImage.get());
    }
    void play(const Dish& d) {
        kv::Store::deleteAll();
        for (const char* key : d.tutorialsDone) kv::Store::setInt(key, 1);
        LevelWorld::play(d.scene, d.theme, d.level);
        ASSERT_FALSE(HelpHandController::isThisTutorial);
    }
};

TEST_F(WishRecipes, ThePlayerStacksOnThePlateTheLayersTheWishShows) {
    for (const Dish& d : dishes()) {
        SCOPED_TRACE(d.name);
        play(d);
        CustomerController* guest = guestWanting(d.product);
        ASSERT_NE(guest, nullptr);
        EXPECT_EQ(wishedLayers(*guest, d.product), d.layers) << "the wish is drawn from the recipe";

        for (const Move& m : d.moves) {
            seconds(std::max(m.cook, 1.1f));  // cooked, and past the dispensers' cooldown
            drag(m.cook > 0 ? pieceOn(m.from) : at(m.from), at(m.to), 10);
        }
        PlateController& plate = comp<PlateController>(d.plate);
        Looks stacked;
        for (kv::ObjectRef piece : plate.IngredientsList) stacked.push_back(piece ? shown(*piece.get()) : "");
        EXPECT_EQ(stacked, d.layers) << "the pieces the player stacked";
        if (*d.model) {
            kv::GameObject* model = obj(d.plate).transform.find(d.model);
            ASSERT_NE(model, nullptr);
            EXPECT_TRUE(model->activeSelf()) << "the finished dish is shown";
            EXPECT_EQ(model->getComponent<RecipePicture>()->layerLooks(), d.layers) << "the finished dish on the plate";
        }
    }
}

// The first time a plate dish is wished for, its recipe card shows the crates to press for it,
// bottom layer first, beside the customer, next to the dish, and goes after a few seconds; a dish already shown
// brings no second card. A player meets it from the main menu, on the first burger level after
// the tutorials.
TEST_F(WishRecipes, FromTheMainMenuEachNewDishComesWithItsRecipeCardOnce) {
    kv::Store::setInt("AGE", 2008);
    kv::Store::setInt("UnlockLevel", 7);
    kv::Store::setInt("showindicator", 1);
    for (const char* key : {"firstburger", "firsthotdog", "firstCheesBurger"}) kv::Store::setInt(key, 1);
    openRestaurantLevelFromMainMenu(7);
    ASSERT_EQ(world.activeScene(), "ThemeRestaurent");

    // Level 7 wishes for burgers and cheese burgers: product template -> its dish.
    const std::vector<Dish> all = dishes();
    const std::map<std::string, const Dish*> recipes{{"T1_Burger", &all[0]}, {"T1_CheeseBurger", &all[1]}};
    std::map<std::string, int> cards;  // product -> cards shown
    kv::ObjectRef shown;
    for (int f = 0; f < 50 * 60; ++f) {
        frames(1);
        kv::GameObject* card = world.find("RecipeCard");
        if (!card || card->ref() == shown) continue;
        shown = card->ref();
        const RecipePicture& dish = *card->transform.find("Dish")->getComponent<RecipePicture>();
        const std::string product = dish.product ? dish.product->name.str() : "";
        SCOPED_TRACE(product);
        ++cards[product];
        ASSERT_EQ(recipes.count(product), 1u) << "a card for a dish of the level";
        const Dish& wished = *recipes.at(product);
        EXPECT_EQ(dish.layerLooks(), wished.layers) << "the dish on the card";
        Looks row;
        kv::GameObject* steps = card->transform.find("Row");
        for (int i = 0; i < steps->transform.childCount(); ++i)
            row.push_back(steps->transform.child(i)->getComponent<kv::Renderer>()->look);
        EXPECT_EQ(row, cratesPressedFor(wished)) << "the crates to press, bottom layer first";
        EXPECT_EQ(kv::Store::getInt("recipecard1_" + std::to_string(wished.product)), 1) << "stored as shown";
        EXPECT_TRUE(until([&] { return !world.find("RecipeCard"); }, 6)) << "the card goes by itself";
    }
    EXPECT_FALSE(cards.empty()) << "a new dish came with its card";
    for (const auto& [product, n] : cards) EXPECT_EQ(n, 1) << product << ": one card";
}

}  // namespace
