// The options of the `kavro` binary.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kv {

struct CommandLine {
    bool headless = false;
    std::string scene;         // start scene; empty = first of the build list
    bool help = false;         // --help: print the usage and stop
    std::string store;         // settings store path; empty = in memory headless, the player's own in the window
    std::optional<unsigned long long> seed;
    std::string script;        // scenario script to run (headless)
    std::string dump;          // state dump written when the run ends
    long long frames = -1;     // stop after this many frames when there is no script
    std::string screenshot;    // picture written when the run ends
    std::string renderer;      // the window's: "software", "accelerated"; empty = chosen by the machine
    bool autoplay = false;
    bool journey = false;      // with --autoplay: from the splash through the menus, not level by level
    bool careless = false;     // --careless: the autoplayer plays as a careless player
    bool career = false;       // --career: the autoplayer plays the mode flow's career items
    int theme = 1;             // with --career, the mode flow's kitchen
    // Levels of `theme`; past 30 they go on into the next kitchens (31 is sea beach level 1), as
    // --levels without --theme gives them.
    int firstLevel = 1, lastLevel = 1;
    std::string record;        // the run's driver actions are written here (--autoplay, --monkey)
    std::string replay;        // a recording played back instead of a driver
    long long checksum = 0;    // print the state's checksum every this many frames (0: never)
    bool monkey = false;       // random play across the build list, checking invariants
    double minutes = 10;       // how many simulated minutes the monkey plays
    // The device's language ("fr-FR", "ja"); empty: the system's in the window, English headless,
    // so that a headless run plays the same on every machine.
    std::string deviceLanguage;
    // Options given that only some drivers take: said when the driver is not there.
    bool themeGiven = false, levelsGiven = false, minutesGiven = false;
};

// Parses argv; on a bad option returns false with a message naming it.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& err);
// Every option with what it does, from the parser's own table; printed on a bad option.
std::string usage();
// The usage and the commands of scenario scripts: what --help prints.
std::string helpText();

}  // namespace kv
