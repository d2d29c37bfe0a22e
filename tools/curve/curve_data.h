// What the curve report is made of, and the lines that carry it from a worker process (one chain
// of plays) to the report: one record per line, its kind first, fields separated by tabs, so that
// names with spaces pass unharmed.
//
//   play     ECONOMY PLAYER SEED THEME LEVEL WON STARS MONEY TARGET SECONDS PATIENCE AGREES WHY
//   bought   PLAYER SEED AFTER_PLAYS NAME COINS GEMS
//   values   THEME LEVEL SIGNATURE
//   levels   THEME COUNT
//   offer    NAME COINS GEMS
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace curve {

enum class Economy { None, Bought };   // no purchases / the purchases a player would have made
enum class Player { Skilled, Careless };

const char* economyWord(Economy e);
const char* playerWord(Player p);
bool playerOf(const std::string& word, Player& p);  // false for a word that names no player

// One level played once.
struct Play {
    Economy economy = Economy::None;
    Player player = Player::Skilled;
    int seed = 0, theme = 0, level = 0;
    bool won = false;
    int stars = 0;
    float money = 0, target = 0, seconds = 0;
    float patience = 0;  // bought seconds of patience the level was played with
    bool agrees = true;  // the result line and the store tell the same
    std::string why;     // what disagreed
};

// One purchase of a chain with purchases: bought after that many levels of play.
struct Purchase {
    Player player = Player::Skilled;
    int seed = 0, afterPlays = 0;
    std::string name;
    float coins = 0, gems = 0;
};

// Something the upgrade screens sell, at its price.
struct Offer {
    std::string name;
    float coins = 0, gems = 0;
};

// A level's scene values as one comparable text (two levels holding the same are the same level).
struct LevelValues {
    int theme = 0, level = 0;
    std::string signature;
};

struct Measured {
    std::vector<Play> plays;
    std::vector<Purchase> purchases;
    std::vector<LevelValues> values;
    std::vector<std::pair<int, int>> levelCounts;  // (theme, levels)
    std::vector<Offer> offers;                     // in the order the shopper buys them
};

void writeLine(std::ostream& out, const Play& p);
void writeLine(std::ostream& out, const Purchase& p);
void writeLine(std::ostream& out, const LevelValues& v);
void writeLevelCount(std::ostream& out, int theme, int count);
void writeLine(std::ostream& out, const Offer& o);
// Adds a worker's line to `into`; false with a message for a line that is not one of the above.
bool readLine(const std::string& line, Measured& into, std::string& err);

}  // namespace curve
