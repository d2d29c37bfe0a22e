// What the shared game code knows of a theme's kitchen, told by the theme itself: each folder under
// src/themes/ registers one description (KV_REGISTER_THEME), found by theme number. The level
// driver, customers, plates, the wish picture and the autoplayer ask it instead of testing the
// theme number, so that a new kitchen is a new folder and a kitchen fragment (docs/kitchens.md).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "platform/math.h"
#include "platform/object.h"

class HelpHandController;
class IngredientsController;
namespace kv {
class KitchenPlayer;
}

// A first-time tutorial of a theme: the level it sits on, the key stored once its order is served,
// the presenter's message, what is switched off at set-up, and the hand started by the start button.
struct TutorialRow {
    using HandAction = void (HelpHandController::*)();
    int level = 0;
    const char* key = "";
    const char* message = "";  // string table key of the presenter's message
    HandAction setUp = nullptr;              // a collider switch of the hand, or none
    std::vector<const char*> hideObjects;    // kitchen objects hidden at set-up, by name
    const char* itemName = nullptr;          // null: the presenter's message only, no hand
    HandAction handRoutine = nullptr;
};

// How a customer compares a plate's ingredient ids with a wished dish's recipe.
enum class PlateMatching {
    InOrder,   // the same ids in the same order
    AnyOrder,  // the same number of ids, each one in the recipe
    NoPlates,  // everything is handed over singly; customers keep no recipes
};

// The first ingredient a plate accepts, and the dish it then becomes.
struct PlateStarter {
    int ingredientId;
    const char* dish;
};

using ProductRefs = std::vector<kv::ObjectRef>;

struct ThemeDescription {
    int number = 0;         // 1 restaurant, 2 sea beach, 3 home, 4 bakery; tests add their own
    std::string playScene;  // the scene a level button loads

    // ---- the shell: where the theme's levels are chosen, its card, and what it opens
    // Its level map, opened from its card on the theme screen. A kitchen without a map (the mode
    // flow's) is on no card.
    std::string mapScene;
    // Where the theme screen's card list glides to when this is the newest open theme (0 to 1).
    float cardScroll = 0;
    // The theme its last level opens once won (0: none).
    int unlocksTheme = 0;
    // Its card on the theme screen: a fragment (a path from the asset root, or absolute) holding
    // two templates, "Theme" + number (the card, which opens the map) and "Grid" + number (the
    // level-list button under it). The screen lays the cards out in theme order.
    std::string cardFragment;
    // Its own looks (a file of "looks" from the asset root, or absolute), read after the shared art
    // catalogue; empty: the kitchen draws with shared looks only.
    std::string looksFile;
    // The theme screen's named theme buttons that pick this theme (their handlers, as the scenes
    // bind them), and the scene each one opens.
    struct ScreenButton {
        const char* handler;
        std::string scene;
    };
    std::vector<ScreenButton> themeScreenButtons;
    // The lock note's text for "win level N of this kitchen" (a string table key with the level as
    // its argument), shown on the first level of the theme after it; null: none.
    const char* winLevelText = nullptr;
    // The help pages shown once per installation, before the first level started from the map
    // (empty: none).
    std::string helpScene;

    // The theme's product tables (one per level; see Globals) and how they are built.
    kv::PerWorld<ThemeProductList>* products = nullptr;
    void (*buildProducts)() = nullptr;
    int productCount = 0;  // product ids 0 to productCount - 1

    // (Its customers' product templates and wish pictures are the shared ones unless the kitchen
    // registers its own: CustomerController::addKitchenProducts.)
    // Wish pictures of plate dishes and of single items are flat models laid face up to the
    // camera; single-item pictures may be drawn smaller.
    bool dishPicturesFaceUp = false;
    bool itemPicturesFaceUp = false;
    float itemPictureScale = 1;

    // Plates: the matching rule, the first pieces a plate takes, the recipes whose finished dish a
    // plate shows (their numbers, as the kitchen registered them: PlateController::addRecipe, in
    // the order a plate compares them), and the height of its first piece above the plate.
    PlateMatching plateMatching = PlateMatching::InOrder;
    std::vector<PlateStarter> plateStarters;
    std::vector<int> plateRecipes;
    float plateStackBase = 0;
    // The raw pieces a raw dispenser makes (null: its ingredientsArray).
    ProductRefs IngredientsController::*rawPieces = nullptr;

    // A tutorial keeps one serving plate: plates are named platePrefix + 1, 2, ... in their order,
    // and the one at tutorialPlate (0-based) stays; -1 keeps every plate.
    std::string platePrefix;
    int tutorialPlate = -1;
    std::vector<TutorialRow> tutorialRows;

    // The level label shows the global level number (30 x (theme - 1) + level), or the level.
    bool levelLabelShowsGlobalNumber = true;
    // A win raises the level maps' unlock counters ("UnlockLevel", "maxUnlockLevel" + theme). A
    // kitchen played outside the maps (the mode flow's) opens none of their levels.
    bool opensMapLevels = true;
    // The colour of a paying customer's "+ N Tips" caption.
    kv::Color tipColour{1, 0, 1, 1};

    // The autoplayer's knowledge of this kitchen; null while it has none.
    std::unique_ptr<kv::KitchenPlayer> (*makePlayer)() = nullptr;

    const TutorialRow* tutorialRowFor(int level) const;

    // The description of a theme number, or null when no theme of that number is registered.
    static const ThemeDescription* find(int theme);
    // The description of Globals::currentTheme; a number nobody registered reads as a kitchen
    // with no products, no plates rules beyond the defaults and no tutorials.
    static const ThemeDescription& current();
    // Every registered theme, by number.
    static std::vector<const ThemeDescription*> all();
    // The theme of a card (one with a map), or null.
    static const ThemeDescription* onCard(int theme);
    // The first theme with a map: the one the main menu's Play and the first start open.
    static const ThemeDescription& first();
    // The highest number of a theme with a map (0: none): the career's last kitchen.
    static int lastOnCard();
    // The theme with a map whose play scene this is, or null.
    static const ThemeDescription* playedIn(const std::string& scene);
    // The theme a level map's button of this global level number starts (30 levels per theme, in
    // theme order); a number of no theme with a map starts the first.
    static const ThemeDescription& ofGlobalLevel(int globalLevel);
    // The theme the theme screen's button of this handler picks, and the scene it opens; or null.
    static const ThemeDescription* pickedBy(const std::string& handler, std::string& scene);
    // Whether this scene is some theme's help pages.
    static bool isHelpScene(const std::string& scene);
    // Adds a theme; a second theme of the same number is refused (false).
    static bool add(ThemeDescription description);
};

// In one .cpp file of a theme folder: KV_REGISTER_THEME(makeRestaurantTheme), where
// `ThemeDescription makeRestaurantTheme()` fills in the theme's description.
#define KV_REGISTER_THEME(factory) \
    [[maybe_unused]] static const bool kv_registered_theme_##factory = ::ThemeDescription::add(factory());
