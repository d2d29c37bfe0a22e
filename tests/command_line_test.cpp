// The binary's --levels: levels 1-30 of --theme T, or without --theme the global numbers 1-120
// that run on across the kitchens in the order they open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "app/command_line.h"

TEST(CommandLine, LevelsAreThoseOfTheThemeOrCountAcrossTheKitchens) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int theme, first, last;
    };
    // Without --theme the theme reads 1 and the numbers stay as given: 31-60 comes back as theme
    // 1, first 31, last 60, and is not turned into theme 2. The range check depends on both
    // options, whichever comes first: a lone 31 is fine, but 31 followed by --theme 1 is refused,
    // since a named theme holds levels 1 to 30.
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
        // The parsed fields are compared just when the line was expected to parse and did. A
        // refusal, wanted or not, has to name --levels in its message.
        if (!ok || !c.ok) {
            EXPECT_NE(err.find("--levels"), std::string::npos) << err;
            continue;
        }
        EXPECT_EQ(options.theme, c.theme);
        EXPECT_EQ(options.firstLevel, c.first);
        EXPECT_EQ(options.lastLevel, c.last);
    }
}

// Each option is read as the usage lists it, and a bad value is told by the option's name and the
// range it takes.
TEST(CommandLine, OptionsAreReadAsTheUsageListsThem) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: the line parses
    };
    // The limits are tried from both sides: 4294967295 is taken as a seed and 4294967296 refused,
    // 0 is fine for --frames but not for --checksum. The checks below index the first three rows,
    // so those must stay in place.
    const Case cases[] = {
        {{"--headless", "--scene", "MainScene", "--store", ":memory:", "--seed", "4294967295", "--frames", "0"}, ""},
        {{"--autoplay", "--journey", "--careless", "--levels", "7", "--record", "r.kvr", "--checksum", "250"}, ""},
        {{"--monkey", "--minutes", "100000", "--renderer", "software", "--device-language", "ja", "-h"}, ""},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-headless"}, "unknown option \"-headless\""},
        {{"--headless", "--store"}, "option --store needs a value"},
        {{"--dump", ""}, "option --dump needs a value, not an empty one"},
        {{"--seed", "-1"}, "option --seed: \"-1\" is not a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "option --seed: \"4294967296\" is not a whole number from 0 to 4294967295"},
        {{"--frames", "lots"}, "option --frames: \"lots\" is not a whole number from 0 to 1000000000"},
        {{"--checksum", "0"}, "option --checksum: \"0\" is not a whole number from 1 to 1000000000"},
        {{"--minutes", "1.5"}, "option --minutes: \"1.5\" is not a whole number from 1 to 100000"},
        {{"--theme", "5"}, "option --theme: \"5\" is not a whole number from 1 to 4"},
        {{"--renderer", "gpu"}, "option --renderer: \"gpu\" is neither software nor accelerated"},
        {{"--levels", "a-b"}, "option --levels: \"a-b\" is not a range A-B of levels from 1 to 30"},
    };
    for (const Case& c : cases) {
        kv::CommandLine options;
        std::string err;
        const bool ok = kv::parseCommandLine(c.args, options, err);
        EXPECT_EQ(ok, c.error.empty()) << c.args.front() << ": " << err;
        // The expected text is compared as a prefix, so a message may go on after it. If err is
        // shorter, substr returns what there is and the comparison fails without throwing.
        if (!c.error.empty()) {
            EXPECT_EQ(err.substr(0, c.error.size()), c.error);
        }
    }
    // One object takes three parses in turn. After each, the checks look just at what that line
    // sets, so they hold whether or not a parse clears earlier values.
    kv::CommandLine all;
    std::string err;
    ASSERT_TRUE(kv::parseCommandLine(cases[0].args, all, err)) << err;
    EXPECT_TRUE(all.headless);
    EXPECT_EQ(all.scene, "MainScene");
    EXPECT_EQ(all.store, ":memory:");
    EXPECT_EQ(all.seed, 4294967295ULL);
    EXPECT_EQ(all.frames, 0);
    ASSERT_TRUE(kv::parseCommandLine(cases[1].args, all, err)) << err;
    EXPECT_TRUE(all.autoplay && all.journey && all.careless && all.levelsGiven);
    // A single number is a range of one level: "7" gives first 7 and last 7.
    EXPECT_EQ(all.firstLevel, 7);
    EXPECT_EQ(all.lastLevel, 7);
    EXPECT_EQ(all.record, "r.kvr");
    EXPECT_EQ(all.checksum, 250);
    ASSERT_TRUE(kv::parseCommandLine(cases[2].args, all, err)) << err;
    EXPECT_TRUE(all.monkey && all.minutesGiven && all.help);
    EXPECT_EQ(all.minutes, 100000);
    EXPECT_EQ(all.renderer, "software");
    EXPECT_EQ(all.deviceLanguage, "ja");
}

// The usage is made from the parser's table: every option it lists is one the parser takes (with a
// value where the usage shows one), and every option the parser takes is listed.
TEST(CommandLine, TheUsageListsEveryOptionTheParserTakes) {
    std::istringstream usage(kv::usage());
    std::string line;
    ASSERT_TRUE(std::getline(usage, line));
    EXPECT_EQ(line.rfind("usage: kavro", 0), 0u) << line;
    std::vector<std::string> listed;
    // The list of options ends at the first line that does not begin with two spaces and a dash.
    // That prefix also makes sure there is a word to read, which name.back() needs.
    while (std::getline(usage, line) && line.rfind("  -", 0) == 0) {
        std::istringstream words(line);
        std::string name, value;
        words >> name >> value;
        if (name.back() == ',') name.pop_back();  // "--help, -h"
        listed.push_back(name);
        kv::CommandLine options;
        std::string err;
        // The word after the name decides. A capital first letter or a bar between choices means a
        // value; "-h" after "--help," is a second name and means none. With no second word,
        // value[0] is the terminating null, which counts as no value. The cast is there because
        // isupper is undefined for negative char values.
        const bool takesValue = value[0] != '-' && (std::isupper(static_cast<unsigned char>(value[0])) ||
                                                   value.find('|') != std::string::npos);
        // The name is parsed alone: an option without a value must succeed, and one that takes a
        // value must fail with exactly the message below.
        EXPECT_EQ(kv::parseCommandLine({name}, options, err), !takesValue) << line << ": " << err;
        if (takesValue) {
            EXPECT_EQ(err, "option " + name + " needs a value") << line;
        }
    }
    // Finds the long name just if the comma was cut off above, and fails if the loop read no
    // options.
    EXPECT_NE(std::find(listed.begin(), listed.end(), "--help"), listed.end());
    // What the binary's callers pass (README, Makefile, scripts, tests) is all listed.
    for (const char* option : {"--headless", "--scene", "--store", "--seed", "--script", "--dump", "--frames",
                               "--screenshot", "--autoplay", "--journey", "--careless", "--career", "--theme",
                               "--levels", "--monkey", "--minutes", "--record", "--replay", "--checksum", "--renderer",
                               "--device-language"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), option), listed.end()) << option;
    EXPECT_NE(kv::helpText().find(kv::usage()), std::string::npos);
    EXPECT_NE(kv::helpText().find("  expect PATH OP VALUE"), std::string::npos) << "the script commands follow";
}
