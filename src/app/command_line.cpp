/*
 * Turns the program's arguments into a CommandLine and writes the usage text, both from the one
 * table kOptions. The parser looks an argument up there, then sets the row's flag, fills its
 * string or calls its reader. Values come through OptionValue, which shares the parser's index and
 * so moves it past what it has read. Limits that involve two options are checked after the loop,
 * because options may come in any order. A failure goes back as false with a message; nothing is
 * printed here.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "menus/ModeFlowLevel.h"
#include "platform/scenario.h"

namespace kv {

namespace {
// Four kitchens of 30 levels make 120; readTheme's upper limit of 4, the message in readLevels and
// the usage text spell the same numbers out and must change with these.
constexpr long long kLevelsPerTheme = 30, kAllLevels = 120;

// Accepts the text only when strtoll stops at its very end, so "12x" fails. A number too large for
// long long comes back as the nearest limit, which the callers' ranges then refuse.
bool toInteger(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return end && *end == '\0';
}

// The value after an option, read for it.
class OptionValue {
public:
    // Copies the option's name now, before text() moves the shared index, so that messages name
    // the option and not its value.
    OptionValue(const std::vector<std::string>& args, size_t& at, std::string& message)
        : err(message), args_(args), at_(at), option_(args[at]) {}

    std::string& err;

    bool text(std::string& v) {
        // The next argument is taken whatever it looks like: "--seed -5" gets as far as the range
        // check and is refused there.
        if (at_ + 1 >= args_.size()) {
            err = "option " + option_ + " needs a value";
            return false;
        }
        // Steps the parser's own index onto the value; the loop's ++i then goes on to the next
        // option.
        v = args_[++at_];
        if (v.empty()) {  // an empty name would quietly mean the default (the player's own store)
            err = "option " + option_ + " needs a value, not an empty one";
            return false;
        }
        return true;
    }
    bool whole(long long& n, long long min, long long max) {
        std::string v;
        if (!text(v)) return false;
        if (!toInteger(v, n) || n < min || n > max) {
            err = "option " + option_ + ": \"" + v + "\" is not a whole number from " + std::to_string(min) + " to " +
                  std::to_string(max);
            return false;
        }
        return true;
    }

private:
    const std::vector<std::string>& args_;
    size_t& at_;
    const std::string option_;  // as it was written
};

// An option of the binary. A flag sets its bool, a text option fills its string; any other has
// a reader of its own.
struct Option {
    // A row sets exactly one of flag, text and read, which decides how the parser handles it;
    // value only feeds the usage text.
    const char* name;
    const char* alias = nullptr;
    const char* value = "";  // what its value is, as the usage shows it; "" for a flag
    const char* help;
    bool CommandLine::*flag = nullptr;
    std::string CommandLine::*text = nullptr;
    bool (*read)(OptionValue& v, CommandLine& out) = nullptr;
};

// The limit is 2^32 - 1. The field is an optional, so --seed 0 is a real seed and differs from no
// --seed at all.
bool readSeed(OptionValue& v, CommandLine& out) {
    long long n = 0;
    if (!v.whole(n, 0, 4294967295LL)) return false;
    out.seed = static_cast<unsigned long long>(n);
    return true;
}

bool readFrames(OptionValue& v, CommandLine& out) { return v.whole(out.frames, 0, 1000000000LL); }

// themeGiven is kept apart because theme is 1 by default and could not show whether the option was
// written.
bool readTheme(OptionValue& v, CommandLine& out) {
    long long n = 0;
    if (!v.whole(n, 1, 4)) return false;
    out.theme = static_cast<int>(n);
    out.themeGiven = true;
    return true;
}

bool readLevels(OptionValue& v, CommandLine& out) {
    std::string range;
    if (!v.text(range)) return false;
    // Without a dash the comma expression copies lo into hi, so "7" means 7 to 7. With one, the
    // text is cut at the first dash: "1-12" gives 1 and 12, while "-5", "5-" and "1-2-3" fail
    // because a part is empty or not a number.
    const size_t dash = range.find('-');
    long long lo = 0, hi = 0;
    const bool ok = dash == std::string::npos
                        ? toInteger(range, lo) && (hi = lo, true)
                        : toInteger(range.substr(0, dash), lo) && toInteger(range.substr(dash + 1), hi);
    if (!ok || lo < 1 || hi > kAllLevels || lo > hi) {
        v.err = "option --levels: \"" + range + "\" is not a range A-B of levels from 1 to 30 (1 to 120 without --theme)";
        return false;
    }
    out.firstLevel = static_cast<int>(lo);
    out.lastLevel = static_cast<int>(hi);
    out.levelsGiven = true;
    return true;
}

bool readMinutes(OptionValue& v, CommandLine& out) {
    long long n = 0;
    if (!v.whole(n, 1, 100000)) return false;
    out.minutes = static_cast<double>(n);
    out.minutesGiven = true;
    return true;
}

bool readChecksum(OptionValue& v, CommandLine& out) { return v.whole(out.checksum, 1, 1000000000LL); }

bool readRenderer(OptionValue& v, CommandLine& out) {
    if (!v.text(out.renderer)) return false;
    if (out.renderer == "software" || out.renderer == "accelerated") return true;
    v.err = "option --renderer: \"" + out.renderer + "\" is neither software nor accelerated";
    return false;
}

using C = CommandLine;
// The usage lists the options in this order. Designated initializers must follow the order of
// Option's fields, so .flag, .text or .read comes after .help.
const Option kOptions[] = {
    {.name = "--headless", .help = "no window: as fast as the machine allows, progress in memory", .flag = &C::headless},
    {.name = "--scene", .value = "NAME", .help = "start in this scene (a name or a scene file)", .text = &C::scene},
    {.name = "--store", .value = "PATH|:memory:", .help = "the settings store the run keeps its progress in",
     .text = &C::store},
    {.name = "--seed", .value = "N", .help = "the seed of the game's random numbers", .read = readSeed},
    {.name = "--script", .value = "FILE", .help = "run a scenario script (its commands are listed below)",
     .text = &C::script},
    {.name = "--dump", .value = "FILE", .help = "write the state dump (JSON) when the run ends", .text = &C::dump},
    {.name = "--frames", .value = "N", .help = "stop after N frames (a run without a script)", .read = readFrames},
    {.name = "--screenshot", .value = "FILE", .help = "save a picture (PNG) of the last frame", .text = &C::screenshot},
    {.name = "--autoplay", .help = "the model player plays --levels through the input layer, a line a level",
     .flag = &C::autoplay},
    {.name = "--journey", .help = "the autoplayer starts at the splash, reaching each level through the menus",
     .flag = &C::journey},
    {.name = "--careless", .help = "the autoplayer plays as a careless player", .flag = &C::careless},
    {.name = "--career", .help = "the autoplayer plays the mode flow's career items", .flag = &C::career},
    {.name = "--theme", .value = "T", .help = "the kitchen (1-4) whose levels --levels names", .read = readTheme},
    {.name = "--levels", .value = "A-B", .help = "the levels the autoplayer plays (see below)", .read = readLevels},
    {.name = "--monkey", .help = "random play across the build list, checking invariants", .flag = &C::monkey},
    {.name = "--minutes", .value = "M", .help = "how many simulated minutes the monkey plays (10)",
     .read = readMinutes},
    {.name = "--record", .value = "FILE", .help = "write down what the autoplayer or the monkey does",
     .text = &C::record},
    {.name = "--replay", .value = "FILE", .help = "play a recording back instead of a driver", .text = &C::replay},
    {.name = "--checksum", .value = "N", .help = "print the state's checksum every N frames", .read = readChecksum},
    {.name = "--renderer", .value = "software|accelerated", .help = "the window's renderer (chosen by the machine)",
     .read = readRenderer},
    {.name = "--device-language", .value = "TAG", .help = "the device's language (fr-FR, ja, ...)",
     .text = &C::deviceLanguage},
    {.name = "--help", .alias = "-h", .help = "print this text and stop", .flag = &C::help},
};

// Matches whole names only, so "--seed=5" is unknown. The pointer is into the static table and
// stays valid after the call.
const Option* optionNamed(const std::string& a) {
    for (const Option& o : kOptions)
        if (a == o.name || (o.alias && a == o.alias)) return &o;
    return nullptr;
}

// How the usage shows an option: "--scene NAME", "--help, -h".
std::string shown(const Option& o) {
    std::string s = o.name;
    if (*o.value) s += std::string(" ") + o.value;
    if (o.alias) s += std::string(", ") + o.alias;
    return s;
}
}  // namespace

std::string usage() {
    size_t width = 0;
    for (const Option& o : kOptions) width = std::max(width, shown(o).size());
    std::string text = "usage: kavro [OPTION]...\n";
    // Pads to the longest entry plus two spaces: "--renderer software|accelerated" has 31
    // characters and gets 2, "--help, -h" has 10 and gets 23.
    for (const Option& o : kOptions) text += "  " + shown(o) + std::string(width + 2 - shown(o).size(), ' ') + o.help + "\n";
    return text +
           "Without --headless the game opens a window and keeps the player's progress; headless runs\n"
           "keep theirs in memory unless --store names a file. --levels are levels 1-30 of --theme T, or\n"
           "without --theme the global numbers 1-120 across the four kitchens in the order they open\n"
           "(restaurant 1-30, sea beach 31-60, home 61-90, bakery 91-120). --autoplay --career plays the\n"
           "items of the mode flow's career map (1-12) as a tap on each item starts it, e.g. --career\n"
           "--levels 1-12.\n";
}

std::string helpText() { return usage() + "\nScript commands (--script FILE):\n" + Scenario::usage(); }

// args must not include the program's name. out is filled as the options are read, so after false
// it may hold part of them; a value option given twice keeps its last value.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const Option* o = optionNamed(args[i]);
        if (!o) {
            err = "unknown option \"" + args[i] + "\"";
            return false;
        }
        OptionValue value(args, i, err);
        if (o->flag) out.*(o->flag) = true;
        if (o->text && !value.text(out.*(o->text))) return false;
        if (o->read && !o->read(value, out)) return false;
    }
    // Looks at the last level alone, since readLevels has made sure the first is no greater.
    // "--levels 31-40" passes there and is refused here when --theme is given too, before or after
    // it.
    if (out.themeGiven && out.lastLevel > kLevelsPerTheme) {
        err = "option --levels: a theme has levels 1 to 30 (without --theme, 1 to 120 count across the kitchens)";
        return false;
    }
    // Comes last so that it replaces a --theme given as well, in either order.
    if (out.career) out.theme = ModeFlowLevel::kKitchenTheme;  // the career items are that kitchen's levels
    return true;
}

}  // namespace kv
