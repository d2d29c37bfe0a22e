// The settings store on SQLite: typed values with defaults, durability (also when the process is
// killed), and what happens to a file that cannot be read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backends/sqlite_store.h"

namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kavro-store-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> brokenFiles() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".broken-") != std::string::npos)
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    void writeFile(const std::string& p, const std::string& bytes) {
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    fs::path dir;
    std::string path;
};

TEST_F(StoreTest, KeysHoldOneTypeAndOtherReadsGiveTheDefault) {
    kv::SqliteStore s(":memory:");
    s.setInt("coins", 1250);
    s.setFloat("balance", 12.75f);
    s.setString("name", "Kavro's \"diner\"; DROP TABLE settings;--");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Defaults passed: -1, -1.5, "none".
    const Case cases[] = {
        {"coins", 1250, -1.5f, "none"},
        {"balance", -1, 12.75f, "none"},
        {"name", -1, -1.5f, "Kavro's \"diner\"; DROP TABLE settings;--"},
        {"missing", -1, -1.5f, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.getInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(s.getFloat(c.key, -1.5f), c.asFloat) << c.key;
        EXPECT_EQ(s.getString(c.key, "none"), c.asString) << c.key;
        EXPECT_EQ(s.hasKey(c.key), std::string(c.key) != "missing") << c.key;
    }
    // Writing another type replaces the key's type.
    s.setString("coins", "many");
    EXPECT_EQ(s.getInt("coins", -1), -1);
    EXPECT_EQ(s.getString("coins", ""), "many");
    ASSERT_EQ(s.entries().size(), 3u);
    EXPECT_EQ(s.entries()[0].key, "balance") << "entries come in key order";

    s.deleteKey("balance");
    EXPECT_FALSE(s.hasKey("balance"));
    s.deleteAll();
    EXPECT_TRUE(s.entries().empty());
    EXPECT_EQ(s.getString("name", "gone"), "gone");
}

TEST_F(StoreTest, ValuesPersistAcrossReopen) {
    {
        kv::SqliteStore s(path);
        s.setInt("UnlockLevel", 7);
        s.setFloat("TotalCoins", 99.5f);
        s.setString("lang", "English");
    }
    kv::SqliteStore s(path);
    EXPECT_EQ(s.getInt("UnlockLevel", 0), 7);
    EXPECT_EQ(s.getFloat("TotalCoins", 0), 99.5f);
    EXPECT_EQ(s.getString("lang", ""), "English");
    EXPECT_TRUE(s.movedAside().empty());
}

TEST_F(StoreTest, AWriteSurvivesAKilledProcess) {
    for (bool sigkill : {false, true}) {
        fs::remove(path);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The store is never closed: the process dies right after the write returns.
            auto* s = new kv::SqliteStore(path);
            s->setInt("stars", 3);
            s->setString("last", "written");
            if (sigkill) raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(sigkill, WIFSIGNALED(status));
        kv::SqliteStore s(path);
        EXPECT_EQ(s.getInt("stars", 0), 3) << (sigkill ? "SIGKILL" : "_exit");
        EXPECT_EQ(s.getString("last", ""), "written");
    }
}

TEST_F(StoreTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    const std::string garbage(4096, 'x');
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"not a database", garbage},
        {"damaged header", std::string("SQLite format 3\0", 16) + garbage},
    };
    for (const Case& c : cases) {
        fs::remove(path);
        writeFile(path, c.bytes);
        ::testing::internal::CaptureStderr();
        kv::SqliteStore s(path);
        std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_FALSE(s.movedAside().empty()) << c.name;
        EXPECT_NE(said.find(s.movedAside()), std::string::npos) << "the player is told where it went: " << said;
        std::ifstream kept(s.movedAside(), std::ios::binary);
        std::string back((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_EQ(back, c.bytes) << c.name << ": the old file is kept as it was";
        EXPECT_TRUE(s.entries().empty());
        s.setInt("fresh", 1);
        EXPECT_EQ(s.getInt("fresh", 0), 1);
    }
    // Two in the same second: the first moved-aside file is not replaced.
    EXPECT_EQ(brokenFiles().size(), 2u);
}

TEST_F(StoreTest, MissingFolderIsCreated) {
    std::string deep = (dir / "a" / "b" / "settings.db").string();
    kv::SqliteStore s(deep);
    s.setInt("k", 1);
    EXPECT_TRUE(fs::exists(deep));
}

TEST_F(StoreTest, DefaultPathFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(kv::SqliteStore::defaultPath(), "/tmp/xdg-test/kavro/settings.db");
    unsetenv("XDG_DATA_HOME");
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(kv::SqliteStore::defaultPath(), std::string(home) + "/.local/share/kavro/settings.db");
    }
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
