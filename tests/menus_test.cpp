// The menus across a restart of the game: what the player chose in one run is what the next run
// shows. Each run is the binary on the same store file, in a private temporary directory.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

int runScript(const std::string& store, const std::string& script, std::string& log) {
    const std::string cmd = std::string(KV_KAVRO_BIN) + " --headless --store " + store + " --script " + KV_TEST_DIR +
                            "/menus/" + script + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) log += buf;
    return WEXITSTATUS(pclose(p));
}

}  // namespace

// Each case: the first run's script, then the second run's, on one store file.
struct RestartCase {
    const char* name;
    const char* firstRun;
    const char* secondRun;
};

class MenusAcrossRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(MenusAcrossRestart, WhatTheFirstRunDidTheSecondRunShows) {
    char dir[] = "/tmp/kavro_menus_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string store = std::string(dir) + "/settings.db";
    std::string log;
    EXPECT_EQ(runScript(store, GetParam().firstRun, log), 0) << log;
    EXPECT_EQ(runScript(store, GetParam().secondRun, log), 0) << log;
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MenusAcrossRestart,
    ::testing::Values(
        // The language and the sound switch chosen in the settings.
        RestartCase{"LanguageAndSound", "restart_1_choose.kvs", "restart_2_check.kvs"},
        // Bought on the interior and equipment screens: the models and the level stay, and so does
        // the balance the purchases left (paid into the store at once), in the dining room too.
        RestartCase{"PurchasesAndTheirPrice", "purchases_1_buy.kvs", "purchases_2_check.kvs"}),
    [](const ::testing::TestParamInfo<RestartCase>& run) { return std::string(run.param.name); });
