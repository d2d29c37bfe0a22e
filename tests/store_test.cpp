// The settings store on SQLite: typed values with defaults, durability (also when the process is
// killed), and what happens to a file that cannot be read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "durable_writes.h"
#include "kavro_binary.h"
#include "core/ThemeDescription.h"
#include "platform/assets.h"
#include "platform/backends/sqlite_store.h"
#include "platform/json.h"

namespace fs = std::filesystem;

namespace {

// Checks kv::SqliteStore by giving it real files, damaging, locking or removing them, and looking
// at both the store's answers and the bytes on disk. Each test works in its own folder, which the
// fixture makes before the test and deletes after it. Changes are held in memory by the store
// until commit() or closing writes them, so tests that need an unfinished run fork a child that
// dies without closing. Messages for the player are checked in two forms: the line on stderr and
// the notices handed out by takeNotices(). Tests of full or read-only disks mount a small tmpfs,
// and two tests run the game binary to see the notice panel itself.
class StoreTest : public ::testing::Test {
protected:
    // The process id and the test's name keep test processes running at the same time apart.
    // Clearing the folder first removes what a crashed run with the same id may have left.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kavro-store-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Looks only at the folder itself, not below it, and sorts because a directory iterator gives
    // names in no fixed order.
    std::vector<std::string> brokenFiles() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".broken-") != std::string::npos)
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Replaces the whole content of an existing file. The stream closes on return, so the bytes
    // can be read back at once.
    void writeFile(const std::string& p, const std::string& bytes) {
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string readFile(const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    // Every file in the folder with its bytes: what a failed open must leave exactly as it was.
    std::map<std::string, std::string> folderBytes() const {
        // A map sorts by name, so comparing two snapshots with == finds added, removed and changed
        // files whatever order the folder is listed in.
        std::map<std::string, std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = readFile(e.path().string());
        return out;
    }
    // A sound SQLite file of some other program (one file, no journal beside it).
    std::string otherProgramsDatabase() const {
        const std::string other = (dir / "other.db").string();
        sqlite3* db = nullptr;
        sqlite3_open(other.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('ana', 7);",
                     nullptr, nullptr, nullptr);
        // Closing comes before reading, so that the bytes are those of a finished database with no
        // connection on it. The file is then removed and leaves no trace in the folder the test
        // looks at.
        sqlite3_close(db);
        std::string bytes = readFile(other);
        fs::remove(other);
        return bytes;
    }
    // There is no commit() here: the two values reach the file when the store is closed at the end
    // of the function. Later tests look for the level 12 to prove that nothing was lost.
    void writeGoodStore() {
        kv::SqliteStore s(path);
        s.setInt("UnlockLevel", 12);
        s.setInt("gameCoin", 840);
    }
    fs::path dir;
    std::string path;
};

TEST_F(StoreTest, KeysHoldOneTypeAndOtherReadsGiveTheDefault) {
    // An in-memory database is enough here, as nothing is reopened.
    kv::SqliteStore s(":memory:");
    s.setInt("coins", 1250);
    s.setFloat("balance", 12.75f);
    // Quotes and a piece of SQL in the value must come back unchanged, which they would not if the
    // text were pasted into a statement.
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
    // Still three entries after four writes of values: the string took the place of the int under
    // "coins" and did not add a second row.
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
        // The block ends the store's life before the file is opened again. No commit() is called,
        // so this also checks that closing writes the pending changes.
        kv::SqliteStore s(path);
        s.setInt("UnlockLevel", 7);
        s.setFloat("TotalCoins", 99.5f);
        s.setString("lang", "English");
    }
    kv::SqliteStore s(path);
    EXPECT_EQ(s.getInt("UnlockLevel", 0), 7);
    // 99.5 has an exact binary form, so the float can be compared with == after its trip through
    // the file.
    EXPECT_EQ(s.getFloat("TotalCoins", 0), 99.5f);
    EXPECT_EQ(s.getString("lang", ""), "English");
    EXPECT_TRUE(s.movedAside().empty());
}

// takeNotices() empties the store's list, so one call uses up the other waiting notices too. Ask
// once for each step, or a second question finds nothing.
bool told(kv::SettingsStore& s, kv::StoreNotice n) {
    const auto all = s.takeNotices();
    return std::find(all.begin(), all.end(), n) != all.end();
}

