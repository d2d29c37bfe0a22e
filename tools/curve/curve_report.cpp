/*
 * Turns the measured plays into the designer's Markdown report and into lists of yes-or-no checks
 * on the difficulty curve. Everything rests on figures(), which gathers one player's plays of one
 * level in one economy into rates, margins and medians. The helper share() pools those rates over
 * a range of levels, and bounds() and shape() compare the results with fixed limits. The tables
 * print the same figures level by level, and markdown() joins the checks, the purchases and the
 * kitchens' tables into one document. Nothing is cached: each request scans the measured data
 * again, and the report holds only a reference to that data.
 */
#include "curve_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace curve {

namespace {

// The loops over map kitchens in bounds() and shape() skip this theme, and bounds() checks it
// separately after its loop.
constexpr int kCareerTheme = 9;  // the mode flow's kitchen: its levels are the career items

// The designed curve's bounds.
constexpr double kSkilledSpare = 1.05;        // the skilled player's money ÷ target, at the least
// The sentences in bounds() and shape() spell out these level ranges and limits by hand, so a
// changed constant needs its sentences changed with it.
constexpr int kFirstLevels = 5;               // levels 1-5 ...
constexpr double kCarelessFirstWins = 0.90;   // ... the careless player wins at least this share of
constexpr int kLastLevels = 5;                // levels 26-30 ...
constexpr double kCarelessLastWins = 0.35;    // ... at most this share of
// Measured in points of win rate, not as a fraction of the trend: after a mean of 90 % the lowest
// rate that still holds is 60 %.
constexpr double kMostBelowTrend = 0.30;      // no careless win rate this far below the three before it
constexpr int kStarsFrom = 20;                // from level 20 on, three stars for ...
constexpr double kSkilledThreeStars = 0.70;   // ... at least this share of skilled plays
constexpr double kCarelessThreeStars = 0.30;  // ... at most this share of careless plays
constexpr int kCareerEnds = 3;                // the first and last three career items
constexpr double kCarelessCareerLastWins = 0.40;

// Takes its own copy because it sorts, so the caller's order stays as it was. An even count gives
// the mean of the two middle values: 0.9, 1.1, 1.2 and 1.4 give 1.15. An empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Rounds for display only. The bounds compare the unrounded numbers, so a margin of 1.046 is
// printed as 1.05 and still misses a limit of 1.05.
std::string fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string percent(double share) { return fixed(share * 100, 0) + " %"; }

// The pooled share of a player's plays of levels [from, to] that pass `test`.
template <class Test>
double share(const CurveReport& r, Economy e, Player p, int theme, int from, int to, Test test) {
    // Each level's rate is weighted by its number of plays, so the result is a share of plays and
    // not a mean of levels. A level with 10 plays at 0.9 and one with 5 plays at 0.6 give (9 + 3)
    // / 15 = 0.8, where the plain mean would be 0.75. Levels without plays add nothing to either
    // sum.
    double passed = 0, plays = 0;
    for (int level = from; level <= to; ++level) {
        const LevelFigures f = r.figures(e, p, theme, level);
        passed += test(f) * f.plays;
        plays += f.plays;
    }
    // No plays in the whole range gives 0 instead of a division by zero.
    return plays > 0 ? passed / plays : 0;
}

}  // namespace

// A theme without a name here still gets a usable heading from its number, such as "Kitchen 5".
std::string kitchenName(int theme) {
    switch (theme) {
        case 1: return "Restaurant";
        case 2: return "Sea beach";
        case 3: return "Home";
        case 4: return "Bakery";
        case kCareerTheme: return "Career items";
        default: return "Kitchen " + std::to_string(theme);
    }
}

// Only a reference to the measured data is kept, so that data must outlive the report. The order
// of levelCounts becomes the order of the kitchens in the checks and in the document.
CurveReport::CurveReport(const Measured& measured, int seeds) : m_(measured), seeds_(seeds) {
    for (const auto& [theme, count] : m_.levelCounts) kitchens_.push_back(theme);
}

int CurveReport::levels(int theme) const {
    for (const auto& [t, count] : m_.levelCounts)
        if (t == theme) return count;
    // An unknown theme has 0 levels, so loops from level 1 up to this count do not run for it.
    return 0;
}

// The pointers lead into the measured plays themselves and hold only while that list is neither
// changed nor destroyed.
std::vector<const Play*> CurveReport::playsOf(Economy e, Player p, int theme, int level) const {
    std::vector<const Play*> out;
    for (const Play& play : m_.plays)
        if (play.economy == e && play.player == p && play.theme == theme && play.level == level) out.push_back(&play);
    return out;
}

