// kavro_curve: the designer's report of the level curve (`make curve`).
//
//   kavro_curve [--seeds N] [--jobs J] [--out docs/curve.md]
//
// plays every kitchen's levels and the career items with both model players on seeds 1-N, with and
// without purchases, J plays at a time (default: every core), and writes the report with its
// plots beside it (docs/curve/). It prints the bounds of the designed curve and which hold.
//
//   kavro_curve --guard --seeds N [--jobs J]
//
// plays only the chains with purchases and checks the curve's shape (CurveReport::shape): the
// test suite's guard, status 1 when the shape does not hold.
// The plays run in worker processes of this same program (the game keeps its level in statics,
// one game per process):
//
//   kavro_curve --values THEME...                      each kitchen's level count and level values
//   kavro_curve --none skilled|careless SEED THEME LEVELS
//   kavro_curve --bought skilled|careless SEED THEME:LEVELS,...
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "curve_data.h"
#include "curve_play.h"
#include "curve_plot.h"
#include "curve_report.h"
#include "menus/ModeFlowLevel.h"

namespace {

using namespace curve;

const std::vector<int> kKitchens = {1, 2, 3, 4, ModeFlowLevel::kKitchenTheme};  // in the game's order

int usage(const std::string& why) {
    std::cerr << "kavro_curve: " << why << "\nusage: kavro_curve [--guard] [--seeds N] [--jobs J] [--out FILE]\n";
    return 2;
}

bool toInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < 0 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

// "1:30,2:30,..." as (theme, levels) pairs.
bool toKitchens(const std::string& s, Kitchens& out) {
    std::istringstream in(s);
    std::string item;
    while (std::getline(in, item, ',')) {
        const size_t colon = item.find(':');
        int theme = 0, levels = 0;
        if (colon == std::string::npos || !toInt(item.substr(0, colon), theme) || !toInt(item.substr(colon + 1), levels))
            return false;
        out.emplace_back(theme, levels);
    }
    return !out.empty();
}

// One worker process: its command line and the lines it printed.
struct Job {
    std::string args;
    std::vector<std::string> lines;
    int status = -1;
};

std::string selfPath() {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("kavro_curve") : p.string();
}

void runJob(const std::string& self, Job& job) {
    FILE* p = popen(("\"" + self + "\" " + job.args).c_str(), "r");
    if (!p) return;
    std::string line;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) {
        line += buf;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            job.lines.push_back(line);
            line.clear();
        }
    }
    const int raw = pclose(p);
    job.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Runs the jobs, `parallel` at a time, longest (first in the list) first.
void runJobs(std::vector<Job>& jobs, int parallel) {
    const std::string self = selfPath();
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < parallel; ++i)
        threads.emplace_back([&] {
            for (size_t j; (j = next++) < jobs.size();) runJob(self, jobs[j]);
        });
    for (std::thread& t : threads) t.join();
}

bool collect(const std::vector<Job>& jobs, Measured& into) {
    for (const Job& job : jobs) {
        if (job.status != 0) {
            std::cerr << "kavro_curve: the worker \"" << job.args << "\" ended with status " << job.status << '\n';
            return false;
        }
        std::string err;
        for (const std::string& line : job.lines)
            if (!readLine(line, into, err)) {
                std::cerr << "kavro_curve: " << job.args << ": " << err << '\n';
                return false;
            }
    }
    return true;
}

// Plays seeds 1 to `seeds`: the level values first, then the chains with purchases (the longest
// jobs, so they start first) and, unless `withoutPurchases` is false, every kitchen without.
bool measure(int seeds, int parallel, bool withoutPurchases, Measured& measured) {
    std::vector<Job> values(1);
    values[0].args = "--values";
    for (int theme : kKitchens) values[0].args += " " + std::to_string(theme);
    runJobs(values, 1);
    if (!collect(values, measured)) return false;

    std::string order;
    // Appended piece by piece: GCC 12 at -O3 sees an overlapping copy in `(cond ? "" : ",") + str`.
    for (const auto& [theme, levels] : measured.levelCounts) {
        if (!order.empty()) order += ',';
        order += std::to_string(theme) + ":" + std::to_string(levels);
    }
    std::vector<Job> jobs;
    for (int seed = 1; seed <= seeds; ++seed)
        for (Player player : {Player::Skilled, Player::Careless})
            jobs.push_back({std::string("--bought ") + playerWord(player) + " " + std::to_string(seed) + " " + order, {}, -1});
    for (int seed = 1; seed <= seeds && withoutPurchases; ++seed)
        for (Player player : {Player::Skilled, Player::Careless})
            for (const auto& [theme, levels] : measured.levelCounts)
                jobs.push_back({std::string("--none ") + playerWord(player) + " " + std::to_string(seed) + " " +
                                    std::to_string(theme) + " " + std::to_string(levels),
                                {},
                                -1});
    runJobs(jobs, parallel);
    return collect(jobs, measured);
}

