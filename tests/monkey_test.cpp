// The monkey: random play across every menu and kitchen breaks none of the game's invariants (the
// store among them: written a few times a minute besides the player's taps and level ends); a
// planted fault is found, said with its seed, frame and last inputs, and its recording replays to
// the same breach.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "kavro_binary.h"

namespace {

TEST(Monkey, PlaysMenusAndKitchensWithoutABreach) {
    for (int seed : {1, 2, 3}) {
        BinaryRun r = runKavroBinary("--headless --monkey --seed " + std::to_string(seed) + " --minutes 10");
        EXPECT_EQ(r.status, 0) << r.log;
        // Status 0 alone would not show how long the run lasted, so the log must also report the
        // full ten minutes asked for with --minutes 10.
        EXPECT_NE(r.log.find("10 simulated minutes"), std::string::npos) << r.log;
        EXPECT_NE(r.log.find("no breach"), std::string::npos) << r.log;
    }
}

// Returns the digits right after the first occurrence of before: "frame 812, x" with before "frame
// " gives "812". The result is empty when the text is missing or no digit follows it. Digits that
// run to the end of the log are kept, as substr cuts an oversized count.
std::string frameOf(const std::string& log, const std::string& before) {
    size_t at = log.find(before);
    if (at == std::string::npos) return "";
    at += before.size();
    return log.substr(at, log.find_first_not_of("0123456789", at) - at);
}

// Each planted fault is found, and its recording replays to the same breach.
TEST(Monkey, FindsAPlantedFaultAndItsRecordingReplaysToTheSameBreach) {
    struct Case {
        const char* scene;
        const char* breach;
    } cases[] = {
        {"monkey_fault.json", "the held-item lock is taken with nothing held"},
        {"monkey_store_fault.json", "store commits no input asked for within a simulated minute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        char dirTemplate[] = "/tmp/kavro-monkey-XXXXXX";
        ASSERT_NE(mkdtemp(dirTemplate), nullptr);
        const std::string recording = std::string(dirTemplate) + "/fault.kvr";
        const std::string scene = std::string(KV_TEST_DIR) + "/fixtures/scenes/" + c.scene;

        BinaryRun found =
            runKavroBinary("--headless --monkey --seed 5 --minutes 5 --scene " + scene + " --record " + recording);
        ASSERT_EQ(found.status, 1) << found.log;
        EXPECT_NE(found.log.find(c.breach), std::string::npos) << found.log;
        EXPECT_NE(found.log.find("the last inputs:"), std::string::npos) << found.log;
        const std::string frame = frameOf(found.log, "monkey: seed 5, frame ");
        ASSERT_FALSE(frame.empty()) << found.log;

        BinaryRun replayed = runKavroBinary("--headless --replay " + recording);
        EXPECT_EQ(replayed.status, 1) << replayed.log;
        EXPECT_EQ(frameOf(replayed.log, "replay: frame "), frame) << replayed.log;
        EXPECT_NE(replayed.log.find(c.breach), std::string::npos) << replayed.log;
        std::filesystem::remove_all(dirTemplate);
    }
}

}  // namespace
