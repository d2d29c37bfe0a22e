// Writing a theme's product tables: level ranges that share one table. A level whose table holds a
// single number is the level where that product is introduced.
#pragma once
#include <initializer_list>

#include "core/Globals.h"

namespace ThemeProducts {

struct LevelRange {
    int first, last;  // levels, inclusive
    std::initializer_list<int> entries;
};

inline void appendLevels(ThemeProductList& list, std::initializer_list<LevelRange> ranges) {
    for (const LevelRange& r : ranges)
        for (int level = r.first; level <= r.last; ++level) list.emplace_back(r.entries);
}

// Registers a kitchen's product tables among the statics of Globals under the name that scenes and
// scripts know them by (the kitchen's folder gives it), ranked by the theme's number. For a static initialiser
// of the file that defines the tables.
template <class List>
bool registerList(int theme, const char* name, kv::PerWorld<List>* list) {
    kv::addStaticField("Globals", Globals::kProductListsPlace, theme, name, list);
    return true;
}

}  // namespace ThemeProducts
