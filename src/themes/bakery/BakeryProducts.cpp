// The level content of the bakery (theme 4): for every level, the product numbers its
// customers may wish (product id + 1; a number written twice is drawn twice as often).
#include "themes/bakery/BakeryProducts.h"

#include "core/ThemeProducts.h"

kv::PerWorld<ThemeProductList> BakeryProducts::levels;
[[maybe_unused]] static const bool kv_registered_levels =
    ThemeProducts::registerList(BakeryProducts::kTheme, "Theme4_ProductList", &BakeryProducts::levels);

void BakeryProducts::build() {
    ThemeProducts::appendLevels(levels, {
        {1, 1, {6, 6, 6}},
        {2, 2, {7, 5, 6}},
        {3, 3, {1, 1, 1}},
        {4, 4, {6, 5, 1, 1}},
        {5, 5, {2, 2, 2}},
        {6, 6, {2, 2, 7, 1}},
        {7, 7, {4, 4, 4}},
        {8, 8, {4, 4, 1, 2}},
        {9, 9, {3, 3, 3}},
        {10, 10, {2, 3, 4, 3}},
        {11, 30, {1, 2, 3, 4, 5, 6, 7}},
    });
}
