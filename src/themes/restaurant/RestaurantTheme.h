// The restaurant's description (theme 1), for a play scene that plays the same kitchen under
// another theme number (the mode flow's "Game-c#").
#pragma once
#include "core/ThemeDescription.h"

ThemeDescription restaurantKitchen();

// Product ids 0 to 6: burger, hot dog, coffee, popcorn, juice, cheese hot dog, cheese burger.
constexpr int kRestaurantProductCount = 7;
