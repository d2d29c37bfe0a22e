// The mode flow's kitchen (menus/ModeFlowLevel, the scene "Game-c#"): a theme number of its own, so
// that its product tables, stars and scores never mix with a map theme's. The theme folder whose
// kitchen that scene shows registers a description under this number.
#pragma once
#include "core/Globals.h"

struct ModeFlowKitchen {
    static constexpr int kTheme = 9;
    static inline kv::PerWorld<ThemeProductList> products;  // its level tables, filled by the mode flow per level
};