// Takes in the plays of both players and both economies, since purchases or runs may have met
// different targets. The set is sorted, so its first and last elements are the lowest and highest
// target.
std::string CurveReport::target(int theme, int level) const {
    std::set<float> seen;
    for (const Play& play : m_.plays)
        if (play.theme == theme && play.level == level) seen.insert(play.target);
    if (seen.empty()) return "-";
    const std::string low = fixed(*seen.begin(), 0), high = fixed(*seen.rbegin(), 0);
    // Compares the rounded texts, not the numbers: targets of 199.6 and 200.2 both read 200 and
    // are shown as one value, not as a range.
    return low == high ? low : low + "–" + high;
}

LevelFigures CurveReport::figures(Economy e, Player p, int theme, int level) const {
    LevelFigures f;
    std::vector<double> margins, patience, seconds;
    int wins = 0, threeStars = 0;
    for (const Play* play : playsOf(e, p, theme, level)) {
        ++f.plays;
        wins += play->won;
        // Stars count only on a won play, and the rate is later divided by all plays, lost ones
        // included. With 10 plays, 8 won and 6 of those with three stars, the rate is 60 %, not 75
        // %.
        threeStars += play->won && play->stars >= 3;
        // A target of zero or less gives a margin of 0 instead of a division by zero.
        margins.push_back(play->target > 0 ? play->money / play->target : 0);
        patience.push_back(play->patience);
        seconds.push_back(play->seconds);
    }
    // Must come before the divisions and before min_element, whose result may not be read for an
    // empty list. The caller gets all zeros and can tell by plays being 0.
    if (f.plays == 0) return f;
    f.winRate = static_cast<double>(wins) / f.plays;
    f.threeStarRate = static_cast<double>(threeStars) / f.plays;
    f.marginMin = *std::min_element(margins.begin(), margins.end());
    f.marginMedian = median(margins);
    f.patienceMedian = median(patience);
    f.secondsMedian = median(seconds);
    return f;
}

// Counts over both economies and both players, unlike the other checks, which look only at the
// runs with purchases.
int CurveReport::disagreements() const {
    int n = 0;
    for (const Play& p : m_.plays) n += !p.agrees;
    return n;
}

std::vector<Bound> CurveReport::bounds() const {
    const Economy e = Economy::Bought;
    std::vector<Bound> out;
    auto add = [&](std::string what, bool holds, std::string figure) {
        out.push_back({std::move(what), holds, std::move(figure)});
    };
    for (int theme : kitchens_) {
        if (theme == kCareerTheme) continue;
        const std::string name = kitchenName(theme);
        const int n = levels(theme);

        // The skilled player wins every level with money to spare.
        double worst = 1e9;
        int worstLevel = 0;
        // The lowest margin of any seed on any level decides, so a single poor play fails the
        // kitchen. Level minima of 1.30, 1.08 and 1.04 give 1.04 at level 3, below the limit. On a
        // tie the earlier level is named.
        for (int level = 1; level <= n; ++level) {
            const LevelFigures f = figures(e, Player::Skilled, theme, level);
            if (f.plays && f.marginMin < worst) {
                worst = f.marginMin;
                worstLevel = level;
            }
        }
        add(name + ": the skilled player wins every level on every seed with ≥ 5 % to spare", worst >= kSkilledSpare,
            "least money ÷ target " + fixed(worst, 2) + " (level " + std::to_string(worstLevel) + ")");

        const auto wins = [](const LevelFigures& f) { return f.winRate; };
        const double first = share(*this, e, Player::Careless, theme, 1, kFirstLevels, wins);
        add(name + ": the careless player wins ≥ 90 % of levels 1–5", first >= kCarelessFirstWins, percent(first));
        // The range is counted back from the last level: with 30 levels it starts at 30 - 5 + 1 =
        // 26.
        const double last = share(*this, e, Player::Careless, theme, n - kLastLevels + 1, n, wins);
        add(name + ": the careless player wins ≤ 35 % of levels 26–30", last <= kCarelessLastWins, percent(last));

        // Falling steadily: no level far below the trend of the three before it.
        std::string drops;
        // Level 4 is the first with three levels before it.
        for (int level = 4; level <= n; ++level) {
            double trend = 0;
            for (int k = 1; k <= 3; ++k) trend += figures(e, Player::Careless, theme, level - k).winRate / 3;
            const double now = figures(e, Player::Careless, theme, level).winRate;
            // The tiny allowance keeps rounding in the sum of thirds from failing a drop of
            // exactly 30 points. After rates of 1.0, 0.9 and 0.8 the trend is 0.9: a rate of 0.6
            // passes, while 0.5 is listed as "level 4 50 % after 90 %".
            if (now < trend - kMostBelowTrend - 1e-9)
                drops += (drops.empty() ? "" : ", ") + std::string("level ") + std::to_string(level) + " " + percent(now) +
                         " after " + percent(trend);
        }
        add(name + ": no careless win rate lies > 30 points below the mean of the three levels before it", drops.empty(),
            drops.empty() ? "none" : drops);

        std::string same;
        for (int level = 1; level < n; ++level) {
            const LevelValues *a = nullptr, *b = nullptr;
            for (const LevelValues& v : m_.values)
                if (v.theme == theme) {
                    if (v.level == level) a = &v;
                    if (v.level == level + 1) b = &v;
                }
            // A pair is compared only when values were found for both levels. Equal signatures on
            // levels 7 and 8 are listed as "7 = 8".
            if (a && b && a->signature == b->signature)
                same += (same.empty() ? "" : ", ") + std::to_string(level) + " = " + std::to_string(level + 1);
        }
        add(name + ": no two consecutive levels hold the same values", same.empty(), same.empty() ? "none" : same);

        const auto threeStars = [](const LevelFigures& f) { return f.threeStarRate; };
        const double skilledStars = share(*this, e, Player::Skilled, theme, kStarsFrom, n, threeStars);
        const double carelessStars = share(*this, e, Player::Careless, theme, kStarsFrom, n, threeStars);
        add(name + ": from level 20 on, 3 stars in ≥ 70 % of skilled plays", skilledStars >= kSkilledThreeStars,
            percent(skilledStars));
        add(name + ": from level 20 on, 3 stars in ≤ 30 % of careless plays", carelessStars <= kCarelessThreeStars,
            percent(carelessStars));
    }
    if (const int n = levels(kCareerTheme); n > 0) {
        const auto wins = [](const LevelFigures& f) { return f.winRate; };
        const double first = share(*this, e, Player::Careless, kCareerTheme, 1, kCareerEnds, wins);
        const double last = share(*this, e, Player::Careless, kCareerTheme, n - kCareerEnds + 1, n, wins);
        // Comparing with exactly 1 is sound here: when every play is won each level's rate is
        // exactly 1, so the pooled share is too. One lost play brings it below.
        add("Career items: the careless player wins the first three", first >= 1, percent(first));
        add("Career items: the careless player wins ≤ 40 % of the last three", last <= kCarelessCareerLastWins,
            percent(last));
    }
    const int wrong = disagreements();
    add("Every result line agrees with the store (all runs, both economies)", wrong == 0,
        std::to_string(wrong) + " of " + std::to_string(m_.plays.size()) + " lines disagree");
    return out;
}

