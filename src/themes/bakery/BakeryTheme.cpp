// The bakery (theme 4): cakes, donuts, pastries, ice cream cups and juice, all handed over singly.
#include "core/ThemeDescription.h"
#include "customers/CustomerController.h"
#include "themes/bakery/BakeryPlayer.h"
#include "themes/bakery/BakeryProducts.h"
#include "tutorial/HelpHandController.h"

namespace {

ThemeDescription makeBakeryTheme() {
    using H = HelpHandController;
    ThemeDescription d;
    d.number = BakeryProducts::kTheme;
    d.playScene = "ThemeBakery";
    d.mapScene = "BakeryThemeLevel";
    d.cardScroll = 1;
    d.cardFragment = "fragments/cards/bakery.json";
    d.themeScreenButtons = {{"OnClickedToBakery", "BakeryThemeLevel"}, {"OnBakeryClicked", "LevelScene"}};
    d.winLevelText = "unlock.winBakeryLevel";
    d.products = &BakeryProducts::levels;
    d.buildProducts = &BakeryProducts::build;
    d.dishPicturesFaceUp = true;
    d.itemPictureScale = 0.7f;
    d.plateMatching = PlateMatching::NoPlates;
    d.tutorialRows = {
        {1, "firstbakeryicreamcream", "tutorial.firstbakeryicreamcream", nullptr, {},
         "bakeryicecream", &H::BakeryIcecreamTutorial},
        // The later first-time products are introduced by the presenter's message alone: no hand.
        {3, "firstbakerycreamcup", "tutorial.firstbakerycreamcup", nullptr, {}, nullptr, nullptr},
        {5, "firstdonut", "tutorial.firstdonut", nullptr, {}, nullptr, nullptr},
        {7, "firstcake", "tutorial.firstcake", nullptr, {}, nullptr, nullptr},
        {9, "firstpastry", "tutorial.firstpastry", nullptr, {}, nullptr, nullptr},
    };
    d.makePlayer = &makeBakeryPlayer;
    return d;
}

}  // namespace

// Its customers' product templates and wish pictures, under the names its kitchen scene gives them.
[[maybe_unused]] static const bool kv_registered_products = CustomerController::addKitchenProducts(
    BakeryProducts::kTheme, "availableProductTheme4", "availableProductsToShowTheme4");

KV_REGISTER_THEME(makeBakeryTheme)
