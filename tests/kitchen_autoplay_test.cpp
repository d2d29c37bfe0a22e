// The autoplayer on the real kitchens: from an empty store it plays the tutorials by following the
// hand, at a human pace, and wins; whole themes are won level after level.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "core/Globals.h"
#include "customers/CandyController.h"
#include "customers/CustomerController.h"
#include "level/MainGameController.h"
#include "platform/backends/sqlite_store.h"
#include "tutorial/HelpHandController.h"
#include "kitchen_player_input.h"

namespace {

// A headless game started as the binary starts one, every static at its start value as a fresh
// app has them; `options` say the rest.
void startFresh(kv::GameSession& game, kv::CommandLine options) {
    kv::resetStatics();
    options.headless = true;
    std::string err;
    ASSERT_TRUE(game.start(options, err)) << err;
}

// From an empty store, each kitchen's first-time tutorials: the presenter's start button, then
// every step where the hand points (none where the presenter's message alone introduces the
// product); each is won with three stars and its key stored.
TEST(Autoplay, PlaysTheTutorialsByTheHandAndWins) {
    kv::GameSession game;
    kv::CommandLine options;
    options.store = ":memory:";
    ASSERT_NO_FATAL_FAILURE(startFresh(game, options));
    std::string err;

    const struct {
        int theme, level;
        const char* key;
        int steps;
    } tutorials[] = {
        {1, 1, "firstburger", 7},
        {2, 1, "firstfish1", 4},
        {2, 6, "firsticecream", 2},
        {2, 10, "firstpomgranadejuice", 2},
        {4, 1, "firstbakeryicreamcream", 2},
        {4, 3, "firstbakerycreamcup", 0},  // the presenter's message alone: no hand to follow
        {4, 5, "firstdonut", 0},
        {4, 7, "firstcake", 0},
        {4, 9, "firstpastry", 0},
    };
    for (const auto& tutorial : tutorials) {
        kv::AutoplayLevelResult r;
        std::ostringstream trace;
        ASSERT_TRUE(kv::autoplayLevel(game, tutorial.theme, tutorial.level, r, err, &trace)) << err;
        const std::string t = trace.str();
        EXPECT_TRUE(r.won) << tutorial.key << "\n" << t;
        EXPECT_EQ(r.stars, 3) << tutorial.key;
        EXPECT_EQ(game.world().store().getInt(tutorial.key), 1) << tutorial.key;
        EXPECT_NE(t.find("tap the presenter's start button"), std::string::npos) << tutorial.key << "\n" << t;
        for (int step = 1; step <= tutorial.steps; ++step)
            EXPECT_NE(t.find("follow the hand, step " + std::to_string(step) + " "), std::string::npos)
                << tutorial.key << " step " << step << "\n" << t;
        if (tutorial.steps == 0) {
            EXPECT_EQ(t.find("follow the hand"), std::string::npos) << tutorial.key << "\n" << t;
        }
    }
    HelpHandController::isThisTutorial = false;
}

// The play scene opened straight from a fresh store (as `--scene` or a script opens it, with no
// level map before it), its first level won by a player's finger: the next level is unlocked.
TEST(Autoplay, LevelOneWonFromAFreshStoreUnlocksLevelTwo) {
    kv::GameSession game;
    kv::CommandLine options;
    options.scene = "ThemeRestaurent";
    ASSERT_NO_FATAL_FAILURE(startFresh(game, options));
    kv::World& w = game.world();
    std::unique_ptr<kv::KitchenPlayer> player = kv::makeKitchenPlayer(1);
    ASSERT_NE(player, nullptr);
    playLevelByGestures(w, *player, 400);
    ASSERT_TRUE(MainGameController::gameIsFinished);
    ASSERT_GE(MainGameController::totalMoneyMade, MainGameController::requiredBalance);
    EXPECT_EQ(w.store().getInt("UnlockLevel"), 2);
    EXPECT_EQ(w.store().getInt("maxUnlockLevel1"), 2);
    EXPECT_EQ(w.store().getInt("firstburger"), 1);
    HelpHandController::isThisTutorial = false;
}

// Levels 1 to lastLevel of a theme from an empty store, as the binary runs them: every level won,
// the tutorials of the dishes met on the way done, stars kept and the next level unlocked.
void expectEveryLevelWon(int theme, int lastLevel, int seed, const std::vector<std::string>& tutorialKeys) {
    // One store per test process: several build trees may run their suites at the same time.
    const std::string store =
        (std::filesystem::temp_directory_path() / ("kavro_autoplay_test_" + std::to_string(getpid()) + ".db")).string();
    std::filesystem::remove(store);
    const std::string cmd = std::string(KV_KAVRO_BIN) + " --headless --autoplay --theme " + std::to_string(theme) +
                            " --levels 1-" + std::to_string(lastLevel) + " --seed " + std::to_string(seed) +
                            " --store " + store;
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[256];
    while (fgets(buf, sizeof buf, p)) output += buf;
    const int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    const std::string prefix = "theme " + std::to_string(theme) + " level ";
    for (int level = 1; level <= lastLevel; ++level)
        EXPECT_NE(output.find(prefix + std::to_string(level) + ": won"), std::string::npos) << output;
    {
        kv::SqliteStore file(store);
        kv::SettingsStore& saved = file;
        for (const std::string& key : tutorialKeys) EXPECT_EQ(saved.getInt(key), 1) << key;
        for (int level = 1; level <= lastLevel; ++level)
            EXPECT_GE(saved.getInt("star_" + std::to_string(theme) + "_" + std::to_string(level)), 1) << level;
        // Each kitchen's own record follows its wins; the global counter only the restaurant's,
        // since the other kitchens were played before the map opened them.
        EXPECT_EQ(saved.getInt("maxUnlockLevel" + std::to_string(theme)), lastLevel + 1);
        EXPECT_EQ(saved.getInt("UnlockLevel"), theme == 1 ? lastLevel + 1 : 0);
    }
    std::filesystem::remove(store);
}

TEST(Autoplay, WinsRestaurantStretchesFromAnEmptyStore) {
    const std::vector<std::string> burgersAndHotDogs = {"firstburger", "firsthotdog", "firstCheesBurger",
                                                        "firstcheeshotdog"};
    std::vector<std::string> everything = burgersAndHotDogs;
    everything.insert(everything.end(), {"firsttea", "firstjuice", "firstpopcorn"});
    {
        SCOPED_TRACE("levels 1-12");
        expectEveryLevelWon(1, 12, 1, burgersAndHotDogs);
    }
    SCOPED_TRACE("levels 1-30");
    expectEveryLevelWon(1, 30, 1, everything);
}

// The whole home kitchen, tutorials included, for each seed the game is checked on.
TEST(Autoplay, WinsEveryHomeLevelForEachSeed) {
    for (int seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        expectEveryLevelWon(3, 30, seed, {"firstsandwitch", "firstpasta", "firstomlate", "firsthometea", "firstsoup"});
    }
}

// At home the skilled player keeps an omelette, a soup and a tea ready before they are wished
// for; the careless one works on the most impatient customer's order alone, makes nothing ahead
// and so takes less money from the same customers.
TEST(Autoplay, CarelessHomePlayerMakesNothingAhead) {
    for (int level : {16, 30}) {
        SCOPED_TRACE("home level " + std::to_string(level));
        float money[2] = {0, 0};
        for (bool careless : {false, true}) {
            kv::GameSession game;
            kv::CommandLine options;
            options.store = ":memory:";
            options.seed = 3;
            ASSERT_NO_FATAL_FAILURE(startFresh(game, options));
            kv::AutoplayLevelResult r;
            std::ostringstream trace;
            std::string err;
            ASSERT_TRUE(kv::autoplayLevel(game, 3, level, r, err, &trace, kv::PlayStyle{careless})) << err;
            const bool ahead = trace.str().find(" ahead") != std::string::npos;
            EXPECT_EQ(ahead, !careless) << (careless ? "careless" : "skilled") << "\n" << trace.str();
            money[careless] = r.money;
        }
        EXPECT_LT(money[1], money[0]);
    }
}

// Where the level has candy, the skilled player gives one to a customer about to walk out with
// a wish open, and that customer's patience is full again.
TEST(Autoplay, GivesCandyToACustomerAboutToLeave) {
    kv::GameSession game;
    ASSERT_NO_FATAL_FAILURE(startFresh(game, kv::CommandLine{}));
    std::string err;
    for (const char* key : {"firstburger", "firsthotdog", "firstCheesBurger", "firstcheeshotdog", "firsttea",
                            "firstjuice", "firstpopcorn"})
        game.world().store().setInt(key, 1);
    game.world().store().setInt("canUseCandy", 1);
    kv::AutoplayLevelResult r;
    std::ostringstream trace;
    ASSERT_TRUE(kv::autoplayLevel(game, 1, 30, r, err, &trace)) << err;
    EXPECT_NE(trace.str().find("candy for a customer about to leave"), std::string::npos) << trace.str();
    EXPECT_LT(CandyController::availableCandy, 5);
    EXPECT_TRUE(r.won);
}

// The two bounds of the difficulty curve, on a few seeds of the binary's own runs from an empty
// store: the skilled player wins every level; the careless one (one action a second, one order at
// a time, nothing cooked ahead) wins the first levels and loses most of the last ten.
std::string autoplayOutputOf(const std::string& args) {
    std::string output;
    FILE* p = popen((std::string(KV_KAVRO_BIN) + " --headless --autoplay " + args + " 2>&1").c_str(), "r");
    if (!p) return output;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) output += buf;
    pclose(p);
    return output;
}
std::string autoplayOutput(const std::string& args) { return autoplayOutputOf("--theme 1 --levels 1-30 " + args); }