// Coarser limits than in bounds(), to suit few seeds. Both comparisons with one half are strict,
// so 5 wins in 10 plays fails either of them.
std::vector<Bound> CurveReport::shape() const {
    const Economy e = Economy::Bought;
    const auto wins = [](const LevelFigures& f) { return f.winRate; };
    std::vector<Bound> out;
    for (int theme : kitchens_) {
        if (theme == kCareerTheme) continue;
        const std::string name = kitchenName(theme);
        const int n = levels(theme);
        const double skilled = share(*this, e, Player::Skilled, theme, 1, n, wins);
        const double first = share(*this, e, Player::Careless, theme, 1, kFirstLevels, wins);
        const double last = share(*this, e, Player::Careless, theme, n - kLastLevels + 1, n, wins);
        out.push_back({name + ": the skilled player wins every play", skilled >= 1, "wins " + percent(skilled)});
        out.push_back({name + ": the careless player wins most plays of levels 1–5", first > 0.5, "wins " + percent(first)});
        out.push_back({name + ": the careless player loses most plays of levels 26–30", last < 0.5, "wins " + percent(last)});
    }
    return out;
}

std::string CurveReport::purchasesTable() const {
    // The levels each chain played since its purchase before (the levels of play a purchase costs).
    std::map<const Purchase*, int> saving;
    // One entry per chain, a chain being one player on one seed. The purchases of a chain must
    // stand in the order they were made, or the differences below come out wrong.
    std::map<std::pair<Player, int>, int> lastBought;
    for (const Purchase& p : m_.purchases) {
        // Inserts 0 only for a chain's first purchase, which is therefore counted from the start
        // of the game. Purchases after 4, 9 and 9 plays give 4, 5 and 0.
        auto it = lastBought.try_emplace({p.player, p.seed}, 0).first;
        // Keyed by the purchase's address, so this loop and the one that reads the map must both
        // go by reference; a copy would have another address and read as 0.
        saving[&p] = p.afterPlays - it->second;
        it->second = p.afterPlays;
    }
    std::ostringstream md;
    md << "| purchase | coins | gems | skilled: bought after levels (median, earliest–latest) · levels of play since "
          "the purchase before (median) | careless: the same |\n|---|---|---|---|---|\n";
    double allCoins = 0, allGems = 0;
    for (const Offer& offer : m_.offers) {
        md << "| " << offer.name << " | " << fixed(offer.coins, 0) << " | " << fixed(offer.gems, 0);
        allCoins += offer.coins;
        allGems += offer.gems;
        for (Player player : {Player::Skilled, Player::Careless}) {
            std::vector<double> after, since;
            for (const Purchase& p : m_.purchases)
                if (p.name == offer.name && p.player == player) {
                    after.push_back(p.afterPlays);
                    since.push_back(saving[&p]);
                }
            md << " | ";
            if (after.empty()) {
                md << "never";
                continue;
            }
            // Sorted for the earliest and latest values taken from its ends; median() sorts a copy
            // of its own.
            std::sort(after.begin(), after.end());
            md << fixed(median(after), 0) << " (" << fixed(after.front(), 0) << "–" << fixed(after.back(), 0) << ") · "
               << fixed(median(since), 0);
            // Relies on a chain buying an offer of a given name at most once, so that entries
            // equal seeds: 7 entries from 10 seeds give "3 seeds never".
            if (static_cast<int>(after.size()) < seeds_) md << "; " << seeds_ - static_cast<int>(after.size()) << " seeds never";
        }
        md << " |\n";
    }
    md << "| everything above | " << fixed(allCoins, 0) << " | " << fixed(allGems, 0) << " | | |\n";
    return md.str();
}

