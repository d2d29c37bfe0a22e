// The home kitchen's product tables, one per level, known to scenes and scripts as
// "Globals.Theme3_ProductList".
#pragma once
#include "core/Globals.h"

namespace HomeProducts {

inline constexpr int kTheme = 3;
extern kv::PerWorld<ThemeProductList> levels;
// Appends the 30 level tables (ThemeDescription::buildProducts).
void build();

}  // namespace HomeProducts
