// Record and replay: an autoplayed level of every kitchen that has a player, recorded, played back
// in a fresh process without the autoplayer, gives the same state checksums frame for frame; the
// same input on a game with another seed does not.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/autoplay.h"
#include "kavro_binary.h"

namespace {

// The log that comes back holds at least the messages sent to standard error: the bad recordings
// below leave standard output empty, yet their message is looked for in this log.
BinaryRun kavro(const std::string& args) { return runKavroBinary(args); }

// Runs the binary through the shell with standard error thrown away, so what comes back is
// standard output alone. If the command cannot be started it returns a non-empty text, and a
// caller that expects silence then fails instead of passing by accident.
std::string standardOutputOf(const std::string& args) {
    const std::string cmd = std::string("\"") + KV_KAVRO_BIN + "\" " + args + " 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "popen failed";
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // Waits for the program to end. Its exit status is dropped here, so a test that needs the
    // status runs the binary through kavro as well.
    pclose(p);
    return out;
}

// Cuts the text from "frame " to the end of the line out of each line that has it, newline
// included, and joins the pieces in order. A line "x frame 200 y" adds "frame 200 y", so whatever
// a run prints before the frame number does not count in a comparison.
std::string checksumLines(const std::string& out) {
    std::string lines;
    size_t at = 0;
    while ((at = out.find("frame ", at)) != std::string::npos) {
        size_t end = out.find('\n', at);
        lines += out.substr(at, end - at + 1);
        // Goes on from the newline, so a second "frame " on the same line is not taken again.
        at = end;
    }
    return lines;
}

// Three runs for each kitchen: one records the autoplayer, one replays the file with the same
// checksum interval, one replays it with another seed. The first two must agree on all checksum
// lines, the third must not.
TEST(Replay, AnAutoplayedLevelOfEveryKitchenReplaysToTheSameChecksums) {
    char dirTemplate[] = "/tmp/kavro-replay-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    int kitchens = 0;
    for (int theme = 1; theme <= 4; ++theme) {
        // A theme without an autoplayer is skipped. The count checked after the loop keeps the
        // test from passing when all four were skipped.
        if (!kv::makeKitchenPlayer(theme)) continue;
        ++kitchens;
        SCOPED_TRACE("theme " + std::to_string(theme));
        const std::string file = std::string(dirTemplate) + "/theme" + std::to_string(theme) + ".kvr";
        // The store in memory starts empty, so saved progress from an earlier run cannot make the
        // recording and the replay differ.
        BinaryRun recorded = kavro("--headless --store :memory: --autoplay --theme " + std::to_string(theme) +
                             " --levels 2 --seed 3 --checksum 200 --record " + file);
        ASSERT_EQ(recorded.status, 0) << recorded.log;
        const std::string expected = checksumLines(recorded.log);
        // Two runs that printed no checksums would compare equal, so the recording must first show
        // that it printed some.
        ASSERT_GT(expected.size(), 100u) << recorded.log;

        BinaryRun replayed = kavro("--headless --store :memory: --replay " + file + " --checksum 200");
        EXPECT_EQ(replayed.status, 0) << replayed.log;
        EXPECT_EQ(checksumLines(replayed.log), expected);

        // The recorded input is the same and only the seed differs. Checksums that did not depend
        // on the game's state would pass the comparison above, but not this one.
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
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"hello\n", "bad.kvr:1: not a kavro recording"},
        {"kavro-recording 1\nseed 1\nscene -\nframe 3 jump\nend 9\n", "bad.kvr:4: unknown action \"jump\""},
        {"kavro-recording 1\nseed 1\nscene -\nframe 3 mouse-down 1\nend 9\n", "bad.kvr:4: the mouse-down event"},
        {"kavro-recording 1\nseed 1\nscene -\nframe 5 key-down P\nframe 4 key-up P\nend 9\n", "bad.kvr:5: frames go back"},
        {"kavro-recording 1\nseed 1\nscene -\nframe 5 key-down P\n", "has no end line"},
        // Every number within what a run could have written.
        {"kavro-recording 1\nseed 1\nscene -\nend -1\n", "bad.kvr:4: the end gives the number of frames"},
        {"kavro-recording 1\nseed 1\nscene -\nend 1000000000000\n", "bad.kvr:4: the end gives the number of frames"},
        {"kavro-recording 1\nseed -1\nscene -\nend 9\n", "bad.kvr:2: a seed is a whole number"},
        {"kavro-recording 1\nseed 1\nscene -\nframe -3 key-down P\nend 9\n", "bad.kvr:4: expected: frame F ACTION"},
        {"kavro-recording 1\nseed 1\nscene -\nframe 3 start-level 9 99\nend 9\n", "bad.kvr:4: expected: start-level"},
        {"kavro-recording 1\nseed 1\nscene -\nframe 3 start-level 1 0\nend 9\n", "bad.kvr:4: expected: start-level"},
        {"kavro-recording 1\nseed 1\nscene -\nframe 3 mouse-down nan 4 0\nend 9\n", "bad.kvr:4: the mouse-down event"},
        {"kavro-recording 1\nseed 1\nscene -\nframe 30 key-down P\nend 9\n", "bad.kvr:5: an action comes after the end"},
        {"kavro-recording 1\nseed 1 2\nscene -\nend 9\n", "bad.kvr:2: more on the line"},
    };
    for (const Case& c : cases) {
        // Opening with "w" empties the file, so nothing of the case before is left in it.
        FILE* f = std::fopen(file.c_str(), "w");
        std::fputs(c.text, f);
        std::fclose(f);
        EXPECT_TRUE(standardOutputOf("--headless --replay " + file).empty()) << "errors go to stderr: " << c.text;
        BinaryRun r = kavro("--headless --replay " + file);
        EXPECT_EQ(r.status, 2) << c.text;
        EXPECT_NE(r.log.find(c.message), std::string::npos) << c.text << "\n" << r.log;
    }
    // Not a regular file: a device that never ends, a fifo with no writer.
    const std::string fifo = std::string(dirTemplate) + "/fifo.kvr";
    // Opening a fifo for reading normally waits for a writer, and /dev/zero has no end. Both paths
    // must be turned away by their kind, before any reading, or the run would not finish.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo}) {
        BinaryRun r = kavro("--headless --replay " + path);
        EXPECT_EQ(r.status, 2) << path;
        EXPECT_NE(r.log.find("is not a regular file"), std::string::npos) << r.log;
    }
    std::filesystem::remove_all(dirTemplate);
}

}  // namespace

