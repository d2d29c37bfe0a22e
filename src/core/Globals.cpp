/*
 * Defines the game-wide values with their starting contents and answers questions about a theme by
 * looking up its ThemeDescription. productTable goes through productList to reach the theme's
 * list, which must have been filled first, as buildProductList does through the description.
 * bindFields registers the values by name.
 */
#include "core/Globals.h"

#include "core/ThemeDescription.h"

kv::PerWorld<int> Globals::_maxUnlockedLevel{0};
kv::PerWorld<int> Globals::currentLavel{0};
kv::PerWorld<int> Globals::currentTheme{1};
kv::PerWorld<float> Globals::_totalGameCoin{0};
kv::PerWorld<float> Globals::_totalGameGems{0};
kv::PerWorld<float> Globals::customerPatience{0};
kv::PerWorld<int> Globals::maxAllowedLevel{30};
kv::PerWorld<bool> Globals::isSoundOn{true};
kv::PerWorld<std::string> Globals::prevSceneName;
kv::PerWorld<int> Globals::prevDemand{1000};

// An empty scene name counts as none, so callers need to test only for null.
const char* Globals::playScene(int theme) {
    const ThemeDescription* d = ThemeDescription::find(theme);
    return d && !d->playScene.empty() ? d->playScene.c_str() : nullptr;
}

ThemeProductList* Globals::productList(int theme) {
    const ThemeDescription* d = ThemeDescription::find(theme);
    return d && d->products ? &d->products->get() : nullptr;
}

// Levels count from 1 and entries from 0: level 3 reads entry 2, while level 0 or one past the
// list's end gives null. The pointer aims into the list, so it must not be kept while tables are
// appended, which may move them.
const std::vector<int>* Globals::productTable(int theme, int level) {
    const ThemeProductList* list = productList(theme);
    if (!list || level < 1 || level > static_cast<int>(list->size())) return nullptr;
    return &(*list)[level - 1];
}

void Globals::buildProductList(int theme) {
    if (const ThemeDescription* d = ThemeDescription::find(theme); d && d->buildProducts) d->buildProducts();
}

void Globals::bindFields(kv::FieldBinder<kv::Component>& b) {
    b.staticField("_maxUnlockedLevel", &_maxUnlockedLevel)
        .staticField("currentLavel", &currentLavel)
        .staticField("currentTheme", &currentTheme)
        .staticField("_totalGameCoin", &_totalGameCoin)
        .staticField("_totalGameGems", &_totalGameGems)
        .staticField("customerPatience", &customerPatience)
        .staticField("maxAllowedLevel", &maxAllowedLevel)
        .staticField("isSoundOn", &isSoundOn)
        .staticField("prevSceneName", &prevSceneName)
        .staticField("prevDemand", &prevDemand)
        .staticPlace(kProductListsPlace);
}

KV_REGISTER_STATICS(Globals)