TEST_F(StoreTest, ChangesGoToTheFileInOneCommitAndUnchangedValuesWriteNothing) {
    kv::SqliteStore s(path);
    s.setInt("UnlockLevel", 1);
    ASSERT_TRUE(s.commit());  // the journal's first commit also syncs its header
    long before = durable_writes::count();
    // Twenty changes of one key end as a single value, 500 + 20 = 520, and only that one has to be
    // written.
    for (int coin = 1; coin <= 20; ++coin) s.setFloat("gameCoin", 500.f + static_cast<float>(coin));  // a level's customers
    s.setInt("star_1_1", 3);
    s.setInt("UnlockLevel", 2);
    EXPECT_EQ(durable_writes::count(), before) << "nothing is synced before the commit";
    EXPECT_EQ(s.getFloat("gameCoin"), 520.f) << "a change is read back at once";
    ASSERT_TRUE(s.commit());
    const long oneCommit = durable_writes::count() - before;
    // The lower bound shows that the commit really reaches the disk, the upper one that the 22
    // changes did not each cost a sync.
    EXPECT_GE(oneCommit, 1);
    EXPECT_LE(oneCommit, 2) << "one commit for the whole level";

    before = durable_writes::count();
    for (int frame = 0; frame < 500; ++frame) {  // a screen storing what the store already holds
        s.setInt("UnlockLevel", 2);
        s.setFloat("gameCoin", 520.f);
        // Deleting a key that is not there counts as no change, just like storing an equal value.
        s.deleteKey("never written");
        EXPECT_TRUE(s.commit());
    }
    EXPECT_EQ(durable_writes::count(), before) << "unchanged values write nothing";
    EXPECT_EQ(s.unsavedChanges(), 0u);
}

TEST_F(StoreTest, AStoreDeletedOrReplacedWhileTheGameRunsIsWrittenAgainWhole) {
    struct Case {
        const char* name;
        // Runs while the store is open. On Linux an open file that loses its name can still be
        // written through its descriptor, so without a check of the path the store would go on
        // saving into a file nobody can open again.
        std::function<void()> fault;
        bool replaced;  // something else stands at the path, to be kept aside
    };
    const std::string copy = (dir / "copy.db").string();
    const Case cases[] = {
        {"the file alone", [&] { fs::remove(path); }, false},
        {"the file and its journal",
         [&] {
             // The empty suffix stands for the database file itself; the other two are the journal
             // and the shared index SQLite keeps beside it.
             for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
         },
         false},
        {"the journal alone", [&] { fs::remove(path + "-wal"); }, false},
        {"the whole folder", [&] { fs::remove_all(dir); }, false},
        // cp then mv: the copy lacks what is still in the journal.
        {"a copy put in its place",
         [&] {
             fs::copy_file(path, copy);
             fs::rename(copy, path);
         },
         true},
    };
    for (const Case& c : cases) {
        // Every case starts from an empty folder, since the one before leaves a rebuilt store and
        // perhaps a file moved aside.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string replacedBy;
        {
            kv::SqliteStore s(path);
            for (int level = 1; level <= 10; ++level) s.setInt("star_1_" + std::to_string(level), 3);
            s.setInt("UnlockLevel", 11);
            ASSERT_TRUE(s.commit());
            // Drops notices from before the fault, so that Rebuilt below can only come from the
            // commit after it.
            s.takeNotices();
            c.fault();
            // Read after the fault and before the next commit, because that commit moves the
            // foreign file away.
            if (c.replaced) replacedBy = readFile(path);
            // A commit with no changes writes nothing, so there must be a new value for the store
            // to save when it meets the fault.
            s.setFloat("gameCoin", 620);
            ::testing::internal::CaptureStderr();
            EXPECT_TRUE(s.commit()) << c.name;
            std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_NE(said.find(path), std::string::npos) << c.name << ": " << said;
            EXPECT_TRUE(told(s, kv::StoreNotice::Rebuilt)) << c.name;
            if (c.replaced) {
                ASSERT_FALSE(s.movedAside().empty()) << c.name;
                EXPECT_EQ(readFile(s.movedAside()), replacedBy) << c.name << ": what replaced it is kept as it was";
            }
            s.setInt("star_1_11", 2);  // the game goes on saving into the new file
            EXPECT_TRUE(s.commit()) << c.name;
        }
        // Opening the file anew shows what is on disk and not what the running store had in
        // memory: values from before the fault, the one pending during it and the one saved after
        // it.
        kv::SqliteStore again(path);
        EXPECT_TRUE(again.movedAside().empty()) << c.name;
        EXPECT_EQ(again.getInt("UnlockLevel"), 11) << c.name;
        EXPECT_EQ(again.getInt("star_1_10"), 3) << c.name;
        EXPECT_EQ(again.getInt("star_1_11"), 2) << c.name;
        EXPECT_EQ(again.getFloat("gameCoin"), 620.f) << c.name;
    }
}

