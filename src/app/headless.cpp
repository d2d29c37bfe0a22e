/*
 * Refuses options that contradict one another, and runs the game without a window. The check
 * covers windowed runs as well and belongs before the game starts; it stops at the first conflict,
 * so its order decides which message is shown. The run reads the script, starts the session, plays
 * the script or a number of frames and then writes the dump, with the outcome given as one of
 * Scenario's statuses.
 */
#include "app/headless.h"

#include <iostream>

#include "platform/scenario.h"
#include "platform/state_dump.h"

namespace kv {

bool checkHeadlessOptions(const CommandLine& options, std::string& err) {
    // Settled first, so the checks below can take a journey to imply the autoplayer.
    if (options.journey && !options.autoplay) {
        err = "--journey is a way to --autoplay: give both";
        return false;
    }
    if (options.autoplay && (!options.dump.empty() || !options.screenshot.empty() ||
                             (!options.script.empty() && !options.journey))) {
        err = "--autoplay plays by itself: --script (except after a --journey), --dump and --screenshot are for runs "
              "without it";
        return false;
    }
    if (!options.record.empty() && !options.autoplay && !options.monkey) {
        err = "--record writes down what --autoplay or --monkey does";
        return false;
    }
    if ((options.monkey || !options.replay.empty()) && !options.headless) {
        err = std::string(options.monkey ? "--monkey" : "--replay") + " needs --headless";
        return false;
    }
    if (!options.record.empty() && !options.store.empty() && options.store != ":memory:") {
        err = "--record starts from an empty store: leave out --store (or give :memory:)";
        return false;
    }
    if ((options.monkey || !options.replay.empty()) && (!options.dump.empty() || !options.screenshot.empty())) {
        err = "--dump and --screenshot are for scripted runs and runs of --frames";
        return false;
    }
    // A journey's script runs after it, on the map it ends on: the one pair of drivers that go together.
    const int drivers =
        options.autoplay + options.monkey + !options.replay.empty() + (!options.script.empty() && !options.journey);
    // The bools add up as 0 or 1: --monkey with --replay makes 2 and is refused, while --autoplay
    // --journey with a script makes 1 and passes.
    if (drivers > 1) {
        err = "--autoplay, --monkey, --replay and --script each drive the game: choose one";
        return false;
    }
    if (options.career && (!options.autoplay || options.journey)) {
        err = "--career is a way for the autoplayer to start levels, as the career map does: it needs --autoplay "
              "and goes without --journey";
        return false;
    }
    // The given-flags are needed because theme and levels default to 1, which looks the same as
    // --theme 1 or --levels 1.
    if ((options.themeGiven || options.levelsGiven) && !options.autoplay) {
        err = std::string(options.themeGiven ? "--theme" : "--levels") + " says what the autoplayer plays: it needs --autoplay";
        return false;
    }
    if (options.minutesGiven && !options.monkey) {
        err = "--minutes says how long the monkey plays: it needs --monkey";
        return false;
    }
    // A recording was made on a store of its own: played on another, it would go another way.
    if (!options.replay.empty() && !options.store.empty() && options.store != ":memory:") {
        err = "--replay plays on an empty store, as the recording was made: leave out --store (or give :memory:)";
        return false;
    }
    if (options.careless && !options.autoplay) {
        err = "--careless is a way for the autoplayer to play: it needs --autoplay";
        return false;
    }
    if (!options.script.empty() && !options.headless) {
        err = "--script needs --headless";
        return false;
    }
    // frames is -1 unless --frames was written, so --frames 0 counts as given.
    if (!options.script.empty() && options.frames >= 0) {
        err = "--frames is for runs without a script (the script says how many frames run)";
        return false;
    }
    return true;
}

int runHeadless(GameSession& game, const CommandLine& options) {
    std::string err;
    // The script is checked whole before anything starts, so a bad line costs no run.
    Scenario script;
    if (!options.script.empty() && !Scenario::readFile(options.script, script, err)) {
        std::cerr << "kavro: " << err << '\n';
        return Scenario::kBadInput;
    }
    if (!game.start(options, err)) {
        std::cerr << "kavro: " << err << '\n';
        return Scenario::kBadInput;
    }
    World& world = game.world();
    // Has to follow start(): the session's assets are null before it.
    script.useAssets(game.assets());

    int status = Scenario::kPassed;
    if (!options.script.empty()) {
        status = script.run(world, std::cerr);
    } else {
        // With no --frames the count is -1 and no step is made: the run loads its start scene and
        // goes on to the dump. A quit request ends the loop early.
        for (long long i = 0; i < options.frames && !world.quitRequested(); ++i) world.step();
    }

    // Written after a failed expect too: that is when it is wanted most.
    if (!options.dump.empty() && status != Scenario::kBadInput && !writeStateDump(world, options.dump, err)) {
        // A dump that cannot be written replaces the earlier status, even that of a failed expect.
        std::cerr << "kavro: " << err << '\n';
        return Scenario::kBadInput;
    }
    return status;
}

}  // namespace kv
