#include "core/LevelUnlocks.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "core/ThemeDescription.h"
#include "platform/engine.h"

int LevelUnlocks::lastLevel() { return Globals::kLevelsPerTheme * ThemeDescription::lastOnCard(); }

int LevelUnlocks::newestGlobal() {
    return std::clamp(kv::Store::getInt(StoreKeys::UnlockLevel, 1), 1, lastLevel() + 1);
}

int LevelUnlocks::openIn(int theme) {
    const int perTheme = Globals::kLevelsPerTheme;
    const int fromGlobal = std::clamp(newestGlobal() - perTheme * (theme - 1), 0, perTheme + 1);
    // 1 is what a list stores when it opens on an empty store: it opens nothing by itself.
    const int own = kv::Store::getInt(StoreKeys::maxUnlockLevel(theme), 0);
    return std::max(fromGlobal, own >= 2 ? std::min(own, perTheme + 1) : 0);
}

int LevelUnlocks::recordWin(int theme, int level) {
    int newest = newestGlobal();
    if (Globals::globalLevelNumber(theme, level) == newest && newest <= lastLevel()) {
        ++newest;
        kv::Store::setInt(StoreKeys::UnlockLevel, newest);
    }
    const std::string own = StoreKeys::maxUnlockLevel(theme);
    if (kv::Store::getInt(own, 0) < level + 1) kv::Store::setInt(own, level + 1);
    return newest;
}

// One text per kitchen, told by the kitchen: a kitchen's name takes its own form in a sentence in
// most languages.
kv::LocalText LevelUnlocks::whatOpens(int theme, int level) {
    const int before = Globals::globalLevelNumber(theme, level) - 1;
    const int t = (before - 1) / Globals::kLevelsPerTheme + 1;
    const ThemeDescription* d = before >= 1 ? ThemeDescription::onCard(t) : nullptr;
    if (!d || !d->winLevelText) return {};
    return {{d->winLevelText}, {std::to_string(before - Globals::kLevelsPerTheme * (t - 1))}};
}
