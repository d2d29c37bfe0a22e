// The sea beach (theme 2): fried fish with lemon on single plates, taken in any order; ice cream,
// fruit juices, coconuts and watermelon handed over singly.
#include "core/ThemeDescription.h"
#include "customers/CustomerController.h"
#include "themes/seabeach/SeaBeachPlayer.h"
#include "themes/seabeach/SeaBeachProducts.h"
#include "tutorial/HelpHandController.h"

namespace {

ThemeDescription makeSeaBeachTheme() {
    using H = HelpHandController;
    ThemeDescription d;
    d.number = SeaBeachProducts::kTheme;
    d.playScene = "ThemeSeaBeach";
    d.mapScene = "SeaThemeLevel";
    d.cardScroll = 0.33189f;
    d.unlocksTheme = 3;
    d.cardFragment = "fragments/cards/seabeach.json";
    d.themeScreenButtons = {{"OnClickedToSeaBeach", "SeaThemeLevel"}, {"OnSeaBeachClicked", "SeaThemeLevel"}};
    d.winLevelText = "unlock.winSeaBeachLevel";
    d.products = &SeaBeachProducts::levels;
    d.buildProducts = &SeaBeachProducts::build;
    d.plateMatching = PlateMatching::AnyOrder;
    d.tutorialRows = {
        {1, "firstfish1", "tutorial.firstfish1", &H::DesableFish1Ingredients, {}, "fish1",
         &H::Fish1Tutorial},
        {6, "firsticecream", "tutorial.firsticecream", &H::DesableJuiceIngredients, {}, "icecream",
         &H::IceCreamTutorial},
        {10, "firstpomgranadejuice", "tutorial.firstpomgranadejuice", nullptr, {}, "pomgranadejuice",
         &H::PomGranadeTutorial},
    };
    d.tipColour = {0, 1, 0, 1};
    d.makePlayer = &makeSeaBeachPlayer;
    return d;
}

}  // namespace

// Its customers' product templates and wish pictures, under the names its kitchen scene gives them.
[[maybe_unused]] static const bool kv_registered_products = CustomerController::addKitchenProducts(
    SeaBeachProducts::kTheme, "availableProductTheme2", "availableProductsToShowTheme2");

KV_REGISTER_THEME(makeSeaBeachTheme)
