// After the last level of the newest unlocked theme, the theme it names (its description's
// unlocksTheme) opens. Every way out of a won last level applies it (the result panel's Home,
// Replay, Next and Shop, the congratulation card's Home); once applied it changes nothing more, as
// the played theme is then no longer the newest. The theme screen shows the news once, the next
// time it opens.
#pragma once
#include "platform/per_world.h"

struct ThemeUnlock {
    // Set when a theme has just opened; the theme screen registers it as
    // ThemeSelectionController.isNewThemeUnlocked and clears it once it has told the player.
    static inline kv::PerWorld<bool> newThemeUnlocked{false};

    // The rule, for the level being played (Globals::currentTheme, Globals::currentLavel).
    static void afterWonLevel();
};
