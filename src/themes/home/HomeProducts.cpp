// The level content of the home (theme 3): for every level, the product numbers its
// customers may wish (product id + 1; a number written twice is drawn twice as often).
#include "themes/home/HomeProducts.h"

#include "core/ThemeProducts.h"

kv::PerWorld<ThemeProductList> HomeProducts::levels;
[[maybe_unused]] static const bool kv_registered_levels =
    ThemeProducts::registerList(HomeProducts::kTheme, "Theme3_ProductList", &HomeProducts::levels);

void HomeProducts::build() {
    ThemeProducts::appendLevels(levels, {
        {1, 2, {3, 3, 3}},
        {3, 3, {6, 6, 6}},
        {4, 5, {6, 3, 3, 6}},
        {6, 6, {1, 1, 1}},
        {7, 7, {1, 1, 3, 6}},
        {8, 8, {1, 3, 6}},
        {9, 9, {4, 4, 4}},
        {10, 10, {1, 3, 6, 4, 4}},
        {11, 11, {1, 3, 6, 4}},
        {12, 12, {2, 2}},
        {13, 13, {2, 2, 5}},
        {14, 14, {1, 2, 5, 6}},
        {15, 30, {1, 2, 3, 4, 5, 6}},
    });
}