// A run killed after `commits` commits of "UnlockLevel" = 1, 2, ...: its journal holds them all.
void killAfterCommits(const std::string& path, int commits) {
    pid_t child = fork();
    if (child == 0) {
        // Allocated with new and never deleted, so no destructor can close the store and fold the
        // journal into the main file.
        auto* s = new kv::SqliteStore(path);
        for (int i = 1; i <= commits; ++i) {
            s->setInt("UnlockLevel", i);
            s->commit();
        }
        // SIGKILL cannot be caught, so neither exit handlers nor destructors run in the child.
        raise(SIGKILL);
    }
    int status = 0;
    // Waiting until the child is gone also means that its file locks are released before the
    // caller touches the files.
    waitpid(child, &status, 0);
}

TEST_F(StoreTest, AJournalThatLostCommitsIsKeptAsideAndTheRestRecovered) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;  // on the journal's bytes
        bool damaged;
        // The lowest level that must be recovered. It is 0 for the damaged header, where no commit
        // in the journal can be relied on and the key may be missing.
        int leastRead = 1;  // of the 12 commits, the first ones can still be read
    };
    const Case cases[] = {
        {"left as the kill left it", [](std::string&) {}, false},
        {"cut short", [](std::string& wal) { wal.resize(wal.size() * 6 / 10); }, true},
        {"written over",
         [](std::string& wal) {
             // A fixed seed makes the same damage in each run. With a journal of 60000 bytes,
             // bytes 20000 to 22999 are overwritten, which leaves the first commits readable.
             std::mt19937 random(7);
             for (size_t i = wal.size() / 3; i < wal.size() / 3 + 3000; ++i) wal[i] = static_cast<char>(random());
         },
         true},
        {"its header written over", [](std::string& wal) { wal.replace(0, 32, std::string(32, '\x5a')); }, true, 0},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        killAfterCommits(path, 12);  // fewer than the journal holds before it is check-pointed
        std::string wal = readFile(path + "-wal");
        // Each commit adds at least one page of 4096 bytes plus its frame header, so twelve take
        // more than 49152 bytes. A smaller journal would mean there is nothing for the damage to
        // hit.
        ASSERT_GT(wal.size(), 12u * 4096) << "the commits are in the journal";
        c.damage(wal);
        writeFile(path + "-wal", wal);
        // Taken before the store opens, because opening may change the file or move it.
        const std::string file = readFile(path);
        ::testing::internal::CaptureStderr();
        kv::SqliteStore s(path);
        std::string said = ::testing::internal::GetCapturedStderr();
        // An intact journal after a kill is ordinary recovery: all twelve commits are there, and
        // nothing may be moved aside.
        if (!c.damaged) {
            EXPECT_TRUE(s.movedAside().empty()) << c.name << ": " << said;
            EXPECT_EQ(s.getInt("UnlockLevel"), 12) << c.name;
            continue;
        }
        ASSERT_FALSE(s.movedAside().empty()) << c.name << ": " << said;
        EXPECT_EQ(readFile(s.movedAside()), file) << c.name << ": the file is kept as it was";
        // The journal keeps its "-wal" ending on the new name, so SQLite still finds it as the
        // journal of the moved file.
        EXPECT_EQ(readFile(s.movedAside() + "-wal"), wal) << c.name << ": and its journal";
        EXPECT_NE(said.find(s.movedAside()), std::string::npos) << c.name << ": " << said;
        EXPECT_TRUE(told(s, kv::StoreNotice::JournalDamaged)) << c.name;
        const int recovered = s.getInt("UnlockLevel");
        EXPECT_GE(recovered, c.leastRead) << c.name << ": what could be read is kept";
        // A result of 12 would mean the damage had hit nothing, and the case would prove nothing.
        EXPECT_LT(recovered, 12) << c.name;
        // The recovered store must also take new changes, not only give back old ones.
        s.setInt("UnlockLevel", recovered + 1);
        EXPECT_TRUE(s.commit()) << c.name;
    }
}

