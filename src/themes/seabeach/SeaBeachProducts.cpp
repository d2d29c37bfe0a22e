// The level content of the sea beach (theme 2): for every level, the product numbers its
// customers may wish (product id + 1; a number written twice is drawn twice as often).
#include "themes/seabeach/SeaBeachProducts.h"

#include "core/ThemeProducts.h"

kv::PerWorld<ThemeProductList> SeaBeachProducts::levels;
[[maybe_unused]] static const bool kv_registered_levels =
    ThemeProducts::registerList(SeaBeachProducts::kTheme, "Theme2_ProductList", &SeaBeachProducts::levels);

void SeaBeachProducts::build() {
    ThemeProducts::appendLevels(levels, {
        {1, 2, {8, 8, 8}},
        {3, 3, {9, 9, 9}},
        {4, 4, {9, 9, 9, 9}},
        {5, 5, {8, 8, 9, 9}},
        {6, 6, {6, 6, 6}},
        {7, 7, {5, 6, 7}},
        {8, 8, {5, 6, 7, 8}},
        {9, 9, {5, 6, 7, 9}},
        {10, 10, {4, 4, 4}},
        {11, 11, {2, 3, 4}},
        {12, 12, {2, 3, 4, 8, 9}},
        {13, 13, {1, 5, 6, 7}},
        {14, 14, {1, 2, 3, 4}},
        {15, 15, {5, 6, 7, 8, 9}},
        {16, 19, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    });
    // From level 20 on the two fish dishes take turns: even levels offer number 8, odd levels 9.
    for (int level = 20; level <= 30; ++level)
        levels->push_back({1, 2, 3, 4, 5, 6, 7, level % 2 == 0 ? 8 : 9});
}