// Prints each bound and says how many fail.
int printBounds(const std::vector<Bound>& bounds) {
    int failing = 0;
    for (const Bound& b : bounds) {
        std::cout << (b.holds ? "  holds  " : "  FAILS  ") << b.what << ": " << b.figure << "\n";
        failing += !b.holds;
    }
    return failing;
}

// The test suite's guard of the curve's shape: 0 when it holds on these seeds, 1 when not.
int runGuard(int seeds, int parallel) {
    Measured measured;
    if (!measure(seeds, parallel, false, measured)) return 2;
    const int failing = printBounds(CurveReport(measured, seeds).shape());
    std::cout << "kavro_curve: the curve's shape on seeds 1-" << seeds << ": " << failing << " checks fail\n";
    return failing == 0 ? 0 : 1;
}

int runReport(int seeds, int parallel, const std::string& outPath) {
    const auto started = std::chrono::steady_clock::now();
    Measured measured;
    if (!measure(seeds, parallel, true, measured)) return 2;

    const CurveReport report(measured, seeds);
    const std::filesystem::path out(outPath);
    const std::filesystem::path plotDir = out.parent_path() / out.stem();
    std::vector<std::pair<int, std::string>> plots;
    std::string err;
    for (int theme : report.kitchens()) {
        const std::string name = "kitchen-" + std::to_string(theme) + ".png";
        if (!writePlot(report, theme, (plotDir / name).string(), err)) {
            std::cerr << "kavro_curve: " << err << '\n';
            return 2;
        }
        plots.emplace_back(theme, (out.stem() / name).string());
    }
    std::ofstream file(outPath);
    file << report.markdown(plots);
    if (!file.good()) {
        std::cerr << "kavro_curve: cannot write " << outPath << '\n';
        return 2;
    }

    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "kavro_curve: " << measured.plays.size() << " plays on seeds 1-" << seeds << ", " << parallel
              << " at a time, in " << static_cast<int>(took + 0.5) << " s; wrote " << outPath << "\n";
    const int failing = printBounds(report.bounds());
    std::cout << "kavro_curve: " << failing << " bounds fail\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Player player = Player::Skilled;
    int seed = 0, theme = 0, levels = 0;
    if (!args.empty() && args[0] == "--values") {
        std::vector<int> themes;
        for (size_t i = 1; i < args.size(); ++i)
            if (!toInt(args[i], theme)) return usage("--values: \"" + args[i] + "\" is not a kitchen number");
            else themes.push_back(theme);
        return writeLevelValues(themes, std::cout);
    }
    if (!args.empty() && args[0] == "--none") {
        if (args.size() != 5 || !playerOf(args[1], player) || !toInt(args[2], seed) || !toInt(args[3], theme) ||
            !toInt(args[4], levels))
            return usage("--none needs PLAYER SEED THEME LEVELS");
        return playWithoutPurchases(player, seed, theme, levels, std::cout);
    }
    if (!args.empty() && args[0] == "--bought") {
        Kitchens kitchens;
        if (args.size() != 4 || !playerOf(args[1], player) || !toInt(args[2], seed) || !toKitchens(args[3], kitchens))
            return usage("--bought needs PLAYER SEED THEME:LEVELS,...");
        return playWithPurchases(player, seed, kitchens, std::cout);
    }
    int seeds = 30, parallel = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string out = "docs/curve.md";
    bool guard = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--guard") {
            guard = true;
        } else if (args[i] == "--seeds" && hasValue) {
            if (!toInt(args[++i], seeds) || seeds < 1) return usage("--seeds: not a number of seeds: " + args[i]);
        } else if (args[i] == "--jobs" && hasValue) {
            if (!toInt(args[++i], parallel) || parallel < 1) return usage("--jobs: not a number of jobs: " + args[i]);
        } else if (args[i] == "--out" && hasValue) {
            out = args[++i];
        } else {
            return usage("unknown option \"" + args[i] + "\"");
        }
    }
    return guard ? runGuard(seeds, parallel) : runReport(seeds, parallel, out);
}
