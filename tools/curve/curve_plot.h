// The report's pictures: per kitchen, the win rate of both model players per level (with and
// without purchases) above, and their money ÷ target per level below. Drawn by gnuplot (the
// Debian package, installed by scripts/install-deps.sh --curve) from a data file written here.
#pragma once
#include <string>

#include "curve_report.h"

namespace curve {

// Writes the PNG at `path` (its folder is made); false with a message when it cannot.
bool writePlot(const CurveReport& report, int theme, const std::string& path, std::string& err);

}  // namespace curve
