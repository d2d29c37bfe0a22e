// Game-wide state that lives for the whole run of the app: what is being played, the balances
// mirrored from the settings store, the sound flag, and (registered by the kitchens) the themes'
// product tables.
//
// A plain holder of statics, attached to no scene object. Each value is copied from the store by
// the screen that needs it and written back by the screen that changes it; nothing loads it all.
#pragma once
#include <string>
#include <vector>

#include "platform/fields.h"

// One table per level of a theme: product numbers (product id + 1), repeated entries weigh more.
using ThemeProductList = std::vector<std::vector<int>>;

class Globals {
public:
    static kv::PerWorld<int> _maxUnlockedLevel;   // highest unlocked global level number (30 x (theme - 1) + level)
    static kv::PerWorld<int> currentLavel;        // level being played, 1 to 30 within its theme
    static kv::PerWorld<int> currentTheme;        // 1 restaurant, 2 sea beach, 3 home, 4 bakery
    static kv::PerWorld<float> _totalGameCoin;    // mirror of "gameCoin"
    static kv::PerWorld<float> _totalGameGems;    // mirror of "gameGems"
    static kv::PerWorld<float> customerPatience;  // bought extra patience in seconds, mirror of "customerpatience"
    static kv::PerWorld<int> maxAllowedLevel;     // levels in a theme
    static kv::PerWorld<bool> isSoundOn;
    static kv::PerWorld<std::string> prevSceneName;  // where the upgrade page goes back to
    static kv::PerWorld<int> prevDemand;          // product id of the last wish accepted for any customer

    static constexpr int kLevelsPerTheme = 30;

    // The statics' place of the themes' product tables: each kitchen's folder keeps its own table
    // and registers it here, ranked by its theme number (ThemeProducts::registerList).
    static constexpr const char* kProductListsPlace = "productLists";

    // Builds a registered theme's product tables (ThemeDescription::buildProducts): its 30 level
    // tables appended in level order. A theme chosen twice holds two copies; only the first 30
    // entries are ever looked up. Other numbers build nothing.
    static void buildProductList(int theme);

    // The table of a registered theme's list for a level (1 to 30), or null when it has not been built.
    static const std::vector<int>* productTable(int theme, int level);
    static ThemeProductList* productList(int theme);

    // The play scene of a theme, as its description names it; null for a theme nobody registered.
    static const char* playScene(int theme);

    // 30 x (theme - 1) + level.
    static int globalLevelNumber(int theme, int level) { return kLevelsPerTheme * (theme - 1) + level; }

    static void bindFields(kv::FieldBinder<kv::Component>& b);
};
