// The home kitchen (theme 3): sandwiches and omelettes stacked on plates in recipe order, pasta,
// tea, milk and soup.
#include "core/ThemeDescription.h"
#include "customers/CustomerController.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/PlateController.h"
#include "kitchen/SideRequestMover.h"
#include "themes/home/HomePlayer.h"
#include "themes/home/HomeProducts.h"
#include "tutorial/HelpHandController.h"

namespace {

// Its plate dish, under the names the kitchen scene gives its recipe and finished model.
const int kSandwich = PlateController::addRecipe(30, "sandwitch", "SandwitchIngredId", "SandwitchToShow");

// Its soup bowls: made resting by the soup pot, and back where they were made when not served.
bool addHomeItems() {
    using K = SingleItemKind;
    SideRequestMover::addKind(8, {"isSoup", "soup", K::Start::Resting, K::Rest::MadePlace, K{}.seat, {}, false, false});
    kv::addMethod("SideRequestMover", "ResetSoup", &SideRequestMover::backToMadePlace);
    return true;
}
[[maybe_unused]] const bool kItemsAdded = addHomeItems();

ThemeDescription makeHomeTheme() {
    using H = HelpHandController;
    ThemeDescription d;
    d.number = HomeProducts::kTheme;
    d.playScene = "ThemeHome";
    d.mapScene = "HomeThemeLevel";
    d.cardScroll = 0.66629f;
    d.unlocksTheme = 4;
    d.cardFragment = "fragments/cards/home.json";
    d.looksFile = "art/kitchens/home.json";
    d.themeScreenButtons = {{"OnClickedToHomeThmeme", "HomeThemeLevel"}, {"OnKitchenClicked", "LevelScene"}};
    d.winLevelText = "unlock.winHomeLevel";
    d.products = &HomeProducts::levels;
    d.buildProducts = &HomeProducts::build;
    d.dishPicturesFaceUp = true;
    d.plateMatching = PlateMatching::InOrder;
    d.plateStarters = {{4, "sandwitch"}, {1, "omlate"}};
    d.plateRecipes = {kSandwich};
    d.plateStackBase = 0.14f;  // the home plates are deeper
    d.rawPieces = &IngredientsController::ingredientsArrayHomeTheme;
    d.platePrefix = "plate_";
    d.tutorialPlate = 2;
    const std::vector<const char*> otherGrills = {"Grill_2", "Grill_3", "Grill_4"};
    d.tutorialRows = {
        {1, "firstsandwitch", "tutorial.firstsandwitch", &H::DesableSandwithIngredients, {}, "sandwitch",
         &H::SandwitchTutorial},
        {3, "firstpasta", "tutorial.firstpasta", nullptr, otherGrills, "pasta", &H::PastaTutorial},
        {6, "firstomlate", "tutorial.firstomlate", nullptr, otherGrills, "omlate", &H::OmlateTutorial},
        {9, "firsthometea", "tutorial.firsthometea", &H::DesableTeaPot, {},
         "hometea", &H::HomeTeaTutorial},
        {12, "firstsoup", "tutorial.firstsoup", nullptr,
         {"Pasta", "Milk", "SandwitchObjects", "Egg Grill", "Egg", "Cup"}, "soup", &H::SoupTutorial},
    };
    d.makePlayer = &makeHomePlayer;
    return d;
}

}  // namespace

// Its customers' product templates and wish pictures, under the names its kitchen scene gives them.
[[maybe_unused]] static const bool kv_registered_products = CustomerController::addKitchenProducts(
    HomeProducts::kTheme, "availableProductTheme3", "availableProductsToShowTheme3");

// makeHomeTheme has internal linkage, so its registration has to stay in this file.
KV_REGISTER_THEME(makeHomeTheme)
