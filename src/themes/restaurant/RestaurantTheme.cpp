// The restaurant (theme 1): burgers and hot dogs stacked on serving plates in recipe order,
// coffee, juice and popcorn handed over singly.
#include "core/ModeFlowKitchen.h"
#include "core/ThemeDescription.h"
#include "kitchen/PlateController.h"
#include "kitchen/SideRequestMover.h"
#include "themes/restaurant/RestaurantPlayer.h"
#include "themes/restaurant/RestaurantProducts.h"
#include "tutorial/HelpHandController.h"

namespace {

// Its plate dishes, under the names the kitchen scene gives their recipes and finished models.
const int kBurger = PlateController::addRecipe(10, "burger", "BurgerIngredId", "BurgerToShow");
const int kCheeseBurger = PlateController::addRecipe(11, "burger", "CreamBurgerId", "CreamBurgerToShow");
const int kHotDog = PlateController::addRecipe(12, "hotdog", "HotDogIngredId", "HotDogToShow");
const int kCheeseHotDog = PlateController::addRecipe(13, "hotdog", "CreamHotDogIngredId", "CreamHotDogToShow");

// Its single items besides the coffee: the juice cup, filled upright in the juice maker, and the
// popcorn box, made resting by the popcorn machine (which shares the coffee maker's tag).
bool addRestaurantItems() {
    using K = SingleItemKind;
    K juice{"isJuice", "juicemaker", K::Start::Dragged, K::Rest::Seat, {-0.09f, -0.16f, -0.3f}, {}, true, false};
    K popcorn{"isPopCorn", "coffeeMaker", K::Start::Resting, K::Rest::Station, {}, {}, false, false};
    SideRequestMover::addKind(1, juice);
    SideRequestMover::addKind(9, popcorn);
    kv::addMethod("SideRequestMover", "ResetPopCorn", &SideRequestMover::putBackAtStation);
    return true;
}
[[maybe_unused]] const bool kItemsAdded = addRestaurantItems();

ThemeDescription restaurantKitchen() {
    using H = HelpHandController;
    ThemeDescription d;
    d.number = RestaurantProducts::kTheme;
    d.playScene = "ThemeRestaurent";
    d.mapScene = "RestaurentThemeLevel";
    d.cardScroll = 0;
    d.unlocksTheme = 2;
    d.cardFragment = "fragments/cards/restaurant.json";
    d.themeScreenButtons = {{"OnClickedToRestaurent", "LevelScene"}, {"OnRestaurentClicked", "LevelScene"}};
    d.helpScene = "HelperScene";
    d.winLevelText = "unlock.winRestaurantLevel";
    d.products = &RestaurantProducts::levels;
    d.productCount = 7;  // burger, hot dog, coffee, popcorn, juice, cheese hot dog, cheese burger
    d.buildProducts = &RestaurantProducts::build;
    d.dishPicturesFaceUp = true;
    d.itemPicturesFaceUp = true;
    d.plateMatching = PlateMatching::InOrder;
    d.plateStarters = {{1, "burger"}, {5, "hotdog"}};
    d.plateRecipes = {kBurger, kCheeseBurger, kHotDog, kCheeseHotDog};
    d.platePrefix = "serverPlate_";
    d.tutorialPlate = 1;
    d.tutorialRows = {
        {1, "firstburger", "tutorial.firstburger", &H::DesableBurgerIngredients,
         {}, "burger", &H::BurgerTutorial},
        {3, "firsthotdog", "tutorial.firsthotdog", &H::DesableHotDogIngredients,
         {}, "hotdog", &H::HotDogTutorial},
        {6, "firstCheesBurger", "tutorial.firstCheesBurger", &H::DesableCheesBurgerIngredients, {},
         "cheesburger", &H::CheesBurgerTutorial},
        {9, "firstcheeshotdog", "tutorial.firstcheeshotdog", &H::DesableCheesHotDogIngredients, {},
         "cheeshotdog", &H::HotDogTutorial},
        {13, "firsttea", "tutorial.firsttea", nullptr, {}, "tea", &H::TeaTutorial},
        {15, "firstjuice", "tutorial.firstjuice", nullptr, {}, "juice", &H::JuiceTutorial},
        {18, "firstpopcorn", "tutorial.firstpopcorn", nullptr, {},
         "popcorn", &H::PopcornTutorial},
    };
    d.levelLabelShowsGlobalNumber = false;  // theme 1's levels are the first 30 global levels
    d.tipColour = {0, 1, 0, 1};
    d.makePlayer = &makeRestaurantPlayer;
    return d;
}

// The same kitchen in the mode flow's scene "Game-c#", under the mode flow's own number: no
// first-time tutorials (its levels are the career's, not the restaurant's), no product tables
// built for the maps, and no map levels opened by its wins.
ThemeDescription modeFlowKitchen() {
    ThemeDescription d = restaurantKitchen();
    d.number = ModeFlowKitchen::kTheme;
    d.playScene = "Game-c#";
    d.mapScene.clear();  // on no card: the mode menu opens it
    d.cardFragment.clear();
    d.themeScreenButtons.clear();
    d.helpScene.clear();
    d.winLevelText = nullptr;
    d.unlocksTheme = 0;
    d.products = &ModeFlowKitchen::products;
    d.buildProducts = nullptr;
    d.tutorialRows.clear();
    d.tutorialPlate = -1;
    d.opensMapLevels = false;
    return d;
}

}  // namespace

KV_REGISTER_THEME(restaurantKitchen)
KV_REGISTER_THEME(modeFlowKitchen)
