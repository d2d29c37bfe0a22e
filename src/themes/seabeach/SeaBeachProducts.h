// The sea beach's product tables, one per level, known to scenes and scripts as
// "Globals.Theme2_ProductList".
#pragma once
#include "core/Globals.h"

namespace SeaBeachProducts {

inline constexpr int kTheme = 2;
extern kv::PerWorld<ThemeProductList> levels;
// Appends the 30 level tables (ThemeDescription::buildProducts).
void build();

}  // namespace SeaBeachProducts
