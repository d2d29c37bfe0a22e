// The kill test: the headless autoplayer is killed (SIGKILL) at random moments while it plays on one
// store, many times over. After every kill the store must open as it is (never moved aside), pass
// SQLite's full integrity check, and hold every progress value it held before, none lower.
//
// The suite runs a short form; `make kill-test` runs the long one (KV_KILLS kills on each of
// KV_KILL_STORES stores at once) and prints the totals.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/sqlite_store.h"

namespace fs = std::filesystem;

namespace {

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// Progress that the game only ever raises: unlock counters, stars, best scores, tutorial flags and
// the coin balance (the autoplayer buys nothing).
bool neverGoesDown(const std::string& key) {
    for (const char* prefix : {"UnlockLevel", "maxunlocktheme", "maxUnlockLevel", "star_", "levelscore", "first",
                               "gameCoin"})
        if (key.rfind(prefix, 0) == 0) return true;
    return false;
}

double numberOf(const kv::StoreEntry& e) {
    return e.type == kv::StoreType::Int ? static_cast<double>(e.intValue) : e.floatValue;
}

// SQLite's full check, on a connection like the game's own (it recovers a journal a kill left).
std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    if (verdict.empty()) verdict = std::string("cannot check: ") + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return verdict;
}

struct KillReport {
    long kills = 0, corrupt = 0, lost = 0, movedAside = 0;
    std::vector<std::string> firstProblems;
    void problem(const std::string& what) {
        if (firstProblems.size() < 5) firstProblems.push_back(what);
    }
};

// The stores are checked in threads that also fork: a child forked while another thread has a store
// open would hold that store's lock until it execs. Forks and open stores take turns.
std::mutex forkGuard;

// Kills autoplayers on one store `kills` times, checking the store after each kill.
KillReport killOnOneStore(const std::string& store, long kills, unsigned seed) {
    KillReport r;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, 250);  // ms: from start-up to deep into a level run
    // A level's results are saved once, at its end: every fifth run lives long enough to end a
    // level or two even on a slow (sanitized, loaded) machine, so there is progress to lose.
    std::uniform_int_distribution<int> late(250, 1500);
    std::map<std::string, double> seen;
    for (long i = 0; i < kills; ++i) {
        const std::string gameSeed = std::to_string(1 + random() % 20);
        std::unique_lock<std::mutex> forking(forkGuard);
        pid_t child = fork();
        if (child == 0) {
            int devnull = ::open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execl(KV_KAVRO_BIN, KV_KAVRO_BIN, "--headless", "--autoplay", "--theme", "1", "--levels", "1-30", "--store",
                  store.c_str(), "--seed", gameSeed.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        forking.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 5 == 4 ? late(random) : moment(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ++r.kills;
        if (!fs::exists(store)) continue;  // killed before it made the store: nothing was committed

        std::lock_guard<std::mutex> checking(forkGuard);
        const std::string verdict = integrityOf(store);
        if (verdict != "ok") {
            ++r.corrupt;
            r.problem("kill " + std::to_string(i) + ": integrity check: " + verdict);
            continue;
        }
        try {
            kv::SqliteStore s(store);
            if (!s.movedAside().empty()) {
                ++r.movedAside;
                r.problem("kill " + std::to_string(i) + ": the store was moved aside");
                seen.clear();
                continue;
            }
            std::map<std::string, double> now;
            for (const kv::StoreEntry& e : s.entries())
                if (neverGoesDown(e.key) && e.type != kv::StoreType::String) now[e.key] = numberOf(e);
            for (const auto& [key, before] : seen) {
                auto it = now.find(key);
                if (it == now.end() || it->second < before) {
                    ++r.lost;
                    r.problem("kill " + std::to_string(i) + ": " + key + " went from " + std::to_string(before) +
                              " to " + (it == now.end() ? std::string("nothing") : std::to_string(it->second)));
                }
            }
            seen = now;
        } catch (const kv::StoreError& e) {
            ++r.corrupt;
            r.problem("kill " + std::to_string(i) + ": " + e.what());
        }
    }
    return r;
}

TEST(StoreKillTest, KilledAutoplayersNeverCorruptOrLoseProgress) {
    const long kills = envNumber("KV_KILLS", 30);
    const long stores = envNumber("KV_KILL_STORES", 2);
    char dirTemplate[] = "/tmp/kavro-kill-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const fs::path dir = dirTemplate;

    std::vector<KillReport> reports(static_cast<size_t>(stores));
    std::vector<std::thread> runs;
    const auto began = std::chrono::steady_clock::now();
    for (long s = 0; s < stores; ++s)
        runs.emplace_back([&, s] {
            reports[static_cast<size_t>(s)] =
                killOnOneStore((dir / ("settings-" + std::to_string(s) + ".db")).string(), kills, 1000 + s);
        });
    for (std::thread& t : runs) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    KillReport all;
    long progressKeys = 0;
    for (const KillReport& r : reports) {
        all.kills += r.kills;
        all.corrupt += r.corrupt;
        all.lost += r.lost;
        all.movedAside += r.movedAside;
        for (const std::string& p : r.firstProblems) all.problem(p);
    }
    for (long s = 0; s < stores; ++s) {
        kv::SqliteStore store((dir / ("settings-" + std::to_string(s) + ".db")).string());
        for (const kv::StoreEntry& e : store.entries()) progressKeys += neverGoesDown(e.key);
    }
    std::printf("kill test: %ld kills on %ld stores in %.1f s: %ld corrupt, %ld values lost, %ld moved aside; "
                "%ld progress values at the end\n",
                all.kills, stores, seconds, all.corrupt, all.lost, all.movedAside, progressKeys);
    for (const std::string& p : all.firstProblems) ADD_FAILURE() << p;
    EXPECT_EQ(all.corrupt, 0);
    EXPECT_EQ(all.lost, 0);
    EXPECT_EQ(all.movedAside, 0);
    EXPECT_GT(progressKeys, 0) << "the autoplayers were killed before they saved anything: the test saw nothing";
    fs::remove_all(dir);
}

}  // namespace
