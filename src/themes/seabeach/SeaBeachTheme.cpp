// The sea beach (theme 2): fried fish with lemon on single plates, taken in any order; ice cream,
// fruit juices, coconuts and watermelon handed over singly.
#include "core/ThemeDescription.h"
#include "customers/CustomerController.h"
#include "themes/seabeach/SeaBeachPlayer.h"
#include "tutorial/HelpHandController.h"

namespace {

ThemeDescription makeSeaBeachTheme() {
    using H = HelpHandController;
    ThemeDescription d;
    d.number = 2;
    d.playScene = "ThemeSeaBeach";
    d.mapScene = "SeaThemeLevel";
    d.cardScroll = 0.33189f;
    d.unlocksTheme = 3;
    d.cardFragment = "fragments/cards/seabeach.json";
    d.themeScreenButtons = {{"OnClickedToSeaBeach", "SeaThemeLevel"}, {"OnSeaBeachClicked", "SeaThemeLevel"}};
    d.winLevelText = "unlock.winSeaBeachLevel";
    d.products = &Globals::Theme2_ProductList;
    d.buildProducts = &Globals::SetAllProductTheme2;
    d.productTemplates = &CustomerController::availableProductTheme2;
    d.productPictures = &CustomerController::availableProductsToShowTheme2;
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

KV_REGISTER_THEME(makeSeaBeachTheme)
