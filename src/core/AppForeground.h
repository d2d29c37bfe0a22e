// Whether the player's next return to the app shows an app-open advertisement. Whatever sends the
// player out of the app itself (a store page, the share sheet, an advert) clears appInBackground
// first, so that coming back shows none. The scene flow (menus/SceneFlow.h) reads both flags and
// registers them under the names the scenes and scripts know: LevelLoad.appInBackground and
// Openscript.flag.
#pragma once
#include "platform/per_world.h"

struct AppForeground {
    static inline kv::PerWorld<bool> appInBackground{true};  // true: the next return shows an app-open advert
    static inline kv::PerWorld<bool> firstAdDue{true};       // true until the run's first app-open advert was asked for
};
