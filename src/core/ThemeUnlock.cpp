#include "core/ThemeUnlock.h"

#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "core/ThemeDescription.h"
#include "platform/engine.h"

void ThemeUnlock::afterWonLevel() {
    const int theme = Globals::currentTheme;
    if (Globals::currentLavel < Globals::maxAllowedLevel) return;
    const ThemeDescription* played = ThemeDescription::find(theme);
    if (!played || played->unlocksTheme == 0) return;
    // Missing, the key reads as the theme screen's start value: only the first theme is open.
    if (theme != kv::Store::getInt(StoreKeys::maxUnlockTheme, 1)) return;
    newThemeUnlocked = true;
    kv::Store::setInt(StoreKeys::maxUnlockTheme, played->unlocksTheme);
}
