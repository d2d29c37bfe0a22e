// The settings store on SQLite: one table of typed values, every write committed before it returns.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kv {

// A store that cannot be opened at all: the message names the file and what is wrong with it.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteStore : public SettingsStore {
public:
    // Opens (or creates, readable and writable by its user only) the database at path (":memory:"
    // for a private in-memory store). The game owns its file while the store is open: a second
    // store on the same file is refused.
    // Only a file that is damaged (SQLite calls it corrupt or not a database, or it fails its
    // integrity check) or that belongs to some other program is renamed aside with a time stamp,
    // byte for byte with its journal files, and a fresh store is started; a journal that lost
    // commits it once held is copied aside with its file, and what can be read of it is kept. The
    // player is told (a notice, and a line on standard error). Any other failure (no permission, a
    // full disk, a folder in the way, another game holding the file) touches nothing and throws
    // StoreError.
    // A sound file that cannot be written (the file or its folder is read-only) is played on: its
    // values are read, changes are kept in memory only, and one notice says so.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;

    // Where the game keeps its store: $XDG_DATA_HOME/kavro/settings.db, else ~/.local/share/kavro/.
    static std::string defaultPath();

    void deleteAll() override;
    std::vector<StoreEntry> entries() override;
    std::optional<StoreEntry> entry(const std::string& key) override;

    const std::string& path() const { return path_; }
    // The file an unreadable store (or a damaged journal's copy) went to, if that happened on open;
    // the file found in its place when the store was replaced while the game ran.
    const std::string& movedAside() const { return movedAside_; }
    // Why changes are not written to the file (it or its folder is read-only); empty when they are.
    const std::string& readOnlyReason() const { return readOnly_; }
    // Changes not yet in the file: since the last commit, or kept because the file could not take
    // them (read-only, a full disk, another program holding its write lock).
    size_t unsavedChanges() const { return unsaved_.size() + (unsavedClearAll_ ? 1 : 0); }

    // The journal is check-pointed into the file once it holds this many pages, and cut back to
    // its limit, so a store of a few KB never needs more than this much free room.
    static constexpr int kJournalPages = 32;
    static constexpr int kJournalLimitBytes = 160 * 1024;

protected:
    void record(const std::string& key, std::optional<StoreEntry> value) override;
    bool writeChanges() override;
    void keepAside(const StoreEntry& e) override;

private:
    enum class Verdict { Sound, Damaged, Foreign, Failed };
    struct FileId {
        unsigned long long dev = 0, ino = 0;
        bool known = false;
        bool operator==(const FileId& o) const { return known == o.known && dev == o.dev && ino == o.ino; }
    };
    // Opens the file and checks, step by step, that it is a sound store of the game's; each step
    // but the last returns Sound to go on, or closes the file and says what it found.
    Verdict openAndCheck(std::string& err);
    Verdict openConnection(bool readOnly, std::string& err);
    Verdict checkIntegrity(std::string& err);
    Verdict checkItIsOurs(std::string& err);
    Verdict setUpDurableWrites(std::string& err);
    Verdict failure(const std::string& what, std::string& err);
    void openFresh();
    void prepareStatements();
    void close();
    void lockFile();
    void releaseLock();
    std::string asideName(const char* tag) const;
    void moveAside(const std::string& why);
    void copyJournalAsideIfDamaged();
    void loadAll();
    void rememberIdentity();
    bool stillOurs() const;
    bool rebuild();
    std::optional<StoreEntry> decodeRow(sqlite3_stmt* st, const std::string& key);
    bool writeToFile(const std::string& key, const std::optional<StoreEntry>& value);
    bool writeAll(bool wholeStore);
    void trouble(int code, const char* what);

    std::string path_;
    std::string movedAside_;
    std::string readOnly_;
    int lockFd_ = -1;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    FileId fileId_, journalId_;  // what the game opened, to see when the path holds another
    bool needsRebuild_ = false;  // the file went away and no new one could be made yet
    // Every entry, read once at open: reads never wait on the file, and a store deleted under the
    // game can be written again whole.
    std::map<std::string, StoreEntry> values_;
    // Changes the file has not taken: a value, or nullopt for a deleted key.
    std::map<std::string, std::optional<StoreEntry>> unsaved_;
    bool unsavedClearAll_ = false;  // a deleteAll() the file has not taken, older than unsaved_
    std::optional<StoreNotice> troubleTold_;
};

}  // namespace kv
