// Every settings-store key the game reads or writes, in one place. Keys are case-sensitive; built
// keys append numbers in plain decimal. Flags are ints where 1 means set; balances are floats.
#pragma once
#include <string>

namespace StoreKeys {

// ---- progress
inline const std::string UnlockLevel = "UnlockLevel";        // int, global level number
inline const std::string maxUnlockTheme = "maxunlocktheme";  // int, 1 to 4
inline const std::string gameMode = "gameMode";              // string: "CAREER", "FREEPLAY", "LIMITED_CUSTOMER"
inline const std::string showIndicator = "showindicator";    // int flag
inline const std::string levelNoSea = "levelnosea";          // int, last level button pressed
inline std::string maxUnlockLevel(int theme) { return "maxUnlockLevel" + std::to_string(theme); }
inline std::string star(int theme, int level) {
    return "star_" + std::to_string(theme) + "_" + std::to_string(level);
}
// No separator between the word and the theme number.
inline std::string levelScore(int theme, int level) {
    return "levelscore" + std::to_string(theme) + "_" + std::to_string(level);
}

// ---- first-time tutorials: "firstburger", "firsthotdog" and the rest, stored as 1 once the
// tutorial's order has been served. Each key is written in its tutorial row in the level driver
// (src/level/MainGameController.cpp), next to the level and the message it belongs to.

// Int flag: the recipe card of plate dish `product` of `theme` has been shown (or its tutorial
// taught it), so it is not shown again.
inline std::string recipeCardShown(int theme, int product) {
    return "recipecard" + std::to_string(theme) + "_" + std::to_string(product);
}

// ---- balances and purchases
inline const std::string gameCoin = "gameCoin";                  // float
inline const std::string gameGems = "gameGems";                  // float
inline const std::string customerPatience = "customerpatience";  // float, seconds
inline const std::string customerPatienceIndex = "customerpatienceindex";  // int
inline const std::string playerMoney = "PlayerMoney";            // int, shop balance
inline const std::string canUseCandy = "canUseCandy";            // int flag
inline const std::string careerLevelID = "careerLevelID";
inline const std::string careerPrize = "careerPrize";
inline const std::string careerGoalBallance = "careerGoalBallance";
inline const std::string careerAvailableTime = "careerAvailableTime";
inline const std::string availableProducts = "availableProducts";
inline const std::string userLevelAdvance = "userLevelAdvance";
inline std::string careerProduct(int i) { return "careerProduct_" + std::to_string(i); }
inline std::string shopItem(int n) { return "shopItem-" + std::to_string(n); }

// ---- kitchen and interior
inline std::string itemProgress(int id) { return "Item_" + std::to_string(id) + "_progress"; }
inline const std::string chairModelNo = "Chair_Model_No";
inline const std::string tvModelNo = "TV_Model_No";
inline const std::string speakerModelNo = "Speaker_Model_No";

// ---- settings
inline const std::string soundState = "soundstate";            // int: 1 = off, 0 = on
inline const std::string currentLanguage = "currentlanguage";  // string language code
inline const std::string age = "AGE";                          // int, year entered at the age gate
inline const std::string msgCounter = "msgcounter";            // int

}  // namespace StoreKeys
