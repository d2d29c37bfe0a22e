// Panels of which one at a time is on screen in a World (the store's notices, the share sheet's
// panel): while one is shown it is its class's `onScreen` (registered as CLASS.onScreen, so the
// state dump and scripts see it), and it lets go of that when it goes.
#pragma once
#include "object.h"
#include "per_world.h"

namespace kv {

template <class Panel>
class OneOnScreen {
public:
    static inline PerWorld<CompRef<Panel>> onScreen;

protected:
    void claimScreen() { onScreen = static_cast<Panel&>(*this).objectRef(); }
    void releaseScreen() {
        if (onScreen->get() == static_cast<Panel*>(this)) onScreen.get() = {};
    }
};

}  // namespace kv
