// The designer's report from the measured plays: per kitchen and level the win rates, the money
// to spare and the stars of both model players, with and without purchases; the purchases and
// when they are made; and the bounds the curve is designed to, each said to hold or not.
#pragma once
#include <string>
#include <vector>

#include "curve_data.h"

namespace curve {

// The figures of one kitchen's level for one player in one economy, over the seeds.
struct LevelFigures {
    int plays = 0;
    double winRate = 0, threeStarRate = 0;
    double marginMin = 0, marginMedian = 0;  // money ÷ target
    double patienceMedian = 0;               // bought seconds the level was played with
    double secondsMedian = 0;
};

struct Bound {
    std::string what;
    bool holds = false;
    std::string figure;  // what was measured, or where it fails
};

class CurveReport {
public:
    CurveReport(const Measured& measured, int seeds);

    const std::vector<int>& kitchens() const { return kitchens_; }
    int seeds() const { return seeds_; }
    int levels(int theme) const;
    std::string target(int theme, int level) const;  // the scene's, or the range seen in play
    LevelFigures figures(Economy e, Player p, int theme, int level) const;
    // The checks of the designed curve, in the economy with purchases.
    std::vector<Bound> bounds() const;
    // The shape the test suite guards on a few seeds, with purchases: in every map kitchen the
    // skilled player wins every play, the careless one most plays of the first five levels and
    // fewer than half of the last five.
    std::vector<Bound> shape() const;
    int disagreements() const;  // result lines the store contradicts, in every run

    // docs/curve.md: `plots` maps each kitchen to its picture's path relative to the document
    // (empty when there is none).
    std::string markdown(const std::vector<std::pair<int, std::string>>& plots) const;

private:
    std::vector<const Play*> playsOf(Economy e, Player p, int theme, int level) const;
    std::string purchasesTable() const;
    std::string kitchenTable(Economy e, int theme) const;

    const Measured& m_;
    int seeds_;
    std::vector<int> kitchens_;
};

// A kitchen's name in the report ("Restaurant", ..., "Career items").
std::string kitchenName(int theme);

}  // namespace curve
