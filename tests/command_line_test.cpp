// The binary's --levels: levels 1-30 of --theme T, or without --theme the global numbers 1-120
// that run on across the kitchens in the order they open.
#include <gtest/gtest.h>

#include "app/command_line.h"

TEST(CommandLine, LevelsAreThoseOfTheThemeOrCountAcrossTheKitchens) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int theme, first, last;
    };
    const Case cases[] = {
        {{"--levels", "1-120"}, true, 1, 1, 120},
        {{"--levels", "31-60"}, true, 1, 31, 60},  // the sea beach's levels, counted on
        {{"--theme", "2", "--levels", "1-30"}, true, 2, 1, 30},
        {{"--levels", "4-6", "--theme", "3"}, true, 3, 4, 6},
        {{"--theme", "2", "--levels", "1-31"}, false, 0, 0, 0},
        {{"--levels", "31", "--theme", "1"}, false, 0, 0, 0},
        {{"--levels", "1-121"}, false, 0, 0, 0},
        {{"--levels", "0-3"}, false, 0, 0, 0},
        {{"--levels", "6-4"}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        kv::CommandLine options;
        std::string err;
        const bool ok = kv::parseCommandLine(c.args, options, err);
        EXPECT_EQ(ok, c.ok) << c.args.back() << ": " << err;
        if (!ok || !c.ok) {
            EXPECT_NE(err.find("--levels"), std::string::npos) << err;
            continue;
        }
        EXPECT_EQ(options.theme, c.theme);
        EXPECT_EQ(options.firstLevel, c.first);
        EXPECT_EQ(options.lastLevel, c.last);
    }
}
