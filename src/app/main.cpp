// The `kavro` binary: the game in a window, or headless (--headless) for scripted runs.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/front_end.h"
#include "app/game_session.h"
#include "app/headless.h"
#include "app/monkey.h"
#include "app/recording.h"
#include "platform/scenario.h"

namespace {

int runWindow(kv::GameSession& game, const kv::CommandLine& options) {
    std::string err;
    const kv::FrontEnd* screen = kv::frontEnd(err);
    if (!screen) {
        std::fprintf(stderr, "kavro: %s; run it with --headless\n", err.c_str());
        return 2;
    }
    if (!game.start(options, err)) {
        std::fprintf(stderr, "kavro: %s\n", err.c_str());
        screen->showStartupError(err);
        return 2;
    }
    if (options.autoplay) {  // the demo: the autoplayer plays in the window
        kv::AutoplayRun run(game, options.theme, options.firstLevel, options.lastLevel, std::cout, nullptr,
                            options.journey, nullptr, kv::PlayStyle{options.careless});
        const int status = screen->runWindowed(game.world(), options, [&](kv::World&) { return run.beforeFrame(); });
        return status != 0 ? status : run.status();
    }
    return screen->runWindowed(game.world(), options, {});
}

// A picture through the front end, loaded by the first picture a run takes.
bool writePicture(kv::World& world, const std::string& file, std::string& err) {
    const kv::FrontEnd* screen = kv::frontEnd(err);
    return screen && screen->writeScreenshot(world, file, err);
}

// A headless run, then its picture (--screenshot) drawn offscreen by the software renderer; written
// after a failed expect too, like the dump.
int runHeadlessWithPicture(kv::GameSession& game, const kv::CommandLine& options) {
    kv::setPictureWriter(writePicture);  // the scripts' `screenshot` lines
    int status = kv::runHeadless(game, options);
    if (options.screenshot.empty() || status == 2) return status;
    std::string err;
    if (!writePicture(game.world(), options.screenshot, err)) {
        std::fprintf(stderr, "kavro: %s\n", err.c_str());
        return 2;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    kv::CommandLine options;
    std::string err;
    if (!kv::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, err) ||
        !kv::checkHeadlessOptions(options, err)) {
        std::fprintf(stderr, "kavro: %s\n%s", err.c_str(), kv::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(kv::helpText().c_str(), stdout);
        return 0;
    }
    if (!options.record.empty() && !kv::Recording::writable(options.record, err)) {
        std::fprintf(stderr, "kavro: %s\n", err.c_str());
        return 2;
    }
    kv::GameSession game;
    if (!options.replay.empty()) return kv::runReplay(game, options, std::cout);
    if (options.monkey) return kv::runMonkey(game, options, std::cout);
    if (options.autoplay && options.headless) {
        // A journey's checks are read before it starts, so a bad line costs no run.
        kv::Scenario checks;
        if (!options.script.empty() && !kv::Scenario::readFile(options.script, checks, err)) {
            std::fprintf(stderr, "kavro: %s\n", err.c_str());
            return 2;
        }
        if (!game.start(options, err)) {
            std::fprintf(stderr, "kavro: %s\n", err.c_str());
            return 2;
        }
        const int status = kv::runAutoplay(game, options, std::cout);
        if (status != 0 || options.script.empty()) return status;
        checks.useAssets(game.assets());
        return checks.run(game.world(), std::cerr);
    }
    return options.headless ? runHeadlessWithPicture(game, options) : runWindow(game, options);
}