bool won(const std::string& output, int level) {
    return output.find("theme 1 level " + std::to_string(level) + ": won") != std::string::npos;
}

TEST(Autoplay, SkilledPlayerWinsEveryLevelOnOtherSeeds) {
    for (int seed : {4, 11, 17}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string output = autoplayOutput("--seed " + std::to_string(seed));
        for (int level = 1; level <= 30; ++level) EXPECT_TRUE(won(output, level)) << "level " << level << "\n" << output;
    }
}

TEST(Autoplay, CarelessPlayerWinsTheFirstLevelsAndLosesTheLast) {
    for (int seed : {1, 6, 13}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string output = autoplayOutput("--careless --seed " + std::to_string(seed));
        for (int level = 1; level <= 5; ++level) EXPECT_TRUE(won(output, level)) << "level " << level << "\n" << output;
        int lost = 0;
        for (int level = 21; level <= 30; ++level) lost += won(output, level) ? 0 : 1;
        EXPECT_GE(lost, 4) << output;
    }
}

// The whole sea beach, its three tutorials included, for each seed the game is checked on.
TEST(Autoplay, WinsEverySeaBeachLevelForEachSeed) {
    for (int seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        expectEveryLevelWon(2, 30, seed, {"firstfish1", "firsticecream", "firstpomgranadejuice"});
    }
}

