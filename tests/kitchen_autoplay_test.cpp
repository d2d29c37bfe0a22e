// The autoplayer on the real restaurant: from an empty store it plays the burger tutorial by
// following the hand, at a human pace, and wins.
#include <gtest/gtest.h>

#include <sstream>

#include "app/autoplay.h"
#include "core/Globals.h"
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

}  // namespace
