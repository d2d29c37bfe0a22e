#include "command_line.h"

#include <cstdlib>

#include "menus/ModeFlowLevel.h"

namespace kv {

namespace {
constexpr long long kLevelsPerTheme = 30, kAllLevels = 120;

bool toInteger(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return end && *end == '\0';
}
}  // namespace

std::string usage() {
    return "usage: kavro [--headless] [--scene NAME] [--store PATH|:memory:] [--seed N]\n"
           "             [--script FILE] [--dump FILE] [--frames N] [--screenshot FILE]\n"
           "             [--autoplay [--journey] [--careless] [--theme T] --levels A-B] [--monkey --minutes M]\n"
           "             [--autoplay [--careless] --career --levels A-B]\n"
           "             [--record FILE] [--replay FILE] [--checksum N] [--renderer software|accelerated]\n"
           "             [--device-language TAG] [--help]\n"
           "Without --headless the game opens a window and keeps the player's progress; headless runs\n"
           "keep theirs in memory unless --store names a file. --levels are levels 1-30 of --theme T, or\n"
           "without --theme the global numbers 1-120 across the four kitchens in the order they open\n"
           "(restaurant 1-30, sea beach 31-60, home 61-90, bakery 91-120). --autoplay --career plays the\n"
           "items of the mode flow's career map (1-12) as a tap on each item starts it, e.g. --career\n"
           "--levels 1-12.\n";
}

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                err = "option " + a + " needs a value";
                return false;
            }
            v = args[++i];
            if (v.empty()) {  // an empty name would quietly mean the default (the player's own store)
                err = "option " + a + " needs a value, not an empty one";
                return false;
            }
            return true;
        };
        auto number = [&](long long& n, long long min, long long max) {
            std::string v;
            if (!value(v)) return false;
            if (!toInteger(v, n) || n < min || n > max) {
                err = "option " + a + ": \"" + v + "\" is not a whole number from " + std::to_string(min) + " to " +
                      std::to_string(max);
                return false;
            }
            return true;
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--journey") {
            out.journey = true;
        } else if (a == "--careless") {
            out.careless = true;
        } else if (a == "--career") {
            out.career = true;
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
        } else if (a == "--store") {
            if (!value(out.store)) return false;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--dump") {
            if (!value(out.dump)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (a == "--device-language") {
            if (!value(out.deviceLanguage)) return false;
        } else if (a == "--record") {
            if (!value(out.record)) return false;
        } else if (a == "--replay") {
            if (!value(out.replay)) return false;
        } else if (a == "--checksum") {
            if (!number(n, 1, 1000000000LL)) return false;
            out.checksum = n;
        } else if (a == "--monkey") {
            out.monkey = true;
        } else if (a == "--minutes") {
            if (!number(n, 1, 100000)) return false;
            out.minutes = static_cast<double>(n);
            out.minutesGiven = true;
        } else if (a == "--renderer") {
            if (!value(out.renderer)) return false;
            if (out.renderer != "software" && out.renderer != "accelerated") {
                err = "option --renderer: \"" + out.renderer + "\" is neither software nor accelerated";
                return false;
            }
        } else if (a == "--seed") {
            if (!number(n, 0, 4294967295LL)) return false;
            out.seed = static_cast<unsigned long long>(n);
        } else if (a == "--frames") {
            if (!number(n, 0, 1000000000LL)) return false;
            out.frames = n;
        } else if (a == "--theme") {
            if (!number(n, 1, 4)) return false;
            out.theme = static_cast<int>(n);
            out.themeGiven = true;
        } else if (a == "--levels") {
            std::string v;
            if (!value(v)) return false;
            size_t dash = v.find('-');
            long long lo = 0, hi = 0;
            bool ok = dash == std::string::npos ? toInteger(v, lo) && (hi = lo, true)
                                                : toInteger(v.substr(0, dash), lo) && toInteger(v.substr(dash + 1), hi);
            if (!ok || lo < 1 || hi > kAllLevels || lo > hi) {
                err = "option --levels: \"" + v + "\" is not a range A-B of levels from 1 to 30 (1 to 120 without --theme)";
                return false;
            }
            out.firstLevel = static_cast<int>(lo);
            out.lastLevel = static_cast<int>(hi);
            out.levelsGiven = true;
        } else {
            err = "unknown option \"" + a + "\"";
            return false;
        }
    }
    if (out.themeGiven && out.lastLevel > kLevelsPerTheme) {
        err = "option --levels: a theme has levels 1 to 30 (without --theme, 1 to 120 count across the kitchens)";
        return false;
    }
    if (out.career) out.theme = ModeFlowLevel::kKitchenTheme;  // the career items are that kitchen's levels
    return true;
}

}  // namespace kv