// The whole bakery, its five tutorials included, for each seed the game is checked on.
TEST(Autoplay, WinsEveryBakeryLevelForEachSeed) {
    for (int seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        expectEveryLevelWon(4, 30, seed,
                            {"firstbakeryicreamcream", "firstbakerycreamcup", "firstdonut", "firstcake", "firstpastry"});
    }
}

}  // namespace

namespace {

// Bakery level 10 for the careless player on seed 13 ends while a gesture is on its way: a finger
// that carried on pressed the result panel's Restart and the line read "lost, money 0" for a level
// the store holds as won. Once the level has ended no press or move reaches the game (lifting a
// finger that was down is all), and the line tells what the store holds.
TEST(Autoplay, NoGestureAfterTheLevelHasEndedAndTheLineMatchesTheStore) {
    kv::GameSession game;
    kv::CommandLine options;
    options.autoplay = true;
    options.careless = true;
    options.theme = 4;
    options.seed = 13;
    ASSERT_NO_FATAL_FAILURE(startFresh(game, options));
    kv::World& w = game.world();
    kv::Recording recording;
    std::ostringstream lines;
    kv::AutoplayRun run(game, 4, 10, 10, lines, nullptr, false, &recording, kv::PlayStyle{true});
    long long endedAt = -1;
    while (run.beforeFrame()) {
        w.step();
        if (MainGameController::gameIsFinished && endedAt < 0) endedAt = static_cast<long long>(w.time().frameCount);
    }
    ASSERT_GE(endedAt, 0) << lines.str();
    for (const kv::RecordedAction& a : recording.actions) {
        if (a.kind != kv::RecordedAction::Kind::Input || static_cast<long long>(a.frame) < endedAt) continue;
        EXPECT_EQ(a.input.kind, kv::InputEvent::Kind::MouseUp) << "frame " << a.frame << " after the end at " << endedAt;
    }
    ASSERT_EQ(run.results().size(), 1u);
    const kv::AutoplayLevelResult& r = run.results()[0];
    EXPECT_TRUE(r.won) << lines.str();
    EXPECT_GT(r.money, 0);
    EXPECT_EQ(w.store().getInt("star_4_10"), r.stars);
    EXPECT_FLOAT_EQ(w.store().getFloat("levelscore4_10"), r.money);
}

// The patience a player bought is the patience the customers get, however the level is opened: a
// returning player buys two steps on the upgrade page from the main menu (a run from the splash);
// a new run on that store opens a level straight from the map, as the autoplayer does, without the
// main menu, and its customers wait 1 s longer than the level's own patience.
TEST(Autoplay, ALevelTakesTheBoughtPatienceFromTheStore) {
    const std::string store =
        (std::filesystem::temp_directory_path() / ("kavro_patience_test_" + std::to_string(getpid()) + ".db")).string();
    std::filesystem::remove(store);
    const std::string buy = std::string(KV_KAVRO_BIN) + " --headless --store " + store + " --script " + KV_TEST_DIR +
                            "/scenarios/upgrade_patience_from_main_menu.kvs 2>&1";
    ASSERT_EQ(std::system(buy.c_str()), 0) << buy;

    kv::GameSession game;
    kv::CommandLine options;
    options.autoplay = true;
    options.store = store;
    options.theme = 1;
    ASSERT_NO_FATAL_FAILURE(startFresh(game, options));
    kv::World& w = game.world();
    std::string err;
    ASSERT_TRUE(kv::startLevelAsFromMap(w, 1, 5, err)) << err;
    CustomerController* c = nullptr;
    for (int f = 0; f < 50 * 30 && !c; ++f) {
        w.step();
        for (kv::GameObject* g : w.findAllWithTag("customer"))
            if (auto* seated = g->getComponent<CustomerController>(); seated && seated->isOnSeat) c = seated;
    }
    ASSERT_NE(c, nullptr);
    auto* driver = w.findWithTag("GameController")->getComponent<MainGameController>();
    EXPECT_FLOAT_EQ(c->customerPatience, driver->customerTime[4] + 1);  // two steps of half a second
    game.world().setStore(std::make_unique<kv::SqliteStore>(":memory:"));  // lets go of the file
    std::filesystem::remove(store);
}

// The career items of the mode flow, played by the binary's autoplayer as taps on the career map
// start them: each line names its item, each win raises the career advance the map opens by.
TEST(Autoplay, PlaysTheCareerItemsAsTheCareerMapStartsThem) {
    const std::string store =
        (std::filesystem::temp_directory_path() / ("kavro_career_test_" + std::to_string(getpid()) + ".db")).string();
    std::filesystem::remove(store);
    const std::string output = autoplayOutputOf("--career --levels 1-2 --store " + store);
    EXPECT_NE(output.find("career item 1: won"), std::string::npos) << output;
    EXPECT_NE(output.find("career item 2: won"), std::string::npos) << output;
    {
        kv::SqliteStore file(store);
        kv::SettingsStore& saved = file;
        EXPECT_EQ(saved.getInt("userLevelAdvance"), 2);
        EXPECT_EQ(saved.getString("gameMode"), "CAREER");
    }
    std::filesystem::remove(store);
}

}  // namespace
