// The bakery's product tables, one per level, known to scenes and scripts as
// "Globals.Theme4_ProductList".
#pragma once
#include "core/Globals.h"

namespace BakeryProducts {

inline constexpr int kTheme = 4;
extern kv::PerWorld<ThemeProductList> levels;
// Appends the 30 level tables (ThemeDescription::buildProducts).
void build();

}  // namespace BakeryProducts
