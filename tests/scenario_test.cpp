// Scenario scripts and the state dump: scripts drive a small fixture scene through the input
// layer in-process, and the `kavro` binary is run on fixture scripts for its exit statuses.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "fixtures/fixture_components.h"
#include "kavro_binary.h"
#include "platform/backends/sqlite_store.h"
#include "platform/engine.h"
#include "platform/scenario.h"
#include "platform/state_dump.h"

namespace {

using kvfixture::Draggable;
using kvfixture::TapCounter;

// The drag fixture, built in code: a camera at the origin (10 x 5.6 units visible each way), a
// draggable patty on the left, a plate on the right, a counting button at the top, two crates
// and an inactive spare. "Door" reloads the scene when tapped.
bool buildFixture(kv::World& w, const std::string& scene, std::string& err) {
    // Both names build the same objects. "Other" exists so that a test can tell a change of scene
    // by its name, and any other name is refused with the text that the failed load must show.
    if (scene != "Fixture" && scene != "Other") {
        err = "no scene \"" + scene + "\"";
        return false;
    }
    // The order of creation is part of the fixture: the state dump test expects the objects in
    // this order and takes the patty as number 2 and the spare as number 7. A new object put in
    // between moves those numbers.
    kv::ObjectRef cam = w.create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.setLocalPosition({0, 0, -10});
    cam->addComponent<kv::Camera>();

    kv::ObjectRef plate = w.create("Plate");
    plate->transform.setLocalPosition({3, 0, 0});
    plate->addComponent<kv::BoxCollider>();

    kv::ObjectRef patty = w.create("Patty");
    // The camera looks from z -10, so at z -1 the patty is 9 units away and the plate 10. Dragging
    // changes x and y only, which is why the scripts expect z to stay -1.
    patty->transform.setLocalPosition({-3, 0, -1});  // in front of the plate
    patty->addComponent<kv::BoxCollider>();
    patty->addComponent<Draggable>().dropZone = plate;

    kv::ObjectRef button = w.create("Button");
    button->transform.setLocalPosition({0, 3, 0});
    button->addComponent<kv::BoxCollider>().setSize({2, 1, 1});
    // The label has a space in it, so scripts must quote it. The key makes a tap show in the store
    // too, where a script reads it as store:fixture.taps.
    TapCounter& counter = button->addComponent<TapCounter>();
    counter.label = "Play now";
    counter.storeKey = "fixture.taps";

    kv::ObjectRef door = w.create("Door");
    door->transform.setLocalPosition({-3, -3, 0});
    door->addComponent<kv::BoxCollider>();
    // Tapping the door loads the other scene, which builds all these objects anew. Counts kept in
    // components start from 0 again, while the store and the statics are not touched by this
    // builder.
    door->addComponent<TapCounter>().loadOnTap = "Other";

    // Two objects share one tag so that counting by tag and choosing by index, as in
    // @tag:crate[1], have something to tell apart.
    for (const char* name : {"Crate1", "Crate2"}) w.create(name)->tag = "crate";
    kv::ObjectRef spare = w.create("Spare");
    spare->tag = "spare";
    // Inactive, so a search or a count does not find it and a player cannot aim at it, but a path
    // and the state dump still read it.
    spare->setActive(false);
    return true;
}

// What a script run or a run of the binary gives: the exit status and the text that goes with it.
// When a script does not parse, the text is the parser's message.
struct Outcome {
    int status;
    std::string log;
};

class ScenarioTest : public ::testing::Test {
protected:
    // The builder must be in place before the scene is loaded, as the load calls it. The store is
    // in memory, so no test leaves progress behind for the next one.
    void SetUp() override {
        world.setStore(std::make_unique<kv::SqliteStore>(":memory:"));
        world.setSceneBuilder(buildFixture);
        std::string err;
        ASSERT_TRUE(world.loadSceneNow("Fixture", err)) << err;
        // A static outlives the world of a single test. Without this reset, taps from an earlier
        // test in the same process would be counted here.
        TapCounter::totalTaps = 0;
    }

    // Parses the whole text before running any of it, so a bad line anywhere means that no command
    // has run. Parse errors come back with the same status as bad input found during the run, and
    // tests can check both in one way.
    Outcome run(const std::string& text) {
        kv::Scenario s;
        std::string err;
        if (!kv::Scenario::parse(text, "test.kvs", s, err)) return {kv::Scenario::kBadInput, err};
        std::ostringstream log;
        int status = s.run(world, log);
        return {status, log.str()};
    }

    // The expect lines inside the script do the checking. The log is shown on failure because it
    // names the script line, the path and the actual value.
    void expectPasses(const std::string& text) {
        Outcome r = run(text);
        EXPECT_EQ(r.status, kv::Scenario::kPassed) << r.log;
    }

