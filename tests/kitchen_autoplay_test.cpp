// The autoplayer on the real restaurant: from an empty store it plays the burger tutorial by
// following the hand, at a human pace, and wins.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/autoplay.h"
#include "core/Globals.h"
#include "platform/backends/sqlite_store.h"
#include "tutorial/HelpHandController.h"

namespace {

TEST(Autoplay, PlaysTheBurgerTutorialByTheHandAndWins) {
    Globals::resetToStartValues();
    kv::GameSession game;
    kv::CommandLine options;
    options.headless = true;
    options.store = ":memory:";
    std::string err;
    ASSERT_TRUE(game.start(options, err)) << err;

    kv::AutoplayLevelResult r;
    std::ostringstream trace;
    ASSERT_TRUE(kv::autoplayLevel(game, 1, 1, r, err, &trace)) << err;
    EXPECT_TRUE(r.won) << trace.str();
    EXPECT_EQ(r.stars, 3);
    EXPECT_EQ(game.world().store().getInt("firstburger"), 1);
    const std::string t = trace.str();
    EXPECT_NE(t.find("tap the presenter's start button"), std::string::npos) << t;
    for (int step = 1; step <= 7; ++step)
        EXPECT_NE(t.find("follow the hand, step " + std::to_string(step) + " "), std::string::npos) << "step " << step << "\n" << t;
    HelpHandController::isThisTutorial = false;
}

// The whole first stretch of the restaurant from an empty store, as the binary runs it: twelve
// levels won, the four tutorials done, stars kept and level 13 unlocked.
TEST(Autoplay, WinsRestaurantLevelsOneToTwelveFromAnEmptyStore) {
    const std::string store = (std::filesystem::temp_directory_path() / "kavro_autoplay_test.db").string();
    std::filesystem::remove(store);
    const std::string cmd = std::string(KV_KAVRO_BIN) + " --headless --autoplay --theme 1 --levels 1-12 --store " + store;
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[256];
    while (fgets(buf, sizeof buf, p)) output += buf;
    const int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    for (int level = 1; level <= 12; ++level)
        EXPECT_NE(output.find("theme 1 level " + std::to_string(level) + ": won"), std::string::npos) << output;

    kv::SqliteStore file(store);
    kv::SettingsStore& saved = file;
    for (const char* key : {"firstburger", "firsthotdog", "firstCheesBurger", "firstcheeshotdog"})
        EXPECT_EQ(saved.getInt(key), 1) << key;
    for (int level = 1; level <= 12; ++level) EXPECT_GE(saved.getInt("star_1_" + std::to_string(level)), 1) << level;
    EXPECT_EQ(saved.getInt("UnlockLevel"), 13);
    std::filesystem::remove(store);
}

}  // namespace
