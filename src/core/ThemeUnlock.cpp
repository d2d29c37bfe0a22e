#include "core/ThemeUnlock.h"

#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "platform/engine.h"

void ThemeUnlock::afterWonLevel() {
    const int theme = Globals::currentTheme;
    if (Globals::currentLavel < Globals::maxAllowedLevel) return;
    // Missing, the key reads as the theme screen's start value: only the first theme is open.
    if (theme != kv::Store::getInt(StoreKeys::maxUnlockTheme, 1) || theme > 3) return;
    newThemeUnlocked = true;
    kv::Store::setInt(StoreKeys::maxUnlockTheme, theme + 1);
}
