// The model players' speed: the skilled autoplayer plays levels 1-30 of a kitchen headless, as
// `kavro --headless --autoplay --theme T --levels 1-30 --seed 3` does, and the levels' game time is
// set against the CPU time the run took ("xRealTime"; target: at least 5,000 times real time in
// every kitchen). A run starts as the binary does: a fresh session, its assets read, the store in
// memory.
#include <benchmark/benchmark.h>

#include <ctime>
#include <sstream>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "platform/fields.h"

namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_ModelPlayers(benchmark::State& state) {
    const std::string theme = std::to_string(state.range(0));
    kv::CommandLine options;
    std::string err;
    if (!kv::parseCommandLine({"--headless", "--autoplay", "--theme", theme, "--levels", "1-30", "--seed", "3"}, options,
                              err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    double gameSeconds = 0, cpu = 0;
    int won = 0;
    for (auto _ : state) {
        const double from = cpuSeconds();
        kv::resetStatics();  // every static at its start value, as a fresh process has them
        kv::GameSession game;
        if (!game.start(options, err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        std::ostringstream lines;
        kv::AutoplayRun run(game, options.theme, options.firstLevel, options.lastLevel, lines);
        while (run.beforeFrame()) game.world().step();
        cpu += cpuSeconds() - from;
        for (const kv::AutoplayLevelResult& r : run.results()) {
            gameSeconds += r.seconds;
            won += r.won;
        }
    }
    state.counters["xRealTime"] = cpu > 0 ? gameSeconds / cpu : 0;
    state.counters["levelsWon"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
}
// 1 restaurant, 2 sea beach, 3 home, 4 bakery.
BENCHMARK(BM_ModelPlayers)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