std::string CurveReport::kitchenTable(Economy e, int theme) const {
    std::ostringstream md;
    const bool bought = e == Economy::Bought;
    // The ninth column exists only with purchases. Heading, separator and rows each add it under
    // the same condition and must stay in step, or the Markdown table breaks.
    md << "| L | target | careless wins | skilled wins | skilled money ÷ target (min · median) | careless money ÷ target "
          "(min · median) | 3★ skilled | 3★ careless |"
       << (bought ? " patience bought (median, skilled · careless) |" : "") << "\n|---|---|---|---|---|---|---|---|"
       << (bought ? "---|" : "") << "\n";
    for (int level = 1; level <= levels(theme); ++level) {
        const LevelFigures s = figures(e, Player::Skilled, theme, level);
        const LevelFigures c = figures(e, Player::Careless, theme, level);
        md << "| " << level << " | " << target(theme, level) << " | " << percent(c.winRate) << " | " << percent(s.winRate)
           << " | " << fixed(s.marginMin, 2) << " · " << fixed(s.marginMedian, 2) << " | " << fixed(c.marginMin, 2) << " · "
           << fixed(c.marginMedian, 2) << " | " << percent(s.threeStarRate) << " | " << percent(c.threeStarRate) << " |";
        if (bought) md << " " << fixed(s.patienceMedian, 0) << " s · " << fixed(c.patienceMedian, 0) << " s |";
        md << "\n";
    }
    return md.str();
}

std::string CurveReport::markdown(const std::vector<std::pair<int, std::string>>& plots) const {
    std::ostringstream md;
    md << "# The level curve, measured\n\n"
          "Written by `make curve` (tools/curve/): the skilled model player (`kavro --autoplay`) and the careless one "
          "(`--autoplay --careless`) play every level of the four kitchens and the career items of the mode flow on seeds "
          "1–"
       << seeds_
       << ", in two economies:\n\n"
          "- **with purchases**: one store per seed and player, carried through the game in its order (restaurant, sea "
          "beach, home, bakery, levels 1–30 each, then the career items 1–12). Before each level the coins earned so far "
          "are spent in this order: the next patience step of the upgrade page as soon as the coins cover it (saving for "
          "it otherwise); once every step is bought, the kitchen equipment: the cheapest next step (by coins, then gems) "
          "that coins and gems cover, while one is. Prices are the screens' scene values, paid by the screens' own code;\n"
          "- **no purchases**: each level from an empty store.\n\n"
          "Win rates and star rates are shares of the seeds' plays; money ÷ target is the money made over the level's "
          "target (below 1 is a loss); 3★ counts won plays with three stars.\n\n";

    md << "## Bounds of the designed curve (with purchases)\n\n| bound | holds | measured |\n|---|---|---|\n";
    for (const Bound& b : bounds()) md << "| " << b.what << " | " << (b.holds ? "yes" : "**no**") << " | " << b.figure << " |\n";

    md << "\n## Purchases\n\nWhen each purchase is made, in levels of play since the start of the game (120 map levels, "
          "then the career items).\n\n"
       << purchasesTable();

    for (int theme : kitchens_) {
        md << "\n## " << kitchenName(theme) << "\n\n";
        for (const auto& [t, path] : plots)
            if (t == theme && !path.empty()) md << "![" << kitchenName(theme) << ": win rate and margin per level](" << path << ")\n\n";
        // Each table ends with a line break, so the single one before the next heading leaves the
        // blank line that closes the table.
        md << "With purchases:\n\n" << kitchenTable(Economy::Bought, theme) << "\nNo purchases:\n\n"
           << kitchenTable(Economy::None, theme);
    }
    return md.str();
}

}  // namespace curve
