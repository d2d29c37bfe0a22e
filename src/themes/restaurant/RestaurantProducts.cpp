// The level content of the restaurant (theme 1): for every level, the product numbers its
// customers may wish (product id + 1; a number written twice is drawn twice as often).
#include "themes/restaurant/RestaurantProducts.h"

#include "core/ThemeProducts.h"

kv::PerWorld<ThemeProductList> RestaurantProducts::levels;
[[maybe_unused]] static const bool kv_registered_levels =
    ThemeProducts::registerList(RestaurantProducts::kTheme, "Theme1_ProductList", &RestaurantProducts::levels);

void RestaurantProducts::build() {
    ThemeProducts::appendLevels(levels, {
        {1, 1, {1, 1, 1}},
        {2, 2, {1, 1, 1, 1}},
        {3, 3, {2, 2, 2, 2}},
        {4, 5, {1, 1, 2, 2}},
        {6, 6, {7, 7, 7}},
        {7, 7, {1, 1, 7, 7}},
        {8, 8, {2, 2, 7, 7}},
        {9, 10, {6, 6, 6, 6}},
        {11, 11, {1, 6, 7}},
        {12, 12, {1, 2, 6, 7}},
        {13, 13, {3, 3, 3}},
        {14, 14, {3, 3, 6, 7}},
        {15, 15, {5, 5, 5}},
        {16, 16, {1, 2, 5, 3, 5}},
        {17, 17, {2, 3, 5, 6, 7}},
        {18, 18, {4, 4, 4}},
        {19, 19, {4, 4, 6, 7, 5, 3}},
        {20, 30, {1, 2, 3, 4, 5, 6, 7}},
    });
}
