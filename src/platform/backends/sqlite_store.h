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
    // byte for byte with its journal files, and a fresh store is started; the player is told on
    // standard error. Any other failure (no permission, a full disk, a folder in the way, another
    // game holding the file) touches nothing and throws StoreError.
    // A sound file that cannot be written (the file or its folder is read-only) is played on: its
    // values are read, changes are kept in memory only, and one notice says so.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;

    // Where the game keeps its store: $XDG_DATA_HOME/kavro/settings.db, else ~/.local/share/kavro/.
    static std::string defaultPath();

    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    std::vector<StoreEntry> entries() override;
    std::optional<StoreEntry> entry(const std::string& key) override;

    const std::string& path() const { return path_; }
    // The file an unreadable store was moved to, if that happened on open.
    const std::string& movedAside() const { return movedAside_; }
    // Why changes are not written to the file (it or its folder is read-only); empty when they are.
    const std::string& readOnlyReason() const { return readOnly_; }
    // Changes held in memory because the file could not take them yet (read-only, or another
    // program held its write lock); they are written with the next write that gets through.
    size_t unsavedChanges() const { return unsaved_.size() + (unsavedClearAll_ ? 1 : 0); }

private:
    enum class Verdict { Sound, Damaged, Foreign, Failed };
    Verdict openAndCheck(std::string& err);
    void openFresh();
    void prepareStatements();
    void close();
    void lockFile();
    void releaseLock();
    void moveAside(const std::string& why);
    std::optional<StoreEntry> readFromFile(const std::string& key);
    std::optional<StoreEntry> decodeRow(const std::string& key);  // the row get_ stands on
    // Writes one change (or the clearing of all) to the file; false when the file is busy.
    bool writeToFile(const std::string& key, const std::optional<StoreEntry>& value);
    bool clearFile();
    void change(const std::string& key, std::optional<StoreEntry> value);
    bool flushUnsaved();
    void fail(const char* what);

    std::string path_;
    std::string movedAside_;
    std::string readOnly_;
    int lockFd_ = -1;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    // Changes the file has not taken: a value, or nullopt for a deleted key.
    std::map<std::string, std::optional<StoreEntry>> unsaved_;
    bool unsavedClearAll_ = false;  // a deleteAll() the file has not taken, older than unsaved_
    bool toldBusy_ = false;
};

}  // namespace kv
