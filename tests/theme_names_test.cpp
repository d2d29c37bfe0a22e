// A kitchen is a folder: outside src/themes/ no code names a kitchen's scenes (its play scene, its
// map, its help pages), picks a kitchen by its number or holds a name numbered after one (a field,
// function or table of "theme 2"). The shell, the level driver and the model players ask the theme
// descriptions instead, and a kitchen registers its own fields, so that a new kitchen needs no edit
// there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/ThemeDescription.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSrc = fs::path(KV_TEST_DIR) / "../src";

// The scenes that belong to one kitchen of the career, as the registered kitchens name them. (The
// mode flow plays the restaurant in a scene of its own, which the mode flow names.)
std::set<std::string> themeScenes() {
    std::set<std::string> names;
    for (const ThemeDescription* d : ThemeDescription::all())
        if (ThemeDescription::onCard(d->number))
            for (const std::string* s : {&d->playScene, &d->mapScene, &d->helpScene})
                if (!s->empty()) names.insert(*s);
    return names;
}

// A theme picked by a number written in the code: compared with one, or handed as the theme
// argument of what builds, loads, unlocks or rates a theme's levels. (0 is no theme: "none"; below
// 1 is no theme either, so a range's lower bound passes.)
const std::regex kThemeNumber(
    R"([Tt]heme\w*\s*((==|!=|<=|>)\s*[1-9]|(<|>=)\s*[2-9])|)"
    R"(([1-9]\s*(==|!=|>=|<)|[2-9]\s*(<=|>))\s*\w*[Tt]heme\b|)"
    R"(\b(pickTheme|buildProductList|playScene|productTable|makeKitchenPlayer|globalLevelNumber|maxUnlockLevel|star|)"
    R"(openIn|recordWin|whatOpens|onCard|find)\(\s*[1-9])");

// A name numbered after a kitchen: Theme2_ProductList, availableProductTheme3, CheckForTheme1 (in
// code or in a string: a registered field name is a name too).
const std::regex kNumberedName(R"([Tt]heme_?[0-9])");

bool namesAKitchen(const std::string& code) {
    return std::regex_search(code, kThemeNumber) || std::regex_search(code, kNumberedName);
}

struct Finding {
    std::string where, line;
};

std::vector<Finding> findings() {
    const std::set<std::string> scenes = themeScenes();
    std::vector<Finding> found;
    for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
        const fs::path relative = fs::relative(entry.path(), kSrc);
        if (!entry.is_regular_file() || *relative.begin() == "themes") continue;
        if (relative.extension() != ".cpp" && relative.extension() != ".h") continue;
        std::ifstream in(entry.path());
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            // Code only: a comment may well explain which kitchen is meant.
            const std::string code = line.substr(0, line.find("//"));
            bool named = namesAKitchen(code);
            for (const std::string& s : scenes) named = named || code.find('"' + s + '"') != std::string::npos;
            if (named) found.push_back({relative.string() + ":" + std::to_string(number), line});
        }
    }
    return found;
}

TEST(ThemeNames, NoCodeOutsideTheKitchensNamesAKitchensSceneOrNumber) {
    ASSERT_TRUE(themeScenes().count("ThemeSeaBeach")) << "the kitchens' scenes are known";
    for (const Finding& f : findings()) ADD_FAILURE() << f.where << ": " << f.line;
}

// The patterns themselves: what they must catch and what they must let pass.
TEST(ThemeNames, ThePatternTellsAThemeNumberFromOtherNumbers) {
    struct Case {
        const char* code;
        bool caught;
    };
    const Case cases[] = {
        {"if (theme == 1 && !seen)", true},
        {"if (Globals::currentTheme > 3) return;", true},
        {"return 4 <= theme;", true},
        {"pickTheme(2, scene);", true},
        {"Globals::buildProductList(3);", true},
        {"kv::Store::getInt(StoreKeys::star(1, level));", true},
        {"ThemeDescription::find(5)", true},
        {"pickTheme(d->number, scene);", false},
        {"if (themes.size() > 1)", false},
        {"const int theme = buttonTheme();", false},
        {"x = spacing * 2;", false},
        {"if (played->unlocksTheme == 0) return;", false},
        {"if (theme < 1 || theme > lastTheme)", false},
        {"if (theme >= 2)", true},
        {"if (1 <= theme)", false},
        {"static kv::PerWorld<ThemeProductList> Theme2_ProductList;", true},
        {"b.field(\"availableProductTheme3\", &C::availableProductTheme3)", true},
        {"void CheckForTheme1();", true},
        {"static void SetAllProductTheme4();", true},
        {"kv::GameObject* card = find(\"Theme\" + std::to_string(d->number));", false},
        {"const ThemeDescription* themes2 = nullptr;", false},
    };
    for (const Case& c : cases) EXPECT_EQ(namesAKitchen(c.code), c.caught) << c.code;
}

}  // namespace