    // One world serves all run calls within a test, so frames, store and scene carry on from one
    // script to the next.
    kv::World world;
};

TEST_F(ScenarioTest, DragCarriesThePieceThroughTheInputLayerOntoTheDropZone) {
    expectPasses(
        "drag @Patty @Plate 5\n"
        "expect @Patty.Draggable.drops == 1\n"
        "expect @Patty.Draggable.droppedOn == Plate\n"
        "expect @Patty.Draggable.dragging == false\n"
        "expect @Patty.position == [3, 0, -1]\n"
        "expect frame == 7\n");  // press, five steps, release
}

// The press takes one frame and the move four, which gives frame 5. The patty is picked up at its
// centre, so it ends exactly at the point moved to.
TEST_F(ScenarioTest, PressMoveReleaseStepByStep) {
    expectPasses(
        "press @Patty\n"
        "expect @Patty.Draggable.dragging == true\n"
        "move 0,2 4\n"
        "expect @Patty.position == [0,2,-1]\n"
        "expect frame == 5\n"
        "release\n"
        "expect @Patty.Draggable.dragging == false\n"
        "expect @Patty.Draggable.droppedOn == null   # let go far from the plate\n"
        "expect @Patty.position == [0,2,-1]\n");
}

// The press at 0,-4 meets no collider. Passing over other things and letting go above the plate
// must not pick up or drop anything.
TEST_F(ScenarioTest, PressOnEmptySpaceDragsNothing) {
    expectPasses(
        "drag 0,-4 @Plate 3\n"
        "expect @Patty.Draggable.drops == 0\n"
        "expect @Patty.position == [-3,0,-1]\n");
}

// The static is set to 10 first, so 11 after one tap shows that the game adds to the value the
// script wrote. For the keys, two downs with an up between them count as two escapes, and the up
// itself adds none.
TEST_F(ScenarioTest, TapsTouchesKeysAndAppPauseReachTheGame) {
    expectPasses(
        "set static TapCounter.totalTaps 10\n"
        "tap @Button\n"
        "expect @Button.TapCounter.taps == 1\n"
        "expect store:fixture.taps == 1\n"
        "expect static:TapCounter.totalTaps == 11\n"
        "touch began @Button\n"
        "touch ended @Button\n"
        "expect @Button.TapCounter.touchesBegan == 1\n"
        "expect @Button.TapCounter.taps == 2   # a touch presses the mouse button, as on phones\n"
        "key down Escape\n"
        "key up Escape\n"
        "key down Escape\n"
        "expect @Button.TapCounter.escapes == 2\n"
        "app background\n"
        "app foreground\n"
        "expect @Button.TapCounter.pauses == 1\n"
        "expect @Button.TapCounter.resumes == 1\n");
}

// With the time scale at 0 the game's clock stays at 0, yet 1.5 seconds at 60 frames a second
// still end after 90 frames. A wait that counted scaled time would not end.
TEST_F(ScenarioTest, WaitCountsUnscaledTimeSoItEndsWhilePaused) {
    world.time().timeScale = 0;
    expectPasses(
        "wait 1.5\n"
        "expect frame == 90\n"
        "expect time == 0\n");
    // At the level frame rate a second is exactly 50 frames, though 50 float steps of 1/50 s
    // add up to a little less than a second.
    world.time().targetFrameRate = 50;
    // The frames go on from 90, so 50 more give 140. A wait that added up the float steps until
    // they reached a second would run one frame too many and give 141. A wait of 0 runs no frame.
    expectPasses(
        "wait 1\n"
        "expect frame == 140\n"
        "wait 0\n"
        "expect frame == 140\n");
}

// The first tap leaves the button's count at 1, so reading 0 after the door shows that the objects
// were built again and not kept. The change of scene has to be complete before the next script
// line is run.
TEST_F(ScenarioTest, LoadsBothFromTheScriptAndFromTheGameAtTheEndOfTheFrame) {
    expectPasses(
        "tap @Button\n"
        "tap @Door\n"
        "expect scene == Other\n"
        "expect @Button.TapCounter.taps == 0   # a fresh scene\n"
        "load Fixture\n"
        "expect scene == \"Fixture\"\n");
    // The name of a scene is not checked by the parser's grammar but by the builder, whose own
    // message ends up behind the file and line. It counts as bad input, not as a failed
    // expectation.
    Outcome r = run("load Nowhere\n");
    EXPECT_EQ(r.status, kv::Scenario::kBadInput);
    EXPECT_NE(r.log.find("test.kvs:1: cannot load scene \"Nowhere\": no scene \"Nowhere\""), std::string::npos) << r.log;
}

// The expect line could not hold, so a pass proves that it was skipped. A tap is normally two
// frames, press and release, but the quit comes during the press, which leaves the count at 1.
TEST_F(ScenarioTest, WhenTheGameQuitsTheRestOfTheScriptIsNotRun) {
    world.find("Button")->getComponent<TapCounter>()->quitOnTap = true;
    Outcome r = run(
        "tap @Button\n"
        "expect frame == 99\n");
    EXPECT_EQ(r.status, kv::Scenario::kPassed) << r.log;
    EXPECT_EQ(world.time().frameCount, 1u) << "no frame runs after the quit, not even the release";
    EXPECT_NE(r.log.find("test.kvs:1: the game quit here; the 1 command(s) after this line were not run"),
              std::string::npos)
        << r.log;
}

// What is missing reads as null and does not stop the script: an index past the last crate, a
// component the plate does not have, an object that does not exist, a key not in the store. The
// last line shows that reading and setting state runs no frames.
TEST_F(ScenarioTest, PathsReadEveryKindOfState) {
    world.store().setFloat("balance", 12.5f);
    world.store().setString("name", "Chef Ana");
    expectPasses(
        "expect count:tag:crate == 2\n"
        "expect count:name:Crate1 == 1\n"
        "expect count:tag:spare == 0\n"
        "expect exists:Plate == true\n"
        "expect exists:Spare == false      # inactive objects are not found\n"
        "expect @Spare.active == false     # but a path still reads them\n"
        "expect @tag:crate.name == Crate1\n"
        "expect @tag:crate[1].name == Crate2\n"
        "expect @tag:crate[1].tag == crate\n"
        "expect @tag:crate[2].name == null\n"
        "expect @Button.TapCounter.label == \"Play now\"\n"
        "expect @Button.TapCounter.label contains now\n"
        "expect @Button.TapCounter.enabled == true\n"
        "expect @Button.BoxCollider.size == [2,1,1]\n"
        "expect @Patty.Draggable.dropZone == Plate\n"
        "expect @Patty.Draggable.dropRadius >= 1\n"
        "expect @Patty.Draggable.dropRadius < 1.5\n"
        "expect @Plate.TapCounter.taps == null\n"
        "expect @Nobody.active == null\n"
        "expect store:balance == 12.5\n"
        "expect store:name == \"Chef Ana\"\n"
        "expect store:missing == null\n"
        "set store level int 7\n"
        "set store title string \"Head chef\"\n"
        "set store rate float 0.25\n"
        "expect store:level == 7\n"
        "expect store:title == \"Head chef\"\n"
        "expect store:rate == 0.25\n"
        "expect scene == Fixture\n"
        "expect frame == 0\n");
    // Both entries must exist before their types are read below, so this check ends the test if
    // one is missing.
    ASSERT_TRUE(world.store().entry("level") && world.store().entry("rate"));
    // A script compares numbers without regard to their stored type, so 7 would match as an int or
    // as a float. The type has to be checked at the store itself.
    EXPECT_EQ(world.store().entry("level")->type, kv::StoreType::Int);
    EXPECT_EQ(world.store().entry("rate")->type, kv::StoreType::Float);
}

TEST_F(ScenarioTest, FailedExpectStopsTheRunAndShowsLinePathAndActualValue) {
    Outcome r = run(
        "tap @Button\n"
        "\n"
        "expect @Button.TapCounter.taps == 3   # wrong on purpose\n"
        "tap @Button\n");
    EXPECT_EQ(r.status, kv::Scenario::kExpectFailed);
    EXPECT_NE(r.log.find("test.kvs:3: expect failed"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("expect @Button.TapCounter.taps == 3"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("path:   @Button.TapCounter.taps"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("actual: 1"), std::string::npos) << r.log;
    EXPECT_EQ(world.time().frameCount, 2u) << "the line after the failure must not run";

    // A missing object reads as null, and null differs from a position. The log also says that the
    // object is not there, because null alone would not tell a wrong name from an empty value.
    r = run("expect @Ghost.position == [0,0,0]\n");
    EXPECT_EQ(r.status, kv::Scenario::kExpectFailed);
    EXPECT_NE(r.log.find("actual: null"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("there is no object @Ghost"), std::string::npos) << r.log;
}

// The two failures have different statuses. An object that exists but is inactive is something
// about the state of the game, so it counts as a failed expectation. Having no camera means that
// the target cannot be worked out at all, and that is bad input.
TEST_F(ScenarioTest, TargetsThatCannotBeAimedAt) {
    Outcome r = run("tap @Spare\n");  // inactive: a player cannot touch it
    EXPECT_EQ(r.status, kv::Scenario::kExpectFailed);
    EXPECT_NE(r.log.find("test.kvs:1: there is no active object @Spare"), std::string::npos) << r.log;

    // Even a target given as plain numbers is a point in the world, and it takes the main camera
    // to turn it into a point on the screen.
    world.find("Main Camera")->setActive(false);
    r = run("press 1,1\n");
    EXPECT_EQ(r.status, kv::Scenario::kBadInput);
    EXPECT_NE(r.log.find("no main camera"), std::string::npos) << r.log;
}

TEST_F(ScenarioTest, UiWidgetsAreAimedAtTheCentreOfTheirScreenRectangle) {
    // The provider is registered by a free function and not on this test's world, and the test
    // does not take it back. The check of the name keeps it from answering for any other object.
    kv::addScreenRectProvider([](const kv::GameObject& g, kv::ScreenRect& r) {
        if (g.name != "FixtureWidget") return false;
        r = {100, 50, 40, 20};
        return true;
    });
    world.create("FixtureWidget");
    // The rectangle starts at 100,50 and is 40 by 20, so its centre is 100 + 20 = 120 and 50 + 10
    // = 60. There is no release in the script, so the button must still be down afterwards.
    expectPasses("press @FixtureWidget\n");
    EXPECT_FLOAT_EQ(world.input().mousePosition().x, 120);
    EXPECT_FLOAT_EQ(world.input().mousePosition().y, 60);
    EXPECT_TRUE(world.input().mouseButton());
}

// The field holds an int, so a string is refused with the line and the expected type, and nothing
// is converted.
TEST_F(ScenarioTest, SetStaticChecksTheValueType) {
    Outcome r = run("set static TapCounter.totalTaps \"many\"\n");
    EXPECT_EQ(r.status, kv::Scenario::kBadInput);
    EXPECT_NE(r.log.find("test.kvs:1: cannot set TapCounter.totalTaps: expected int"), std::string::npos) << r.log;
}

// Each case is one bad line put into a script that is otherwise good. The parser must refuse the
// script and give the file, the line number, the reason and the line itself.
TEST(ScenarioParse, BadLinesNameFileLineAndWhatIsWrong) {
    // The message is only the start of what is expected after the line number, so some stop in the
    // middle of a sentence. The limits agree with each other: 5400 seconds at 60 frames each are
    // 324000 frames, and the cases go one above. The coordinates 1e39 and -4e38 are too large for
    // a float, and 99999999999 for a 32-bit int.
    struct Case {
        // A std::string and not a plain C string, because one case has a NUL byte in the middle.
        // Its length of 19 is given by hand, since the literal would otherwise end at the NUL.
        std::string line;
        const char* message;
    } cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"frames", "expected: frames N"},
        {"frames -2", "frames needs a whole number"},
        {"frames 1.5", "frames needs a whole number"},
        {"wait soon", "wait needs a number of seconds"},
        {"press", "expected: press TARGET"},
        {"press Patty", "bad target Patty"},
        {"press @", "bad selector @"},
        {"press @tag:", "bad selector @tag:"},
        {"press @tag:crate[x]", "bad selector @tag:crate[x] (the index is written [N]"},
        {"press @Patty.Draggable", "bad target @Patty.Draggable (unexpected \".Draggable\" after the selector"},
        {"press 1,two", "bad target 1,two"},
        {"move @Plate 0", "FRAMES must be a whole number of at least 1"},
        {"drag @Patty", "expected: drag TARGET TARGET [FRAMES]"},
        {"release now", "expected: release"},
        {"touch sideways @Patty", "expected began|moved|ended, not sideways"},
        {"key press Escape", "expected down|up|tap, not press"},
        {"app sleep", "expected background|foreground"},
        {"set store k number 1", "expected int|float|string, not number"},
        {"set store k int 1.5", "\"1.5\" is not an int"},
        {"set store k int 99999999999", "\"99999999999\" is not an int"},
        {"set store k float abc", "\"abc\" is not a float"},
        {"set store k string two words", "cannot read the value two words (quote strings"},
        {"set static NoSuchClass.x 1", "unknown class \"NoSuchClass\""},
        {"set static TapCounter.nothing 1", "class TapCounter has no static field \"nothing\""},
        {"set colour red", "expected: set store KEY int|float|string VALUE, or set static CLASS.FIELD VALUE"},
        {"expect frame", "expected: expect PATH OP VALUE"},
        {"expect frames == 1", "unknown path \"frames\""},
        {"expect @Patty == 1", "path @Patty needs .active, .tag, .name, .position or .COMPONENT.FIELD"},
        {"expect @Patty.colour == 1", "path @Patty.colour: \"colour\" is not active, tag, name, position"},
        {"expect @Patty.NoSuchComponent.x == 1", "unknown component \"NoSuchComponent\""},
        {"expect @Patty.Draggable.speed == 1", "component Draggable has no field \"speed\""},
        {"expect static:TapCounter.taps == 1", "class TapCounter has no static field \"taps\""},
        {"expect frame ~ 1", "unknown comparison \"~\""},
        {"expect frame > many", "> compares numbers"},
        {"expect scene == Main Scene", "cannot read the value Main Scene"},
        {"expect scene == \"Main", "unterminated string"},
        {"expect frame == [1,2", "a list must end with ]"},
        {"expect store: == 1", "missing name after store:"},
        {"dump", "expected: dump FILE"},
        {"key down Escpe", "unknown key \"Escpe\""},
        {"key up F13", "unknown key \"F13\""},
        {"press 1e39,0", "bad target 1e39,0"},
        {"move 0,-4e38", "bad target 0,-4e38"},
        {"frames 324001", "frames needs a whole number from 0 to 324000"},
        {"wait 5401", "wait needs a number of seconds from 0 to 5400"},
        {"move @Plate 324001", "FRAMES must be a whole number of at least 1"},
        {std::string("tap @Patty\0 release", 19), "a NUL byte in the line"},
    };
    for (const Case& c : cases) {
        kv::Scenario s;
        std::string err;
        // The comment, the blank line and the good command come first, so the bad line is number
        // 4. This shows that lines which make no command are counted too.
        std::string text = "# a comment\n\nframes 1\n" + c.line + "\nframes 1\n";
        EXPECT_FALSE(kv::Scenario::parse(text, "bad.kvs", s, err)) << c.line;
        EXPECT_NE(err.find(std::string("bad.kvs:4: ") + c.message), std::string::npos) << c.line << "\n  got: " << err;
        // Compares up to the first NUL only. A line without one is compared whole, because the
        // search then gives npos and substr takes everything.
        EXPECT_NE(err.find(c.line.substr(0, c.line.find('\0'))), std::string::npos) << "the message shows the line: " << err;
    }
}

// The help lists the commands from the parser's own table: every listed form names a command the
// parser knows (alone, it either parses or is told its form), and every command the scripts under
// tests/ use is listed.
TEST(ScenarioParse, TheUsageListsEveryCommandTheParserKnows) {
    // Reads the usage text line by line, takes the command's form from each, and reduces the form
    // to the bare name. The names are then held against the parser's answers, against its message
    // for an unknown command, and against the scripts in the test folders.
    std::istringstream usage(kv::Scenario::usage());
    std::vector<std::string> forms;
    for (std::string line; std::getline(usage, line);) {
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // line begins with two spaces.
        ASSERT_EQ(line.rfind("  ", 0), 0u) << line;
        // The form runs from the third character to the next pair of spaces, where the description
        // starts. A form must therefore not have two spaces in a row inside it.
        forms.push_back(line.substr(2, line.find("  ", 2) - 2));
    }
    // The set is for looking names up. The string beside it keeps them in the order of the usage
    // text, because the unknown command message must list them in that same order.
    std::set<std::string> listed;
    std::string names;
    for (const std::string& form : forms) {
        // The name: the words before the first placeholder (upper case) or choice (a|b).
        std::istringstream words(form);
        std::string name;
        for (std::string w; words >> w;) {
            // The form "drag TARGET TARGET [FRAMES]" gives "drag", as TARGET starts with a
            // capital. The words before such a stop are joined, so a command can have a name of
            // two words. The cast is needed because isupper is not defined for negative values.
            if (w.find('|') != std::string::npos || std::isupper(static_cast<unsigned char>(w[0]))) break;
            name += (name.empty() ? "" : " ") + w;
        }
        listed.insert(name);
        names += (names.empty() ? "" : ", ") + name;
        kv::Scenario s;
        std::string err;
        // The name without its arguments is tried as a script. A command that needs none, such as
        // release, parses and there is nothing more to check. For the others the error must quote
        // the very form that the usage text shows.
        if (!kv::Scenario::parse(name + "\n", "usage.kvs", s, err)) {
            EXPECT_EQ(err, "usage.kvs:1: expected: " + form + "\n    " + name) << "the listed form is the parser's";
        }
    }
    kv::Scenario s;
    std::string err;
    EXPECT_FALSE(kv::Scenario::parse("jump 3\n", "usage.kvs", s, err));
    // The unknown command message must hold the complete list, closing bracket included, so a
    // command known to only one of the two places makes this fail.
    EXPECT_NE(err.find("unknown command \"jump\" (the commands are " + names + ")"), std::string::npos) << err;

    for (const char* folder : {"/scenarios", "/journey", "/fixtures/scripts"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(KV_TEST_DIR) + folder)) {
            if (entry.path().filename() == "bad_line.kvs") continue;  // its unknown command is the point
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                std::istringstream words(line);
                std::string first, second;
                // Blank lines and lines that start with a comment sign hold no command.
                if (!(words >> first) || first[0] == '#') continue;
                words >> second;
                // A name may have one word or two, so both are looked up. When the line has a
                // single word the second stays empty, and the first word alone has to match.
                EXPECT_TRUE(listed.count(first) || listed.count(first + " " + second))
                    << entry.path().filename() << ": " << line;
            }
        }
    }
}

TEST(ScenarioParse, CommentsQuotesAndOptionalCounts) {
    kv::Scenario s;
    std::string err;
    ASSERT_TRUE(kv::Scenario::parse("  # only a comment\n"
                                    "move 1.5,-2   # trailing comment\n"
                                    "drag @\"Play Button\" @tag:seat[2] 12\n"
                                    "expect @\"Top.Panel\".Camera.aspect == 1\n"
                                    "expect store:\"a # key\" == \"has # inside\"\n",
                                    "ok.kvs", s, err))
        << err;
    // Five lines give four commands, because the comment line makes none.
    ASSERT_EQ(s.commands().size(), 4u);
    const kv::ScenarioCommand& move = s.commands()[0];
    // The line number is the one in the file, with the comment line counted. The move gives no
    // number of frames, so the count is 1.
    EXPECT_EQ(move.line, 2);
    EXPECT_EQ(move.count, 1);
    EXPECT_FLOAT_EQ(move.targets[0].world.x, 1.5f);
    EXPECT_FLOAT_EQ(move.targets[0].world.y, -2);
    // Quotes let a name hold a space. An index in brackets chooses among the objects with the same
    // tag, and the number at the end is the count of frames, not part of a target.
    const kv::ScenarioCommand& drag = s.commands()[1];
    EXPECT_EQ(drag.targets[0].object->key, "Play Button");
    EXPECT_EQ(drag.targets[1].object->by, kv::Selector::By::Tag);
    EXPECT_EQ(drag.targets[1].object->key, "seat");
    EXPECT_EQ(drag.targets[1].object->index, 2);
    EXPECT_EQ(drag.count, 12);
    // Inside quotes the dot belongs to the name. Without them, Top would be the object and Panel
    // its component.
    EXPECT_EQ(s.commands()[2].path.object.key, "Top.Panel");
    // A comment sign inside quotes starts no comment, neither in the key nor in the value.
    EXPECT_EQ(s.commands()[3].path.key, "a # key");
    EXPECT_EQ(s.commands()[3].value, "has # inside");
}

// Numbers are equal within a tolerance that grows with their size: 3 matches 3.00005 but not
// 3.001, while 123456.703125 matches 123456.7 though they are about 0.003 apart. The tolerance
// also counts for the comparisons that include equality, so 2.9999 passes as at least 3. Values of
// different types do not match: "12" is not 12, and true is not 1.
TEST(ScenarioValues, ParseAndCompare) {
    struct Case {
        const char* actual;  // as JSON
        kv::CompareOp op;
        // Read by the script's own rules, not as JSON, so a bare word such as MainScene is a
        // string and needs no quotes.
        const char* expected;  // as a script value
        bool holds;
    } cases[] = {
        {"3", kv::CompareOp::Equal, "3", true},
        {"3", kv::CompareOp::Equal, "3.00005", true},
        {"3", kv::CompareOp::Equal, "3.001", false},
        {"0.10000000149011612", kv::CompareOp::Equal, "0.1", true},  // a float field
        {"123456.703125", kv::CompareOp::Equal, "123456.7", true},   // a large float keeps 7 digits
        {"3", kv::CompareOp::NotEqual, "4", true},
        {"3", kv::CompareOp::Less, "3", false},
        {"3", kv::CompareOp::LessEqual, "3.00001", true},
        {"2.9999", kv::CompareOp::GreaterEqual, "3", true},
        {"4", kv::CompareOp::Greater, "3", true},
        {"\"4\"", kv::CompareOp::Greater, "3", false},
        {"true", kv::CompareOp::Equal, "true", true},
        {"true", kv::CompareOp::Equal, "1", false},
        {"null", kv::CompareOp::Equal, "null", true},
        {"0", kv::CompareOp::Equal, "null", false},
        {"\"MainScene\"", kv::CompareOp::Equal, "MainScene", true},
        {"\"MainScene\"", kv::CompareOp::Equal, "\"MainScene\"", true},
        {"\"12\"", kv::CompareOp::Equal, "12", false},
        {"\"Play now\"", kv::CompareOp::Contains, "\"y n\"", true},
        {"\"Play now\"", kv::CompareOp::Contains, "stop", false},
        {"[1,2,3]", kv::CompareOp::Equal, "[1, 2, 3]", true},
        {"[1,2,3]", kv::CompareOp::Equal, "[1,2]", false},
        {"[1,2,3]", kv::CompareOp::Contains, "2", true},
        {"[1,2,3]", kv::CompareOp::Contains, "5", false},
        {"[\"a b\",\"c\"]", kv::CompareOp::Equal, "[\"a b\", c]", true},
        {"[[1,2],[3]]", kv::CompareOp::Equal, "[[1,2],[3]]", true},
        {"[]", kv::CompareOp::Equal, "[]", true},
    };
    for (const Case& c : cases) {
        kv::Json expected;
        std::string err;
        // Ends the test when a value cannot be read, since the comparison below would otherwise
        // use a value that was not set.
        ASSERT_TRUE(kv::parseScriptValue(c.expected, expected, err)) << c.expected << ": " << err;
        // For strings, contains looks for a part of the text. For lists it looks for an element,
        // so 2 is found in [1,2,3] and 5 is not.
        EXPECT_EQ(kv::compareScriptValues(kv::Json::parse(c.actual), c.op, expected), c.holds)
            << c.actual << " op " << static_cast<int>(c.op) << " " << c.expected;
    }
}

TEST_F(ScenarioTest, StateDumpHoldsSceneStoreStaticsAndEveryObjectInSceneOrder) {
    world.store().setInt("level", 3);
    world.store().setFloat("balance", 0.1f);
    world.store().setString("name", "Ana");
    // As a double, the float 0.1 is 0.10000000149011612. This field and the balance in the store
    // check that the dump writes the short form for both.
    world.find("Patty")->getComponent<Draggable>()->dropRadius = 0.1f;
    // One frame is run so that the frame number in the dump is 1 and not the value a fresh world
    // starts with.
    world.step();
    kv::Json d = kv::stateDump(world);
    EXPECT_EQ(d["scene"], "Fixture");
    EXPECT_EQ(d["frame"], 1);
    EXPECT_EQ(d["store"]["level"], kv::Json::parse(R"({"type":"int","value":3})"));
    EXPECT_EQ(d["store"]["name"], kv::Json::parse(R"({"type":"string","value":"Ana"})"));
    EXPECT_EQ(d["store"]["balance"]["type"], "float");
    // Compared as text, because it is the written form that matters here: the dump must say 0.1,
    // without the extra digits of the float.
    EXPECT_EQ(d["store"]["balance"]["value"].dump(), "0.1");
    EXPECT_EQ(d["statics"]["TapCounter"]["totalTaps"], 0);

    const kv::Json& objects = d["objects"];
    std::vector<std::string> names;
    for (const kv::Json& o : objects) names.push_back(o["name"]);
    // The order is that of creation in buildFixture. The inactive spare is included, although
    // searches by name do not find it.
    EXPECT_EQ(names, (std::vector<std::string>{"Main Camera", "Plate", "Patty", "Button", "Door", "Crate1", "Crate2",
                                               "Spare"}));
    const kv::Json& patty = objects[2];
    EXPECT_EQ(patty["tag"], "Untagged");
    EXPECT_EQ(patty["active"], true);
    EXPECT_EQ(patty["position"], kv::Json::parse("[-3.0,0.0,-1.0]"));
    EXPECT_EQ(patty["localScale"], kv::Json::parse("[1.0,1.0,1.0]"));
    // A reference to another object is written as that object's name, and an empty one as null.
    EXPECT_EQ(patty["components"]["Draggable"]["dropZone"], "Plate");
    EXPECT_EQ(patty["components"]["Draggable"]["droppedOn"], nullptr);
    EXPECT_EQ(patty["components"]["Draggable"]["dropRadius"].dump(), "0.1");
    EXPECT_EQ(patty["components"]["Draggable"]["enabled"], true);
    EXPECT_EQ(patty["components"]["BoxCollider"]["size"], kv::Json::parse("[1.0,1.0,1.0]"));
    EXPECT_EQ(objects[7]["active"], false);

    // Written to a file from a script, and an unwritable place is an error naming the line.
    std::string path = ::testing::TempDir() + "kavro_scenario_dump.json";
    // The script path and the direct call must give the same eight objects. The dump command
    // writes the world as it is at that line.
    expectPasses("dump " + path + "\n");
    std::ifstream in(path);
    EXPECT_EQ(kv::Json::parse(in)["objects"].size(), 8u);
    Outcome r = run("dump /nonexistent-dir/x.json\n");
    EXPECT_EQ(r.status, kv::Scenario::kBadInput);
    EXPECT_NE(r.log.find("test.kvs:1: cannot write the state dump to /nonexistent-dir/x.json"), std::string::npos)
        << r.log;
}

// ---- the binary

Outcome runKavro(const std::string& args, const std::string& env = "") {
    // Gives runs of the binary the same result type as the scripts run in this process, so the
    // tests read alike.
    BinaryRun r = runKavroBinary(args, env);
    return {r.status, r.log};
}

const std::string kScripts = std::string(KV_TEST_DIR) + "/fixtures/scripts/";
// Runs start in the fixture scene, so they do not depend on the game's own first scene.
const std::string kHeadless =
    std::string("--headless --store :memory: --scene ") + KV_TEST_DIR + "/fixtures/scenes/drag_fixture.json ";

TEST(KavroBinary, FailedExpectExitsOneWithTheLineAndTheActualValue) {
    std::string dump = ::testing::TempDir() + "kavro_failed_dump.json";
    // A dump left by an earlier run would let the check for the file pass even if this run wrote
    // none.
    std::remove(dump.c_str());
    Outcome r = runKavro(kHeadless + "--script " + kScripts + "failing_expect.kvs --dump " + dump);
    EXPECT_EQ(r.status, 1) << r.log;
    EXPECT_NE(r.log.find("failing_expect.kvs:5: expect failed"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("expect frame == 4"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("actual: 3"), std::string::npos) << r.log;
    std::ifstream in(dump);
    ASSERT_TRUE(in) << "the dump is written after a failed expect too";
    // The dump shows the state at the failure: frame 3, the same number that the log gives as the
    // actual value.
    EXPECT_EQ(kv::Json::parse(in)["frame"], 3);
}

// Status 2 stands for input the program cannot use, such as bad options, scripts, scenes or files,
// while status 1 is kept for an expectation that fails. The devices among the cases never end, so
// they must be refused before they are read.
TEST(KavroBinary, BadInputExitsTwoWithAMessage) {
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {kHeadless + "--script " + kScripts + "bad_line.kvs",
         "bad_line.kvs:4: unknown command \"jump\""},
        {kHeadless + "--script " + kScripts + "no_such_script.kvs", "cannot read the script"},
        {kHeadless + "--script " + kScripts + "unknown_field.kvs",
         "unknown_field.kvs:3: component Draggable has no field \"speed\""},
        {kHeadless + "--frames lots", "option --frames: \"lots\" is not a whole number"},
        {"--headless --bogus", "unknown option \"--bogus\""},
        {kHeadless + "--script " + kScripts + "bad_line.kvs --frames 3", "--frames is for runs"},
        {kHeadless + "--script /dev/zero", "the script /dev/zero is not a regular file"},
        {kHeadless + "--script /dev/urandom", "the script /dev/urandom is not a regular file"},
        {kHeadless + "--script " + kScripts, "is a folder, not a file"},
        {"--headless --store '' --frames 1", "option --store needs a value, not an empty one"},
        {"--headless --store :memory: --scene '' --frames 1", "option --scene needs a value, not an empty one"},
        {"--headless --autoplay --store :memory: --dump out.json", "--autoplay plays by itself"},
        {"--headless --autoplay --store :memory: --script " + kScripts + "bad_line.kvs", "--autoplay plays by itself"},
        {"--headless --career --levels 1", "--career is a way for the autoplayer"},
        {"--headless --autoplay --career --levels 13 --store :memory:", "has no career item 13"},
        {"--headless --store :memory: --scene tests/fixtures/scenes/no_such_scene.json", "cannot load scene"},
        {"--headless --store :memory: --scene " + std::string(KV_TEST_DIR) + "/fixtures/scenes/bad_field.json",
         "bad_field.json: Counter/Box: BoxCollider.size: expected vec3"},
    };
    for (const Case& c : cases) {
        Outcome r = runKavro(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.log;
        EXPECT_NE(r.log.find(c.message), std::string::npos) << c.args << "\n" << r.log;
    }
    // An unknown option prints the usage as well as its error, and that holds without --headless
    // too.
    EXPECT_NE(runKavro("--bogus").log.find("usage: kavro"), std::string::npos);
}

// The same usage text as after a bad option, but asking for it is no error, so the status is 0.
TEST(KavroBinary, HelpPrintsTheUsage) {
    Outcome r = runKavro("--help");
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("usage: kavro"), std::string::npos) << r.log;
}

// A headless run without --store keeps its progress in memory: the player's own save file (under
// XDG_DATA_HOME) is neither created nor changed.
TEST(KavroBinary, HeadlessRunLeavesThePlayersStoreAlone) {
    // The folder is new and empty, so a kavro folder found in it later can only come from this
    // run. The array must be writable because mkdtemp puts the real name in place of the X
    // characters.
    char dirTemplate[] = "/tmp/kavro_xdg_XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string home = dirTemplate;
    // The shared headless options are not used here, because they name a store in memory. This
    // test is about what happens when no store is given.
    Outcome r = runKavro("--headless --scene ThemeRestaurent --frames 3", "XDG_DATA_HOME=" + home);
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_FALSE(std::filesystem::exists(home + "/kavro")) << "a headless run wrote the player's store";
    std::filesystem::remove_all(home);
}

#if KV_HAVE_SDL
// The window without a display stops at once and says what is missing and how to run headless.
TEST(KavroBinary, WindowWithoutADisplayFailsWithAMessage) {
    // All three variables are removed for this run only, so the result does not depend on whether
    // the tests are started from a desktop.
    Outcome r = runKavro("--store :memory: --frames 100000", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 2) << r.log;
    EXPECT_NE(r.log.find("display"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("--headless"), std::string::npos) << r.log;
}
#endif

TEST(KavroBinary, ScreenshotLinesSaveTheFrameMidRun) {
    const std::string script = ::testing::TempDir() + "kavro_screenshot.kvs";
    const std::string picture = ::testing::TempDir() + "kavro_mid_run.png";
    std::remove(picture.c_str());
    // The stream is a temporary that closes at the end of the statement, so the script is
    // completely on disk before the binary opens it. The frame after the screenshot line makes the
    // picture one from the middle of the run.
    std::ofstream(script) << "frames 3\nscreenshot " << picture << "\nframes 1\n";
    Outcome r = runKavro(kHeadless + "--script " + script);
    EXPECT_EQ(r.status, 0) << r.log;
    std::ifstream png(picture, std::ios::binary);
    // Filled with zeros, so when the picture is missing or too short the comparison fails on known
    // bytes.
    char magic[4] = {};
    png.read(magic, 4);
    // The first byte of a PNG file is not a letter. The three letters of the name follow it, hence
    // the start at index 1.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << "no picture at " << picture;

    std::ofstream(script) << "screenshot /nonexistent-dir/x.png\n";
    r = runKavro(kHeadless + "--script " + script);
    EXPECT_EQ(r.status, 2) << r.log;
    EXPECT_NE(r.log.find("kavro_screenshot.kvs:1:"), std::string::npos) << r.log;
}

// Covers a run that has a number of frames in place of a script. Twelve frames must show as frame
// 12 and as 12 / 60 = 0.2 seconds of game time.
TEST(KavroBinary, FramesRunThenTheDumpIsWritten) {
    std::string path = ::testing::TempDir() + "kavro_frames_dump.json";
    // Removes an older dump, so the one read below is from this run.
    std::remove(path.c_str());
    Outcome r = runKavro(kHeadless + "--frames 12 --dump " + path);
    ASSERT_EQ(r.status, 0) << r.log;
    std::ifstream in(path);
    kv::Json d = kv::Json::parse(in);
    EXPECT_EQ(d["frame"], 12);
    EXPECT_NEAR(d["time"].get<double>(), 12.0 / 60, 1e-6);  // every frame exactly 1/60 s
    EXPECT_TRUE(d["store"].is_object());
    // The fixture's components are known to the binary too, so their statics appear in its dump,
    // as they do in the dump made in this process.
    EXPECT_TRUE(d["statics"].contains("TapCounter"));
    EXPECT_TRUE(d["objects"].is_array());
}

}  // namespace
