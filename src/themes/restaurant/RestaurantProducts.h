// The restaurant's product tables, one per level, known to scenes and scripts as
// "Globals.Theme1_ProductList".
#pragma once
#include "core/Globals.h"

namespace RestaurantProducts {

inline constexpr int kTheme = 1;
extern kv::PerWorld<ThemeProductList> levels;
// Appends the 30 level tables (ThemeDescription::buildProducts).
void build();

}  // namespace RestaurantProducts
