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
    d.products = &Globals::Theme4_ProductList;
    d.buildProducts = &Globals::SetAllProductTheme4;
    d.productTemplates = &CustomerController::availableProductTheme4;
    d.productPictures = &CustomerController::availableProductsToShowTheme4;
    d.dishPicturesFaceUp = true;
    d.itemPictureScale = 0.7f;
    d.plateMatching = PlateMatching::NoPlates;
    d.tutorialRows = {
        {1, "firstbakeryicreamcream",
         "Now Cola is needed. Wait until the glass is full. After filling drag the glass to customer", nullptr, {},
         "bakeryicecream", &H::BakeryIcecreamTutorial},
        {3, "firstbakerycreamcup", "Now Enjoy Ice Cream!!!!", nullptr, {}, "bakerycreamcup", &H::BakeryCreamCup},
        {5, "firstdonut", "Nut Nut .The customer wants Donut ", nullptr, {}, "donut", &H::DonutTutorial},
        {7, "firstcake", "A little Touch of sweetness ", nullptr, {}, "cake", &H::CakeTutorial},
        {9, "firstpastry", "\u2013 Just Bake and Offer Delicious cake", nullptr, {}, "pastry", &H::PastryTutorial},
    };
    d.makePlayer = &makeBakeryPlayer;
    return d;
}

}  // namespace

KV_REGISTER_THEME(makeBakeryTheme)