// A small disk of its own (tmpfs), where the tests may mount one.
class SmallDiskTest : public StoreTest {
protected:
    // The base class makes the folder first, as the mount point lies in it. Mounting usually needs
    // root; where it fails the test is skipped and its body does not run.
    void SetUp() override {
        StoreTest::SetUp();
        disk = (dir / "disk").string();
        fs::create_directories(disk);
        if (mount("kavro-test", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "cannot mount a small disk here: " << std::strerror(errno);
        mounted = true;
        path = disk + "/settings.db";
    }
    void TearDown() override {
        // TearDown runs for a skipped test too, hence the flag. The disk must go before the folder
        // is deleted, since a mount point cannot be removed; MNT_DETACH works even while a file on
        // it is still open.
        if (mounted) umount2(disk.c_str(), MNT_DETACH);
        StoreTest::TearDown();
    }
    // Fills the disk until `leave` bytes are free.
    void fill(const std::string& name, size_t leave) {
        std::ofstream f(disk + "/" + name, std::ios::binary);
        const std::string block(4096, 'f');
        while (fs::space(disk).available > leave + block.size() && f.write(block.data(), block.size())) f.flush();
    }
    std::string disk;
    bool mounted = false;
};

TEST_F(SmallDiskTest, TheJournalStaysSmallSoANearlyFullDiskKeepsSaving) {
    // The disk is filled before the store exists, so the database and its journal have to share
    // the roughly 300 KB left.
    fill("photos", 300 * 1024);
    kv::SqliteStore s(path);
    size_t largestJournal = 0;
    for (int level = 1; level <= 600; ++level) {
        s.setInt("UnlockLevel", level);
        s.setFloat("gameCoin", static_cast<float>(level * 20));
        // The remainders limit the store to 60 different star keys however many levels are played.
        // Level 7 writes star_4_8 = 2. The data stays small while the number of commits grows, so
        // only the journal could fill the disk.
        s.setInt("star_" + std::to_string(1 + level % 4) + "_" + std::to_string(1 + level % 30), 1 + level % 3);
        s.setString("gameMode", level % 2 ? "CAREER" : "FREEPLAY");
        ASSERT_TRUE(s.commit()) << "level " << level;
        // Measured after each commit, since a journal that grew and was then cut back would look
        // small at the end.
        largestJournal = std::max<size_t>(largestJournal, fs::file_size(path + "-wal"));
    }
    EXPECT_LE(largestJournal, 200u * 1024) << "the journal of a store of a few KB";
    EXPECT_TRUE(s.takeNotices().empty());
}

TEST_F(SmallDiskTest, AFullDiskKeepsTheChangesAndSavesThemOnceThereIsRoom) {
    {
        kv::SqliteStore s(path);
        s.setInt("UnlockLevel", 5);
        ASSERT_TRUE(s.commit());
        fill("photos", 0);
        s.setString("big", std::string(200 * 1024, 'b'));  // more than the journal has room for
        s.setInt("UnlockLevel", 6);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(s.commit());
        // The second failure is deliberate: the commit must fail again, but without another line
        // or another notice.
        EXPECT_FALSE(s.commit());
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
        EXPECT_EQ(s.takeNotices(), std::vector<kv::StoreNotice>{kv::StoreNotice::DiskFull});
        EXPECT_EQ(s.getInt("UnlockLevel"), 6) << "the game plays on with its changes";
        // Removing the filler gives room back. The next commit has no new changes, so it succeeds
        // only by writing those kept from the failed ones.
        fs::remove(disk + "/photos");
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(s.commit());
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.takeNotices(), std::vector<kv::StoreNotice>{kv::StoreNotice::SavedAgain});
    }
    // Both changes made while the disk was full must be in the file and not just in the first
    // store's memory.
    kv::SqliteStore again(path);
    EXPECT_EQ(again.getInt("UnlockLevel"), 6);
    EXPECT_EQ(again.getString("big").size(), 200u * 1024);
}

// A text of the game's string table of a language.
std::string tableText(const std::string& language, const std::string& key) {
    std::ifstream f(kv::defaultAssetRoot() + "/text/" + language + ".json");
    return kv::Json::parse(f).value(key, std::string());
}

// A store that cannot be saved and holds a value no game could have stored: the player is told
// both, one after the other, each page with its OK, over the main menu.
TEST_F(SmallDiskTest, TwoNoticesAreToldOneAfterTheOther) {
    {
        kv::SqliteStore s(path);
        s.setInt("AGE", 1999);
        s.setFloat("gameCoin", -50);
        ASSERT_TRUE(s.commit());
    }
    // The bad values are committed first, because after this remount nothing can be written to the
    // disk.
    ASSERT_EQ(mount("kavro-test", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    // The script lies in the outer folder, which is still writable, and not on the small disk.
    const std::string script = (dir / "two.kvs").string();
    // The read-only notice comes first and the one about values only after OK. The stored -50
    // coins already read as 0 while the first is showing.
    writeFile(script, "load MainScene\n"
                      "frames 2\n"
                      "expect @StoreNoticeText.UILabel.text == \"" + tableText("en", "store.readOnly") + "\"\n"
                      "expect store:gameCoin == 0\n"
                      "tap @StoreNoticeOk\n"
                      "frames 1\n"
                      "expect @StoreNoticeText.UILabel.text == \"" + tableText("en", "store.impossibleValues") + "\"\n"
                      "tap @StoreNoticeOk\n"
                      "frames 1\n"
                      "expect count:name:StoreNoticeText == 0\n");
    const BinaryRun run = runKavroBinary("--headless --store " + path + " --script " + script);
    EXPECT_EQ(run.status, 0) << run.log;
}

// A player starting on a store that cannot be read is told in the game's panel, in the device's
// language: over the splash and the screens after it, until OK. The state dump shows the panel.
TEST_F(StoreTest, APlayerStartingOnAnUnreadableStoreIsToldInTheGamesPanel) {
    // Starting from an empty folder in each round keeps the count of moved-aside files at exactly
    // one for each language.
    for (const char* language : {"en", "zh-CN", "ko", "es", "fr", "pt", "ja"}) {
        SCOPED_TRACE(language);
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeFile(path, std::string(4096, 'x'));
        const std::string told = tableText(language, "store.movedAside");
        // An empty text would be found in any dump, so the search at the end would pass without
        // proving anything.
        ASSERT_FALSE(told.empty());
        const std::string script = (dir / "start.kvs").string(), dump = (dir / "dump.json").string();
        writeFile(script, "load Splash\n"
                          "frames 2\n"
                          "dump " + dump + "\n"
                          "expect @StoreNoticeText.UILabel.text == \"" + told + "\"\n"
                          "expect untranslated == []\n"
                          // The splash moves on by itself; the panel stays until the player has read it.
                          "wait 4\n"
                          "expect scene == Agescene\n"
                          "expect count:name:StoreNoticeText == 1\n"
                          "tap @StoreNoticeOk\n"
                          "frames 2\n"
                          "expect count:name:StoreNoticeText == 0\n");
        const BinaryRun run =
            runKavroBinary("--headless --device-language " + std::string(language) + " --store " + path + " --script " + script);
        EXPECT_EQ(run.status, 0) << run.log;
        // One file aside means the start moved the unreadable store once and did not treat the
        // fresh one as broken.
        EXPECT_EQ(brokenFiles().size(), 1u) << run.log;
        const std::string dumped = readFile(dump);
        EXPECT_NE(dumped.find("\"StoreNoticePanel\""), std::string::npos) << dumped.substr(0, 400);
        EXPECT_NE(dumped.find("store.movedAside"), std::string::npos);
        EXPECT_NE(dumped.find(told), std::string::npos);
    }
}

TEST_F(StoreTest, NumbersOutsideTheirMeaningReadAsTheNearestSoundOneKeptAsideAndToldOnce) {
    {
        // Opening and closing the store creates the settings table that the plain INSERT below
        // needs.
        kv::SqliteStore s(path);
        s.commit();
    }
    // A store edited by hand: every value is of the right type, but no game could have stored it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The columns are key, type and value, with 0 for an int and 1 for a float. Writing past the
    // store's own setters is what lets such values in.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES ('UnlockLevel', 0, -1), ('maxUnlockLevel1', 0, -2147483648),"
                           " ('star_1_1', 0, 2147483647), ('Chair_Model_No', 0, 2147483647),"
                           " ('Speaker_Model_No', 0, -5), ('customerpatience', 1, -1.0), ('gameCoin', 1, -120.5),"
                           " ('gameGems', 1, -3.0), ('PlayerMoney', 0, -2147483298), ('maxunlocktheme', 0, 9),"
                           " ('levelscore1_1', 1, -40.0), ('Item_3_progress', 0, 77),"
                           " ('star_1_2', 0, 2), ('UnlockLevel2', 0, -9)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    struct Case {
        const char* key;
        double read;
    };
    // Values are moved to the nearest end of their key's range: level -1 reads as 1, star count
    // 2147483647 as 3, progress 77 as 3. Twelve rows are corrected; the last two must come back
    // unchanged.
    const Case cases[] = {
        {"UnlockLevel", 1},      {"maxUnlockLevel1", 1},  {"star_1_1", 3},      {"Chair_Model_No", 1'000'000},
        {"Speaker_Model_No", 0}, {"customerpatience", 0}, {"gameCoin", 0},      {"gameGems", 0},
        // The last kitchen: 4 in the game (the test binary adds its own fifth).
        {"PlayerMoney", 0},      {"maxunlocktheme", static_cast<double>(ThemeDescription::lastOnCard())},
        {"levelscore1_1", 0},    {"Item_3_progress", 3},
        // Sound values, and keys the game does not know, are read as they are.
        {"star_1_2", 2},         {"UnlockLevel2", -9},
    };
    {
        kv::SqliteStore s(path);
        ::testing::internal::CaptureStderr();
        // The second pass reads the same keys again and must add neither a line nor a notice.
        for (int pass = 0; pass < 2; ++pass) {
            for (const Case& c : cases) {
                const auto e = s.entry(c.key);
                ASSERT_TRUE(e) << c.key;
                // The getter has to match the stored type, as the other one would return its
                // default and hide the value.
                const double read = e->type == kv::StoreType::Int ? s.getInt(c.key) : s.getFloat(c.key);
                EXPECT_EQ(read, c.read) << c.key;
            }
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 12) << "each value is told once: " << said;
        EXPECT_EQ(s.takeNotices(), std::vector<kv::StoreNotice>{kv::StoreNotice::ImpossibleValues})
            << "the player is told once";
    }
    // The value as it was before correction is kept in a text file beside the store, one line with
    // key, type and value separated by tabs.
    const std::string aside = readFile(path + ".impossible");
    EXPECT_NE(aside.find("star_1_1\tint\t2147483647"), std::string::npos) << aside;
    EXPECT_NE(aside.find("gameCoin\tfloat\t-120.5"), std::string::npos) << aside;
    kv::SqliteStore again(path);
    // entry() shows what is stored, so the correction has reached the file and is not made anew at
    // each start.
    EXPECT_EQ(again.entry("UnlockLevel")->intValue, 1) << "the sound value replaced the impossible one";
    EXPECT_TRUE(again.takeNotices().empty());
}

TEST_F(StoreTest, AWriteSurvivesAKilledProcess) {
    // Both ways of dying skip the destructor, so only commit() can have put the values on disk.
    for (bool sigkill : {false, true}) {
        fs::remove(path);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The store is never closed: the process dies right after the write returns.
            auto* s = new kv::SqliteStore(path);
            s->setInt("stars", 3);
            s->setString("last", "written");
            if (!s->commit()) _exit(3);
            if (sigkill) raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Checks that the child died in the way meant. A failed commit in the SIGKILL round leaves
        // with status 3, which is no signal, and is caught here.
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
        {"another program's database", otherProgramsDatabase()},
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
    // Several in the same second: no moved-aside file is replaced.
    EXPECT_EQ(brokenFiles().size(), 3u);
}

TEST_F(StoreTest, ADamagedFileGoesAsideWithTheJournalItsLastRunLeft) {
    {
        kv::SqliteStore s(path);
        // The values alone take 40000 bytes, so the file reaches well past the page damaged below.
        // Closing the store at the end of the block moves them from the journal into the main
        // file.
        for (int i = 0; i < 400; ++i) s.setString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
    }
    // A run killed right after its last write leaves that write in the journal alone.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* s = new kv::SqliteStore(path);
        s->setInt("newest", 7);
        s->commit();
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(path + "-wal"));
    // Copied before the store is opened again, since a normal open could replay the journal and
    // change it.
    const std::string journal = readFile(path + "-wal");
    {
        // Opening for both reading and writing keeps the content; writing alone would cut the file
        // to nothing.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // 5 * 4096 = 20480 is where the sixth page starts, so the bytes written there destroy that
        // page's own header.
        f.seekp(5 * 4096);
        f << std::string(64, '\xff');  // a page in the middle of the file is no page any more
    }
    ::testing::internal::CaptureStderr();
    kv::SqliteStore s(path);
    ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(s.movedAside().empty());
    EXPECT_EQ(readFile(s.movedAside() + "-wal"), journal) << "the newest commits go aside with the file, untouched";
    // The new store does not take over the last write; it stays with the files put aside.
    EXPECT_FALSE(s.hasKey("newest"));
}

// Runs fn in a child process, as the unprivileged user "nobody" when the tests run as root (root
// reads and writes whatever a file's mode says); gives its exit status and what it wrote to stderr.
struct ChildResult {
    // Stays -1 when the pipe cannot be made, and is -1 as well when the child was ended by a
    // signal.
    int status = -1;
    std::string said;
};
ChildResult inChildProcess(const std::function<int()>& fn) {
    int out[2];
    if (pipe(out) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        // Puts the pipe in place of descriptor 2, which catches stderr output from any library and
        // not only from this code.
        dup2(out[1], 2);
        ::close(out[0]);
        // The group is changed first, because a process that has given up root may no longer
        // change it.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        int code = 91;
        try {
            code = fn();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "threw: %s\n", e.what());
            // 92 marks an exception, whose message is on stderr; callers use it to tell a refused
            // open from other endings.
            code = 92;
        }
        std::fflush(stderr);
        // _exit skips the exit handlers and unwritten stream buffers inherited from the test
        // process, which is why stderr is flushed by hand just before.
        _exit(code);
    }
    ::close(out[1]);
    ChildResult r;
    char buf[512];
    // Read until the child's end closes, and before waitpid: a child with more to say than the
    // pipe holds would otherwise block while the parent waits for it. The parent's own write end
    // is closed above, or read would never report the end.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) r.said.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The child's user: "nobody" under root, else the tests' own.
void giveToChild(const std::string& p) {
    if (getuid() == 0 && chown(p.c_str(), 65534, 65534) != 0) std::perror("chown");
}

// A disk with no room for new files: SQLite cannot make the journal a write-ahead store needs.
struct FullDisk {
    static inline sqlite3_vfs* real = nullptr;
    static inline sqlite3_vfs vfs;
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        // Only journals are refused. The database itself opens as usual, so the failure comes from
        // a sound file.
        if (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) return SQLITE_FULL;
        return real->xOpen(real, name, f, flags, outFlags);
    }
    FullDisk() {
        real = sqlite3_vfs_find(nullptr);
        // A copy keeps the other functions of the real layer; just the name and xOpen differ.
        vfs = *real;
        vfs.zName = "kavro-full-disk";
        vfs.xOpen = open;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FullDisk() {
        sqlite3_vfs_unregister(&vfs);
        // Makes the real layer the default again, so later opens do not go through the removed
        // one.
        sqlite3_vfs_register(real, 1);
    }
};

TEST_F(StoreTest, AFailureToOpenThatIsNoDamageTouchesNothing) {
    writeGoodStore();
    const auto before = folderBytes();
    struct Case {
        const char* name;
        std::function<std::string()> open;  // the StoreError's message
    };
    const Case cases[] = {
        {"a full disk",
         [&] {
             FullDisk full;
             try {
                 kv::SqliteStore s(path);
             } catch (const kv::StoreError& e) {
                 return std::string(e.what());
             }
             // This text does not contain the path, so an open that wrongly succeeds fails the
             // check of the message.
             return std::string("opened");
         }},
        {"a file the player may not read",
         [&] {
             // The child needs the folder to itself, so that the file's own mode is the only thing
             // in its way.
             giveToChild(dir.string());
             chmod(path.c_str(), 0);
             ChildResult r = inChildProcess([&] {
                 kv::SqliteStore s(path);
                 return 0;
             });
             // Readable again before the snapshot is compared; otherwise an ordinary user would
             // read it as empty.
             chmod(path.c_str(), 0600);
             return r.status == 92 ? r.said : "child status " + std::to_string(r.status) + ": " + r.said;
         }},
    };
    for (const Case& c : cases) {
        std::string said = c.open();
        EXPECT_NE(said.find(path), std::string::npos) << c.name << ": the message names the store: " << said;
        EXPECT_EQ(folderBytes(), before) << c.name << ": every file is left as it was";
        EXPECT_TRUE(brokenFiles().empty()) << c.name;
    }
    kv::SqliteStore s(path);
    EXPECT_EQ(s.getInt("UnlockLevel", 0), 12) << "nothing the player saved is lost";
}

TEST_F(StoreTest, ASecondGameOnTheSameStoreIsRefused) {
    writeGoodStore();
    // Two pipes put the processes in order: the child says on `ready` that it has the store open,
    // and the parent says on `done` that it has made its attempt.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {  // the first game, running
        kv::SqliteStore s(path);
        char c = 1;
        // The child blocks in read with the store open until the parent has been refused.
        if (write(ready[1], &c, 1) != 1 || read(done[0], &c, 1) != 1) _exit(1);
        s.setInt("gameCoin", 900);
        _exit(s.commit() ? 0 : 3);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    try {
        kv::SqliteStore second(path);
        ADD_FAILURE() << "a second game opened the store";
    } catch (const kv::StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
    }
    ASSERT_EQ(write(done[1], &c, 1), 1);
    int status = 0;
    // The first game must be gone before the store is opened once more, or that open would be
    // refused as well.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    kv::SqliteStore s(path);
    EXPECT_EQ(s.getInt("gameCoin", 0), 900) << "the first game's write is there";
}

TEST_F(StoreTest, AWriteLockHeldByAnotherProgramKeepsTheChangeAndRetriesIt) {
    kv::SqliteStore s(path);
    s.setInt("gameCoin", 500);
    ASSERT_TRUE(s.commit());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything, so the store can
    // still read but not write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ::testing::internal::CaptureStderr();
    s.setInt("gameCoin", 520);
    EXPECT_FALSE(s.commit());
    s.setInt("gameCoin", 540);
    EXPECT_FALSE(s.commit());
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
    EXPECT_EQ(s.takeNotices(), std::vector<kv::StoreNotice>{kv::StoreNotice::InUseElsewhere}) << "told once";
    EXPECT_EQ(s.getInt("gameCoin", 0), 540) << "the game reads its own change";
    // Counts keys, not writes: 520 and then 540 for gameCoin are one unsaved change.
    EXPECT_EQ(s.unsavedChanges(), 1u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ::testing::internal::CaptureStderr();
    // Another key is changed here, so gameCoin can only get into the file because the store kept
    // it.
    s.setInt("stars", 3);
    EXPECT_TRUE(s.commit());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.unsavedChanges(), 0u) << "the kept change went in with the next commit";
    EXPECT_EQ(s.takeNotices(), std::vector<kv::StoreNotice>{kv::StoreNotice::SavedAgain});
    // A separate connection sees only what was committed, while the store itself would answer from
    // its memory.
    sqlite3* check = nullptr;
    sqlite3_open(path.c_str(), &check);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(check, "SELECT value FROM settings WHERE key = 'gameCoin'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 540);
    sqlite3_finalize(st);
    sqlite3_close(check);
}

TEST_F(StoreTest, AStoreThatCannotBeWrittenIsPlayedOnWithOneNotice) {
    struct Case {
        const char* name;
        mode_t fileMode, folderMode;
        const char* reason;
    };
    const Case cases[] = {
        {"a read-only file", 0400, 0755, "the file"},
        {"a read-only folder", 0600, 0555, "its folder"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeGoodStore();
        // The file belongs to the child in both cases, so only the mode and the folder decide what
        // it may do.
        giveToChild(path);
        // Under root the folder stays root's, so that "nobody" cannot write in it.
        if (getuid() == 0 && c.folderMode == 0755) giveToChild(dir.string());
        chmod(path.c_str(), c.fileMode);
        // Under root the folder needs no tighter mode: it still belongs to root, and 0755 lets
        // others read but not write.
        chmod(dir.c_str(), getuid() == 0 ? 0755 : c.folderMode);
        const auto before = folderBytes();
        ChildResult r = inChildProcess([&] {
            kv::SqliteStore s(path);
            // Different codes tell which check failed, since an expectation failing in the child
            // would not reach the parent's result.
            if (s.readOnlyReason().find(c.reason) == std::string::npos) return 10;
            if (s.getInt("UnlockLevel", 0) != 12) return 11;
            s.setInt("gameCoin", 900);
            s.setInt("UnlockLevel", 13);
            if (s.getInt("gameCoin", 0) != 900 || s.getInt("UnlockLevel", 0) != 13) return 12;
            return 0;
        });
        // The modes are restored so that the files can be compared here and the folder deleted
        // later.
        chmod(dir.c_str(), 0755);
        chmod(path.c_str(), 0600);
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.said;
        // The store is closed before the child exits, so a second message on closing would be
        // counted too.
        EXPECT_EQ(std::count(r.said.begin(), r.said.end(), '\n'), 1) << c.name << ": one notice: " << r.said;
        EXPECT_NE(r.said.find("read-only"), std::string::npos) << c.name << ": " << r.said;
        EXPECT_EQ(folderBytes(), before) << c.name << ": the file is left as it was";
    }
}

TEST_F(StoreTest, TheStoreIsReadableAndWritableByItsUserOnly) {
    kv::SqliteStore s(path);
    s.setInt("gameCoin", 1);
    s.commit();
    // The journal is checked while the store is open, because SQLite deletes it when the last
    // connection closes.
    for (const std::string& p : {path, path + "-wal"}) {
        struct stat st;
        ASSERT_EQ(stat(p.c_str(), &st), 0) << p;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
    }
}

TEST_F(StoreTest, MissingFolderIsCreated) {
    std::string deep = (dir / "a" / "b" / "settings.db").string();
    kv::SqliteStore s(deep);
    s.setInt("k", 1);
    // Neither folder on the way existed, and no commit is needed for the file to appear.
    EXPECT_TRUE(fs::exists(deep));
}

TEST_F(StoreTest, DefaultPathFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, as the pointer from getenv may no longer be valid after setenv.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(kv::SqliteStore::defaultPath(), "/tmp/xdg-test/kavro/settings.db");
    unsetenv("XDG_DATA_HOME");
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(kv::SqliteStore::defaultPath(), std::string(home) + "/.local/share/kavro/settings.db");
    }
    // If the variable was not set before, the unsetenv above has already restored that state.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
