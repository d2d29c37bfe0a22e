/*
 * Turns the records of a measuring run into tab-separated text lines and back again. The writers
 * put a kind word first, then the fields in a fixed order, and end the line with a newline.
 * readLine() splits such a line, picks the record by its kind word and field count, and appends it
 * to the matching list in Measured. Writer and reader share no table of fields, so a field added
 * or moved on one side must be changed on the other, with the counts and indices there.
 */
#include "curve_data.h"

#include <cstdlib>
#include <ostream>

namespace curve {

namespace {

constexpr char kTab = '\t';

// Empty fields are kept: "a", tab, tab, "b" gives three fields, the middle one empty. An empty
// line gives one empty field, so readLine() may look at f[0] without a check.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == kTab)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The whole field has to be used up: strtod stops at the "x" of "12x", so *end is not the
// terminator and the field is refused. The empty check is needed because strtod would leave end on
// the terminator there too.
bool number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

// The fields from `first` on as numbers; false when one is not.
bool numbers(const std::vector<std::string>& f, size_t first, size_t count, std::vector<double>& out) {
    if (f.size() < first + count) return false;
    out.clear();
    for (size_t i = first; i < first + count; ++i) {
        double v = 0;
        if (!number(f[i], v)) return false;
        out.push_back(v);
    }
    return true;
}

bool economyOf(const std::string& w, Economy& e) {
    if (w == economyWord(Economy::None)) e = Economy::None;
    else if (w == economyWord(Economy::Bought)) e = Economy::Bought;
    else return false;
    return true;
}

}  // namespace

bool playerOf(const std::string& w, Player& p) {
    if (w == playerWord(Player::Skilled)) p = Player::Skilled;
    else if (w == playerWord(Player::Careless)) p = Player::Careless;
    else return false;
    return true;
}

// The readers compare against these same words, so a changed spelling holds for writing and
// reading alike, but lines written before it are no longer read.
const char* economyWord(Economy e) { return e == Economy::None ? "none" : "bought"; }
const char* playerWord(Player p) { return p == Player::Skilled ? "skilled" : "careless"; }

void writeLine(std::ostream& out, const Play& p) {
    out << "play" << kTab << economyWord(p.economy) << kTab << playerWord(p.player) << kTab << p.seed << kTab << p.theme
        << kTab << p.level << kTab << p.won << kTab << p.stars << kTab << p.money << kTab << p.target << kTab << p.seconds
        << kTab << p.patience << kTab << p.agrees << kTab << p.why << '\n';
}

void writeLine(std::ostream& out, const Purchase& p) {
    out << "bought" << kTab << playerWord(p.player) << kTab << p.seed << kTab << p.afterPlays << kTab << p.name << kTab
        << p.coins << kTab << p.gems << '\n';
}

void writeLine(std::ostream& out, const LevelValues& v) {
    out << "values" << kTab << v.theme << kTab << v.level << kTab << v.signature << '\n';
}

void writeLevelCount(std::ostream& out, int theme, int count) { out << "levels" << kTab << theme << kTab << count << '\n'; }

void writeLine(std::ostream& out, const Offer& o) {
    out << "offer" << kTab << o.name << kTab << o.coins << kTab << o.gems << '\n';
}

// Expects the line without its newline, which would otherwise stick to the last field. A record is
// appended only once its fields have parsed, so a refused line leaves `into` as it was and sets
// err.
bool readLine(const std::string& line, Measured& into, std::string& err) {
    const std::vector<std::string> f = fieldsOf(line);
    std::vector<double> n;
    const std::string& kind = f[0];
    // 14 fields are the kind, two words, ten numbers and the closing text; n[0] is therefore f[3],
    // and n[9] is f[12]. A tab inside the text would make a 15th field and have the line refused.
    if (kind == "play" && f.size() == 14) {
        Play p;
        if (economyOf(f[1], p.economy) && playerOf(f[2], p.player) && numbers(f, 3, 10, n)) {
            p.seed = static_cast<int>(n[0]);
            p.theme = static_cast<int>(n[1]);
            p.level = static_cast<int>(n[2]);
            p.won = n[3] != 0;
            p.stars = static_cast<int>(n[4]);
            p.money = static_cast<float>(n[5]);
            p.target = static_cast<float>(n[6]);
            p.seconds = static_cast<float>(n[7]);
            p.patience = static_cast<float>(n[8]);
            p.agrees = n[9] != 0;
            p.why = f[13];
            into.plays.push_back(p);
            return true;
        }
    } else if (kind == "bought" && f.size() == 7) {
        Purchase p;
        std::vector<double> prices;
        // The name in f[4] stands between the numbers, so they are read in two runs: f[2] and
        // f[3], then f[5] and f[6].
        if (playerOf(f[1], p.player) && numbers(f, 2, 2, n) && numbers(f, 5, 2, prices)) {
            p.seed = static_cast<int>(n[0]);
            p.afterPlays = static_cast<int>(n[1]);
            p.name = f[4];
            p.coins = static_cast<float>(prices[0]);
            p.gems = static_cast<float>(prices[1]);
            into.purchases.push_back(p);
            return true;
        }
    } else if (kind == "values" && f.size() == 4 && numbers(f, 1, 2, n)) {
        into.values.push_back({static_cast<int>(n[0]), static_cast<int>(n[1]), f[3]});
        return true;
    } else if (kind == "offer" && f.size() == 4 && numbers(f, 2, 2, n)) {
        into.offers.push_back({f[1], static_cast<float>(n[0]), static_cast<float>(n[1])});
        return true;
    } else if (kind == "levels" && f.size() == 3 && numbers(f, 1, 2, n)) {
        into.levelCounts.emplace_back(static_cast<int>(n[0]), static_cast<int>(n[1]));
        return true;
    }
    err = "not a line of a curve worker: \"" + line + "\"";
    return false;
}

}  // namespace curve
