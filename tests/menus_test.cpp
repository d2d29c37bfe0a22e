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

TEST(MenusAcrossRestart, TheChosenLanguageAndSoundStayAfterARestart) {
    char dir[] = "/tmp/kavro_menus_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string store = std::string(dir) + "/settings.db";
    std::string log;
    EXPECT_EQ(runScript(store, "restart_1_choose.kvs", log), 0) << log;
    EXPECT_EQ(runScript(store, "restart_2_check.kvs", log), 0) << log;
    std::filesystem::remove_all(dir);
}

// Bought on the interior and equipment screens, then the game ends: the next process shows the
// models and the level, with the balance the purchases left (paid into the store at once).
TEST(MenusAcrossRestart, PurchasesAndTheirPriceStayAfterARestart) {
    char dir[] = "/tmp/kavro_purchases_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string store = std::string(dir) + "/settings.db";
    std::string log;
    EXPECT_EQ(runScript(store, "purchases_1_buy.kvs", log), 0) << log;
    EXPECT_EQ(runScript(store, "purchases_2_check.kvs", log), 0) << log;
    std::filesystem::remove_all(dir);
}
