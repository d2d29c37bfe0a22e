// The plays behind the curve report, run in a worker process (the game's statics allow one game
// per process): the model players through the binary's own autoplayer, level by level, each line
// checked against what the store holds after it.
#pragma once
#include <iosfwd>
#include <utility>
#include <vector>

#include "curve_data.h"

namespace curve {

// (theme, levels) in the order a player meets them; the mode flow's career items are the kitchen
// ModeFlowLevel::kKitchenTheme.
using Kitchens = std::vector<std::pair<int, int>>;

// Levels 1 to `levels` of one kitchen, each from an empty store: no purchases.
int playWithoutPurchases(Player player, int seed, int theme, int levels, std::ostream& out);

// Every kitchen's levels in the given order in one store, as one player's game: before each level
// the coins earned so far buy what the shopper buys (see Shopper), and each purchase is a line.
int playWithPurchases(Player player, int seed, const Kitchens& kitchens, std::ostream& out);

// Each kitchen's level count, then each level's scene values; then what the upgrade screens sell,
// in the order the shopper buys it.
int writeLevelValues(const std::vector<int>& themes, std::ostream& out);

}  // namespace curve
