// The restaurant (theme 1): burgers and hot dogs stacked on serving plates in recipe order,
// coffee, juice and popcorn handed over singly.
#include "themes/restaurant/RestaurantTheme.h"

#include "customers/CustomerController.h"
#include "kitchen/PlateController.h"
#include "themes/restaurant/RestaurantPlayer.h"
#include "tutorial/HelpHandController.h"

// Gathers what sets this kitchen apart into one description: data, names and functions that are
// stored here and called later, not run while it is built.
ThemeDescription restaurantKitchen() {
    using H = HelpHandController;
    ThemeDescription d;
    d.number = 1;
    d.playScene = "ThemeRestaurent";
    // The list and the function that fills it are named separately; the two must stay a pair,
    // since SetAllProduct appends to this very list.
    d.products = &Globals::Theme1_ProductList;
    d.buildProducts = &Globals::SetAllProduct;
    d.productTemplates = &CustomerController::availableProducts;
    d.productPictures = &CustomerController::availableProductsToShow;
    d.dishPicturesFaceUp = true;
    d.itemPicturesFaceUp = true;
    d.plateMatching = PlateMatching::InOrder;
    d.plateStarters = {{1, "burger"}, {5, "hotdog"}};
    d.showFinishedDish = [](PlateController& p) { p.CheckForTheme1(); };
    d.platePrefix = "serverPlate_";
    d.tutorialPlate = 1;
    // The first number of each row matches a level at which SetAllProduct lists a single product
    // that no lower level has: 1, 3, 6, 9, 13, 15 and 18. Level 6, for example, holds only product
    // 7. Moving a product's first level means moving its row too.
    d.tutorialRows = {
        {1, "firstburger", "The customer wants Burger. Follow the given Instructions", &H::DesableBurgerIngredients,
         {}, "burger", &H::BurgerTutorial},
        {3, "firsthotdog", "Customer Demands Hot Dog. Follow the given instructions", &H::DesableHotDogIngredients,
         {}, "hotdog", &H::HotDogTutorial},
        {6, "firstCheesBurger", "Update the Burger with Cheese now", &H::DesableCheesBurgerIngredients, {},
         "cheesburger", &H::CheesBurgerTutorial},
        {9, "firstcheeshotdog", "Time to update!! Update it with Cream", &H::DesableCheesHotDogIngredients, {},
         "cheeshotdog", &H::HotDogTutorial},
        {13, "firsttea", "A Cup of Coffee.     Are You Ready?", nullptr, {}, "tea", &H::TeaTutorial},
        {15, "firstjuice", "I want Fresh Squeezed Juice", nullptr, {}, "juice", &H::JuiceTutorial},
        {18, "firstpopcorn", "A special type of corn is POPCORN\u2026 is the thing customer wants. ", nullptr, {},
         "popcorn", &H::PopcornTutorial},
    };
    d.levelLabelShowsGlobalNumber = false;  // theme 1's levels are the first 30 global levels
    d.tipColour = {0, 1, 0, 1};
    d.makePlayer = &makeRestaurantPlayer;
    return d;
}

// Registration hands over the function itself, so a new theme needs its own line like this one.
KV_REGISTER_THEME(restaurantKitchen)
