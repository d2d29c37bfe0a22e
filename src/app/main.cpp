// The `kavro` binary: the game in a window, or headless (--headless) for scripted runs.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "app/headless.h"
#include "app/monkey.h"
#include "app/recording.h"
#include "platform/scenario.h"
#if KV_HAVE_SDL && __has_include("windowed.h")
#include "windowed.h"
#define KV_HAVE_WINDOW 1
#endif
#if KV_HAVE_SDL && __has_include("platform/backends/sdl_screenshot.h")
#include "platform/backends/sdl_screenshot.h"
#define KV_HAVE_SCREENSHOT 1
#endif

namespace {

int runWindow(kv::GameSession& game, const kv::CommandLine& options) {
#ifdef KV_HAVE_WINDOW
    std::string err;
    if (!game.start(options, err)) {
        std::fprintf(stderr, "kavro: %s\n", err.c_str());
        kv::showStartupError(err);
        return 2;
    }
    if (options.autoplay) {  // the demo: the autoplayer plays in the window
        kv::AutoplayRun run(game, options.theme, options.firstLevel, options.lastLevel, std::cout, nullptr,
                            options.journey);
        const int status = runWindowed(game.world(), options, [&](kv::World&) { return run.beforeFrame(); });
        return status != 0 ? status : run.status();
    }
    return runWindowed(game.world(), options);
#else
    (void)game;
    (void)options;
    std::fprintf(stderr, "kavro: this build has no window; run it with --headless\n");
    return 2;
#endif
}

// A headless run, then its picture (--screenshot) drawn offscreen by the software renderer; written
// after a failed expect too, like the dump.
int runHeadlessWithPicture(kv::GameSession& game, const kv::CommandLine& options) {
#ifdef KV_HAVE_SCREENSHOT
    kv::setPictureWriter(kv::sdl::writeScreenshot);  // the scripts' `screenshot` lines
#endif
    int status = kv::runHeadless(game, options);
    if (options.screenshot.empty() || status == 2) return status;
#ifdef KV_HAVE_SCREENSHOT
    std::string err;
    if (!kv::sdl::writeScreenshot(game.world(), options.screenshot, err)) {
        std::fprintf(stderr, "kavro: %s\n", err.c_str());
        return 2;
    }
    return status;
#else
    std::fprintf(stderr, "kavro: this build cannot take screenshots (built without SDL2)\n");
    return 2;
#endif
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
        std::fputs(kv::usage().c_str(), stdout);
        return 0;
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