namespace {

// Two kinds of mistakes: options that mean nothing for the chosen kind of run, and recordings that
// cannot be written. The device /dev/full can be opened but refuses each write for lack of space,
// so opening the file is not enough to find that out.
TEST(Replay, OptionsThatDoNotApplyAndRecordingsThatCannotBeKeptStopBeforeTheRun) {
    char dirTemplate[] = "/tmp/kavro-replay-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"--headless --replay " + dir + "/x.kvr --store " + dir + "/s.db", "--replay plays on an empty store"},
        {"--headless --minutes 3 --frames 5", "--minutes says how long the monkey plays"},
        {"--headless --theme 2 --frames 5", "--theme says what the autoplayer plays"},
        {"--headless --levels 2-3 --frames 5", "--levels says what the autoplayer plays"},
        {"--headless --autoplay --theme 1 --levels 1 --record " + dir, "cannot write the recording"},
        {"--headless --autoplay --theme 1 --levels 1 --record " + dir + "/no/such/folder/r.kvr",
         "cannot write the recording"},
        {"--headless --autoplay --theme 1 --levels 1 --record /dev/full", "cannot write the recording /dev/full"},
    };
    for (const Case& c : cases) {
        BinaryRun r = kavro(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.log;
        EXPECT_NE(r.log.find(c.message), std::string::npos) << c.args << "\n" << r.log;
        // The autoplay cases would print this line once their level had been played. Its absence
        // shows that the error came first, not after a whole run whose recording was then lost.
        EXPECT_EQ(r.log.find("theme 1 level 1:"), std::string::npos) << "no run before the error: " << r.log;
    }
    std::filesystem::remove_all(dirTemplate);
}

// Looks only for the presence of a checksum line. The values are not compared with another run.
TEST(Replay, TheMonkeyPrintsItsChecksums) {
    BinaryRun r = kavro("--headless --monkey --minutes 1 --seed 5 --checksum 1000");
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find(" checksum "), std::string::npos) << r.log;
}

}  // namespace
