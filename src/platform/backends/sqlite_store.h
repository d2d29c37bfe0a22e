// The settings store on SQLite: one table of typed values, every write committed before it returns.
#pragma once
#include <memory>
#include <string>

#include "platform/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kv {

class SqliteStore : public SettingsStore {
public:
    // Opens (or creates) the database at path (":memory:" for a private in-memory store).
    // A file that cannot be opened or is not a sound store is renamed aside with a time stamp,
    // never deleted; the player is told on standard error and a fresh store is started.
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

private:
    bool open(std::string& err);
    void close();
    void write(const std::string& key, StoreType type, long long i, double f, const std::string& s);
    void fail(const char* what);

    std::string path_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    bool busy_ = false;  // the last open failed because another program holds the file
};

}  // namespace kv
