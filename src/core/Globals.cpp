/*
 * Holds the game-wide statics and answers questions about a theme by its number. The lookups go
 * through ThemeDescription::find, so an unregistered number yields null or builds nothing. The
 * product tables start empty: buildProductList has to run a theme's builder before productTable
 * can find a level in them.
 */
#include "core/Globals.h"

#include "core/ThemeDescription.h"

int Globals::_maxUnlockedLevel = 0;
int Globals::currentLavel = 0;
int Globals::currentTheme = 1;
float Globals::_totalGameCoin = 0;
float Globals::_totalGameGems = 0;
float Globals::customerPatience = 0;
int Globals::maxAllowedLevel = 30;
bool Globals::isSoundOn = true;
std::string Globals::prevSceneName;
int Globals::prevDemand = 1000;
ThemeProductList Globals::Theme1_ProductList;
ThemeProductList Globals::Theme2_ProductList;
ThemeProductList Globals::Theme3_ProductList;
ThemeProductList Globals::Theme4_ProductList;

// The pointer is into the registered description's own string; an empty scene name gives null as
// well.
const char* Globals::playScene(int theme) {
    const ThemeDescription* d = ThemeDescription::find(theme);
    return d && !d->playScene.empty() ? d->playScene.c_str() : nullptr;
}

ThemeProductList* Globals::productList(int theme) {
    const ThemeDescription* d = ThemeDescription::find(theme);
    return d ? d->products : nullptr;
}

// Level 1 reads entry 0 and level 30 entry 29; an empty list gives null for every level. The
// result points into the list, so don't keep it across another build of the theme, which may move
// the tables.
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
        .staticField("Theme1_ProductList", &Theme1_ProductList)
        .staticField("Theme2_ProductList", &Theme2_ProductList)
        .staticField("Theme3_ProductList", &Theme3_ProductList)
        .staticField("Theme4_ProductList", &Theme4_ProductList);
}

KV_REGISTER_STATICS(Globals)
