// The level content of the four themes: for every level, the product numbers its customers may
// wish (product id + 1; a number written twice is drawn twice as often). A level whose table holds
// a single number is the level where that product is introduced.
#include <initializer_list>

#include "core/Globals.h"

namespace {

struct LevelRange {
    int first, last;  // levels, inclusive
    std::initializer_list<int> entries;
};

void appendLevels(ThemeProductList& list, std::initializer_list<LevelRange> ranges) {
    for (const LevelRange& r : ranges)
        for (int level = r.first; level <= r.last; ++level) list.emplace_back(r.entries);
}

}  // namespace

void Globals::SetAllProduct() {
    appendLevels(Theme1_ProductList, {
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

void Globals::SetAllProductTheme2() {
    appendLevels(Theme2_ProductList, {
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
        Theme2_ProductList.push_back({1, 2, 3, 4, 5, 6, 7, level % 2 == 0 ? 8 : 9});
}

void Globals::SetAllProductTheme3() {
    appendLevels(Theme3_ProductList, {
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

void Globals::SetAllProductTheme4() {
    appendLevels(Theme4_ProductList, {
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
