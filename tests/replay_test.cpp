// Record and replay: an autoplayed level of every kitchen that has a player, recorded, played back
// in a fresh process without the autoplayer, gives the same state checksums frame for frame; the
// same input on a game with another seed does not.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/autoplay.h"
#include "kavro_binary.h"

namespace {

BinaryRun kavro(const std::string& args) { return runKavroBinary(args); }

// Takes the text from "frame " to the end of each line that contains it and drops whatever stands
// before. The search resumes at the newline, so a line counts once. Two runs can then be compared
// as one string, whatever else they log.
std::string checksumLines(const std::string& out) {
    std::string lines;
    size_t at = 0;
    while ((at = out.find("frame ", at)) != std::string::npos) {
        size_t end = out.find('\n', at);
        lines += out.substr(at, end - at + 1);
        at = end;
    }
    return lines;
}

TEST(Replay, AnAutoplayedLevelOfEveryKitchenReplaysToTheSameChecksums) {
    char dirTemplate[] = "/tmp/kavro-replay-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    int kitchens = 0;
    for (int theme = 1; theme <= 4; ++theme) {
        // A theme without a player gives null and is skipped; the count checked after the loop
        // keeps the test from passing with every theme skipped.
        if (!kv::makeKitchenPlayer(theme)) continue;
        ++kitchens;
        SCOPED_TRACE("theme " + std::to_string(theme));
        const std::string file = std::string(dirTemplate) + "/theme" + std::to_string(theme) + ".kvr";
        BinaryRun recorded = kavro("--headless --store :memory: --autoplay --theme " + std::to_string(theme) +
                             " --levels 2 --seed 3 --checksum 200 --record " + file);
        ASSERT_EQ(recorded.status, 0) << recorded.log;
        const std::string expected = checksumLines(recorded.log);
        // Without this floor, two logs with no checksum lines would compare equal as empty
        // strings.
        ASSERT_GT(expected.size(), 100u) << recorded.log;

        // There is no --autoplay here, so the input comes from the file. The interval has to match
        // the recording's 200, because the lines are compared as text.
        BinaryRun replayed = kavro("--headless --store :memory: --replay " + file + " --checksum 200");
        EXPECT_EQ(replayed.status, 0) << replayed.log;
        EXPECT_EQ(checksumLines(replayed.log), expected);

        // The seed 3 recording runs again under seed 4: if the checksums still matched, they would
        // not reflect the game's random course.
        BinaryRun otherSeed = kavro("--headless --store :memory: --replay " + file + " --checksum 200 --seed 4");
        EXPECT_NE(checksumLines(otherSeed.log), expected) << "another seed, another game";
    }
    EXPECT_GE(kitchens, 1);
    std::filesystem::remove_all(dirTemplate);
}

TEST(Replay, ARecordingThatIsNotOneIsRefusedWithItsLine) {
    char dirTemplate[] = "/tmp/kavro-replay-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string file = std::string(dirTemplate) + "/bad.kvr";
    // A number in message is the line in the file, counted from 1: "frame 4" after "frame 5"
    // stands on the fifth line, hence bad.kvr:5.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"hello\n", "bad.kvr:1: not a kavro recording"},
        {"kavro-recording 1\nseed 1\nscene -\nframe 3 jump\nend 9\n", "bad.kvr:4: unknown action \"jump\""},
        {"kavro-recording 1\nseed 1\nscene -\nframe 3 mouse-down 1\nend 9\n", "bad.kvr:4: the mouse-down event"},
        {"kavro-recording 1\nseed 1\nscene -\nframe 5 key-down P\nframe 4 key-up P\nend 9\n", "bad.kvr:5: frames go back"},
        {"kavro-recording 1\nseed 1\nscene -\nframe 5 key-down P\n", "has no end line"},
    };
    for (const Case& c : cases) {
        FILE* f = std::fopen(file.c_str(), "w");
        std::fputs(c.text, f);
        std::fclose(f);
        BinaryRun r = kavro("--headless --replay " + file);
        // Status 2 sets a refused recording apart from status 1, which the monkey test expects for
        // a replayed breach.
        EXPECT_EQ(r.status, 2) << c.text;
        EXPECT_NE(r.log.find(c.message), std::string::npos) << c.text << "\n" << r.log;
    }
    std::filesystem::remove_all(dirTemplate);
}

}  // namespace
