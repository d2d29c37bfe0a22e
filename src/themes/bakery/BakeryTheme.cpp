// The bakery (theme 4): cakes, donuts, pastries, ice cream cups and juice, all handed over singly.
#include "core/ThemeDescription.h"
#include "customers/CustomerController.h"
#include "themes/bakery/BakeryPlayer.h"
#include "tutorial/HelpHandController.h"

namespace {

ThemeDescription makeBakeryTheme() {
    using H = HelpHandController;
    ThemeDescription d;
    d.number = 4;
    d.playScene = "ThemeBakery";
    d.mapScene = "BakeryThemeLevel";
    d.cardScroll = 1;
    d.cardFragment = "fragments/cards/bakery.json";
    d.themeScreenButtons = {{"OnClickedToBakery", "BakeryThemeLevel"}, {"OnBakeryClicked", "LevelScene"}};
    d.winLevelText = "unlock.winBakeryLevel";
    d.products = &Globals::Theme4_ProductList;
    d.buildProducts = &Globals::SetAllProductTheme4;
    d.productTemplates = &CustomerController::availableProductTheme4;
    d.productPictures = &CustomerController::availableProductsToShowTheme4;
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

KV_REGISTER_THEME(makeBakeryTheme)
